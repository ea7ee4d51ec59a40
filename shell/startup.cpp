// SPDX-License-Identifier: Zlib
// Start-up shared by every host: the choice of host, made once, the working directory and the
// protected run of the student program.
// May use: every part of the library (the top layer).
#include "shell/startup.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <unistd.h>
#include <vantry/graphics.h>

#include "console/framework/framework_app.h"
#include "errors/main_wrapper.h"
#include "errors/trace.h"

namespace vantry::shell {
namespace {

enum class Host { Terminal, Window };

// Without a display the program still runs, in the terminal.
Host ChooseHost() {
    const char *wanted = std::getenv("VANTRY_HOST");
    if (wanted && std::string_view(wanted) == "terminal") {
        return Host::Terminal;
    }
    return fw::CanShowWindows() ? Host::Window : Host::Terminal;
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

int RunStudentProgram() {
    try {
        const int result = mainWrapper();
        UpdateDisplay();
        return result;
    } catch (...) {
        // Not a library error, but reported the same way, in every host.
        std::cerr << "Error: " << DescribeCurrentException() << std::endl
                  << trace::WhereThrown(trace::CurrentThrown()) << std::flush;
        return 1;
    }
}

void TerminateApp() {
    fw::Terminate();
}

}  // namespace vantry::shell
