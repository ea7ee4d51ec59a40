// Start-up shared by every host: the choice of host, made once, the working directory and the
// protected run of the student program.
// May use: every part of the library (the top layer).
#include "shell/startup.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>
#include <vantry/graphics.h>
#include <xcb/xcb.h>

#include "console/framework/framework_app.h"
#include "errors/main_wrapper.h"

namespace vantry::shell {
namespace {

enum class Host { Terminal, Window };

// Whether a window could be shown: the platform named by QT_QPA_PLATFORM (for instance
// "offscreen"), or an X display that accepts a connection. Without one the program still runs,
// in the terminal.
bool CanOpenDisplay() {
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) {
        return true;
    }
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) {
        return false;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    bool usable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return usable;
}

Host ChooseHost() {
    const char *wanted = std::getenv("VANTRY_HOST");
    if (wanted && std::string_view(wanted) == "terminal") {
        return Host::Terminal;
    }
    return CanOpenDisplay() ? Host::Window : Host::Terminal;
}

}  // namespace

void CustomApplicationMain(int argc, char **argv) {
    if (ChooseHost() == Host::Terminal) RunTerminalHost();
    RunWindowHost(argc, argv);
}

void ChdirToAppDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) {
        return;  // Stay where we were launched.
    }
    [[maybe_unused]] int ignored = chdir(exe.parent_path().c_str());
}

void RunStudentProgram() {
    try {
        mainWrapper();
        UpdateDisplay();
    } catch (...) {
        // Not a library error: dropped without a message, in every host.
    }
}

void TerminateApp() {
    fw::Terminate();
}

}  // namespace vantry::shell
