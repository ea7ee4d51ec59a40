// SPDX-License-Identifier: Zlib
// The thread checks of a build made with VANTRY_THREAD_CHECKS. Once the window host has made its
// thread the main one, state that the student's threads own stops the program when the main
// thread touches it, and the main thread's state when another thread does, each saying what was
// touched, where and on which thread; each side on its own threads goes on as before. Until then,
// as in the terminal host and the other unit tests, one thread plays both parts.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vantry.h>

#include "common/thread_owner.h"
#include "console/framework/framework_ui.h"
#include "console/stream_bridge.h"
#include "graphics/host.h"
#include "graphics/services/headless.h"
#include "graphics/state.h"
#include "tests/support/error_of.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

using vantry::SeparateMainThreadFromStudent;
using vantry::gfx::MouseKind;

// A headless window of its own, with no script: the terminal host's, as a grader runs it.
vantry::gfx::GraphicsWindow &Headless() {
    static vantry::gfx::GraphicsWindow *window = vantry::gfx::CreateHeadlessWindow({0, 0, 20, 30});
    return *window;
}

struct Touch {
    const char *what;
    std::function<void()> touch;
    const char *state;  // As the message names it.
};

const Touch kStudentState[] = {
    {"DrawLine", [] { DrawLine(1, 1); }, "the graphics library's drawing state"},
    {"InitGraphics", [] { InitGraphics(); }, "the graphics library's drawing state"},
    {"UpdateDisplay", [] { UpdateDisplay(); }, "the graphics library's drawing state"},
    {"SetSoundOn", [] { SetSoundOn(false); }, "the named sounds' switch"},
    {"PlayNamedSound", [] { PlayNamedSound("none.wav"); }, "the named sounds' switch and start"},
    {"WaitForMouseDown", [] { WaitForMouseDown(); }, "the waiting side of the clicks"},
    {"WaitForMouseUp", [] { WaitForMouseUp(); }, "the waiting side of the clicks"},
    {"the headless window's takeScriptedClick", [] { Headless().takeScriptedClick(MouseKind::Down); },
     "the event script's player"},
    {"the headless window's readPointer", [] { Headless().readPointer(); }, "the event script's player"},
};

const Touch kMainState[] = {
    {"InputSent", [] { vantry::console::InputSent(1); }, "the console's side of the stream bridge"},
    {"EndOfInputSent", [] { vantry::console::EndOfInputSent(); }, "the console's side of the stream bridge"},
    {"OutputTaken", [] { vantry::console::OutputTaken(); }, "the console's side of the stream bridge"},
    {"SetConsolePlacement", [] { vantry::gfx::SetConsolePlacement(nullptr); }, "the console's placement"},
    {"ObserveDescriptor", [] { vantry::fw::ObserveDescriptor(99, {}); }, "the descriptors' observers"},
    // A release that no wait and no press is waiting for changes nothing where it belongs.
    {"MouseEventHandler", [] { vantry::gfx::MouseEventHandler(MouseKind::Up); }, "the mouse handler's side of the clicks"},
};

class ThreadChecks : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ThreadChecks, StudentStateTouchedOnTheMainThreadStopsTheProgram) {
    for (const Touch &t : kStudentState) {
        SCOPED_TRACE(t.what);
        EXPECT_DEATH(
            {
                SeparateMainThreadFromStudent();
                t.touch();
            },
            std::string("thread check failed at .*: ") + t.state +
                ".* belongs to the student program's threads, and was touched on the main thread");
    }
}

TEST_F(ThreadChecks, MainThreadStateTouchedOnAnotherThreadStopsTheProgram) {
    for (const Touch &t : kMainState) {
        SCOPED_TRACE(t.what);
        EXPECT_DEATH(
            {
                SeparateMainThreadFromStudent();
                std::thread(t.touch).join();
            },
            std::string("thread check failed at .*: ") + t.state +
                ".* belongs to the main thread, and was touched on another thread");
    }
}

// The same calls where they belong: a drawing call on a thread of the program's meets the usual
// error, not the check; the main thread's calls return.
TEST_F(ThreadChecks, EachSideOnItsOwnThreadsGoesOn) {
    EXPECT_EXIT(
        {
            SeparateMainThreadFromStudent();
            for (const Touch &t : kMainState) t.touch();
            std::string drawing;
            std::string clicking;
            bool scriptedClick = true;
            std::thread([&] {
                SetSoundOn(true);
                drawing = ErrorOf([] { DrawLine(1, 1); });
                clicking = ErrorOf([] { WaitForMouseDown(); });
                scriptedClick = Headless().takeScriptedClick(MouseKind::Down);
                Headless().readPointer();
            }).join();
            std::exit(drawing == "InitGraphics has not been called" && clicking == drawing && !scriptedClick ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Before the window host separates them, one thread may touch both sides' state.
TEST_F(ThreadChecks, OneThreadPlaysBothPartsUntilTheHostSeparatesThem) {
    vantry::console::OutputTaken();
    vantry::fw::ObserveDescriptor(99, {});
    EXPECT_EQ(ErrorOf([] { DrawLine(1, 1); }), "InitGraphics has not been called");
}

}  // namespace
