// SPDX-License-Identifier: Zlib
// The stacks of throws and crashes, and the at-lines made from them. Every throw in the program
// passes through __cxa_throw below, which notes the thread's stack before the exception
// unwinds it: by the time a handler reports the exception, where it came from is gone.
// May use: the standard library and the C library.
#include "errors/trace.h"

#include <dlfcn.h>
#include <unistd.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "errors/source_lines.h"

#ifndef VANTRY_SOURCE_ROOT
#define VANTRY_SOURCE_ROOT ""
#endif

namespace vantry::trace {
namespace {

// The folders of Vantry's own sources, under the tree it was built from.
constexpr std::string_view kLibraryFolders[] = {"common/", "console/", "errors/",  "graphics/", "include/",
                                                "random/", "shell/",   "strings/", "sound/"};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "int Sum<int>(std::vector<int> const&) const" -> "Sum<int>": the parameters and what follows
// them, and a template's return type, go.
std::string_view WithoutParameters(std::string_view name) {
    int depth = 0;
    size_t end = name.size();
    // The last top-level parenthesis pair holds the parameters ("operator()(int)" has two).
    for (size_t i = name.size(); i-- > 0;) {
        if (name[i] == ')') {
            ++depth;
        } else if (name[i] == '(' && depth > 0 && --depth == 0) {
            end = i;
            break;
        }
    }
    if (end == name.size()) return name;  // No parameters: a plain name.
    name = name.substr(0, end);
    // Only a template's instance names its return type: "int Sum<int>".
    if (name.empty() || name.back() != '>') return name;
    int nesting = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(' || c == '{') ++nesting;
        if (c == '>' || c == ')' || c == '}') --nesting;
        if (c == ' ' && nesting == 0) start = i + 1;
    }
    return name.substr(start);
}

struct ThrowRecord {
    const void *thrown = nullptr;
    Stack stack;
};
thread_local ThrowRecord lastThrow;

// The reason a program stopped itself; written once, by the thread that stops.
char stopReason[512];
std::atomic<size_t> stopReasonLength{0};
std::atomic<bool> hostReports{false};

_Unwind_Reason_Code CollectFrame(_Unwind_Context *context, void *data) {
    auto &stack = *static_cast<Stack *>(data);
    int beforeInstruction = 0;
    const std::uintptr_t ip = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (ip == 0) return _URC_END_OF_STACK;
    // A return address is just past its call; an interrupted frame's address is its own.
    stack.pcs[stack.count++] = beforeInstruction ? ip : ip - 1;
    return stack.count == Stack::kCapacity ? _URC_END_OF_STACK : _URC_NO_REASON;
}

}  // namespace

bool IsStudentSource(std::string_view file) {
    if (file.empty() || file.front() == '<' || StartsWith(file, "/usr/")) return false;
    // Vantry's headers, installed under any prefix.
    if (file.find("/include/vantry/") != std::string_view::npos || file.ends_with("/include/vantry.h")) return false;
    const std::string_view root = VANTRY_SOURCE_ROOT;
    if (!root.empty() && StartsWith(file, root) && file.size() > root.size() && file[root.size()] == '/') {
        const std::string_view inside = file.substr(root.size() + 1);
        for (const std::string_view folder : kLibraryFolders) {
            if (StartsWith(inside, folder)) return false;
        }
    }
    return true;
}

std::string AtLine(std::string_view file, int line, std::string_view function) {
    const size_t slash = file.rfind('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    std::string at = "  at ";
    at.append(file).append(":").append(std::to_string(line));
    if (!function.empty()) at.append(" in ").append(WithoutParameters(function));
    return at + "\n";
}

void CaptureStack(Stack &stack) {
    stack.count = 0;
    _Unwind_Backtrace(CollectFrame, &stack);
    // This call's own frame is no one's business.
    if (stack.count > 0) {
        std::copy(stack.pcs + 1, stack.pcs + stack.count, stack.pcs);
        --stack.count;
    }
}

void PrepareCapture() {
    Stack warmUp;
    CaptureStack(warmUp);
}

std::string AtLines(const Stack &stack, std::string &innermostFunction) {
    std::string lines, previous;
    int reported = 0;
    innermostFunction.clear();
    ForEachSourceFrame(stack.pcs, stack.count, [&](const SourceFrame &frame) {
        if (!IsStudentSource(frame.file)) return true;
        std::string line = AtLine(frame.file, frame.line, frame.function);
        if (line == previous) return true;  // A function that calls itself, once.
        if (reported == 0) innermostFunction = WithoutParameters(frame.function);
        lines += line;
        previous = std::move(line);
        return ++reported < kReportedFrames;
    });
    return lines;
}

std::string AtLines(const Stack &stack) {
    std::string function;
    return AtLines(stack, function);
}

std::string WhereThrown(const void *thrown) {
    if (!thrown || lastThrow.thrown != thrown) return "";
    return AtLines(lastThrow.stack);
}

bool ThrownStack(const void *thrown, Stack &stack) {
    if (!thrown || lastThrow.thrown != thrown) return false;
    stack = lastThrow.stack;
    return true;
}

const void *CurrentThrown() {
    // An exception_ptr holds the thrown object's address and nothing else.
    const std::exception_ptr current = std::current_exception();
    static_assert(sizeof current == sizeof(void *));
    const void *thrown = nullptr;
    std::memcpy(&thrown, static_cast<const void *>(&current), sizeof thrown);
    return thrown;
}

void SetStopReason(std::string_view reason) {
    const size_t length = std::min(reason.size(), sizeof stopReason);
    std::memcpy(stopReason, reason.data(), length);
    stopReasonLength = length;
    if (!hostReports) {
        [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, stopReason, length);
        ignored = write(STDERR_FILENO, "\n", 1);
    }
}

std::string_view StopReason() {
    return {stopReason, stopReasonLength.load()};
}

void ReportStopReasons() {
    hostReports = true;
}

}  // namespace vantry::trace

// Every throw of the program's, and of the libraries it uses, comes here first: the program's
// own definition takes the place of the C++ runtime's, which it then calls.
extern "C" [[noreturn]] void __cxa_throw(void *thrown, std::type_info *type, void (*destroy)(void *)) {
    using Throw = void (*)(void *, std::type_info *, void (*)(void *));
    static std::atomic<Throw> runtime{nullptr};
    Throw next = runtime.load(std::memory_order_acquire);
    if (!next) {
        next = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
        runtime.store(next, std::memory_order_release);
    }
    auto &record = vantry::trace::lastThrow;
    vantry::trace::CaptureStack(record.stack);
    record.thrown = thrown;
    next(thrown, type, destroy);
    __builtin_unreachable();
}
