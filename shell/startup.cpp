// SPDX-License-Identifier: Zlib
// Start-up shared by every host: the seed of the random numbers, the choice of host, made once,
// the working directory and the protected run of the student program.
// May use: every part of the library (the top layer).
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vantry/graphics.h>

#include "console/framework/framework_app.h"
#include "errors/main_wrapper.h"
#include "errors/trace.h"
#include "random/seed_setting.h"

namespace vantry::shell {
namespace {

enum class Host { Terminal, Window };

// Without a display the program still runs, in the terminal. A display that is named but cannot
// be opened (a broken forwarding, a server that went away) is said, as the program then runs
// without windows; with VANTRY_HOST=window, which asks for them, it is an error.
Host ChooseHost() {
    const char *wanted = std::getenv("VANTRY_HOST");
    const std::string_view host = wanted ? wanted : "";
    if (host == "terminal") return Host::Terminal;
    std::string unreachable;
    if (fw::CanShowWindows(unreachable)) return Host::Window;
    if (host == "window") {
        std::fprintf(stderr, "Error: VANTRY_HOST=window: %s\n",
                     unreachable.empty() ? "no display is named (DISPLAY is not set)"
                                         : ("cannot open the display " + unreachable).c_str());
        std::exit(1);
    }
    if (!unreachable.empty()) {
        std::fprintf(stderr, "Vantry: cannot open the display %s; running without windows\n", unreachable.c_str());
    }
    return Host::Terminal;
}

}  // namespace

void CustomApplicationMain(int argc, char **argv) {
    // In either host, as the program's threads have not started: a seed that cannot be used
    // stops it here, as every setting does.
    if (const std::string why = random::SeedFromEnvironment(); !why.empty()) {
        std::fprintf(stderr, "Error: %s\n", why.c_str());
        std::exit(1);
    }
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
