// Start-up shared by every host: the working directory, the choice of host and the protected
// run of the student program.
#include "shell/startup.h"

#include <filesystem>
#include <unistd.h>
#include <vantry/graphics.h>

#include "errors/main_wrapper.h"

namespace {

enum class Host { Terminal };

// The terminal host is the only one so far; VANTRY_HOST=terminal will keep choosing it.
Host ChooseHost() {
    return Host::Terminal;
}

}  // namespace

void CustomApplicationMain(int /*argc*/, char ** /*argv*/) {
    ChdirToAppDirectory();
    switch (ChooseHost()) {
    case Host::Terminal:
        RunTerminalHost();
        break;
    }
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
        // Not a library error: dropped without a message, as the console host does.
    }
}
