// SPDX-License-Identifier: Zlib
// Checks that state is touched on the thread that owns it, compiled only into builds with
// VANTRY_THREAD_CHECKS (a Debug build, or -DVANTRY_THREAD_CHECKS=ON): with the window host the
// main thread runs the event loop and every widget, and the student program runs on threads of
// its own; docs/internals.md says which state is whose. Elsewhere a check is no code at all.
// May use: the standard library only.
#pragma once

namespace vantry {

enum class ThreadOwner {
    kMainThread,     // The event loop's thread: widgets, the console view, the window's copy.
    kStudentThread,  // The program's threads, never the main thread: the pen, the sounds, reading stdin.
};

#ifdef VANTRY_THREAD_CHECKS

// From now on the calling thread is the main thread, and the student program runs on others:
// the checks hold. The window host, on the main thread, before the student thread starts. Until
// then (the terminal host, where Main runs on the main thread, and unit tests, which play both
// parts on one thread) every check passes.
void SeparateMainThreadFromStudent();

namespace detail {
bool OnOwner(ThreadOwner owner);
// Says which state was touched on which thread, and where, on standard error and in the toolkit
// log; then aborts.
[[noreturn]] void WrongThread(ThreadOwner owner, const char *state, const char *where);
}  // namespace detail

#define VANTRY_THREAD_CHECK_LINE_(line) #line
#define VANTRY_THREAD_CHECK_WHERE_(line) __FILE__ ":" VANTRY_THREAD_CHECK_LINE_(line)
// At the entry points of state that one thread owns; `state` names it for the message.
#define VANTRY_ASSERT_THREAD(owner, state)                                                 \
    (::vantry::detail::OnOwner(::vantry::ThreadOwner::owner)                               \
         ? void(0)                                                                         \
         : ::vantry::detail::WrongThread(::vantry::ThreadOwner::owner, state, VANTRY_THREAD_CHECK_WHERE_(__LINE__)))

#else

inline void SeparateMainThreadFromStudent() {}
#define VANTRY_ASSERT_THREAD(owner, state) void(0)

#endif

}  // namespace vantry
