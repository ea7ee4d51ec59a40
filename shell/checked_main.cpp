// SPDX-License-Identifier: Zlib
// The process entry of a checked build (VANTRY_CHECKED, vantry run --check), whose program is
// compiled with AddressSanitizer and UndefinedBehaviorSanitizer: main as in shell/main.cpp, with
// the settings those runtimes read from the program and what makes their reports short. An
// archive of its own, linked in place of the plain entry: only a program built with the
// sanitizers has their runtimes for these calls. The library itself is not instrumented.
//
// Each runtime writes its report to the process's file, $TMPDIR/vantry-check.PID.txt, and then
// stops the program with abort(); the crash report of either host (shell/crash.h) shows the
// report in short (errors/sanitizer_report.h) in place of the crash line. Leaks are looked for
// once, when Main returns. A plain crash stays Vantry's to report: the runtimes leave the crash
// signals alone.
// May use: every part of the library (the top layer).
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "errors/main_wrapper.h"
#include "errors/sanitizer_report.h"
#include "shell/crash.h"
#include "shell/startup.h"

// Read by each runtime as it starts, before main; ASAN_OPTIONS and UBSAN_OPTIONS in the
// environment come after. A runtime stops the program with abort() once its report is written
// (abort_on_error), so that the crash report shows it; the crash signals stay Vantry's
// (handle_...=0); leaks are looked for when Main returns, not at exit. GCC's
// UndefinedBehaviorSanitizer is a library of its own with settings of its own, among them a
// stack for each report, as AddressSanitizer's have.
extern "C" const char *__asan_default_options() {
    return "abort_on_error=1:leak_check_at_exit=0:log_suffix=.txt:"
           "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}

// A leak check that found only what a suppression (the fonts' caches, say) leaves out says
// nothing: no list of the suppressions used in the student's report file.
extern "C" const char *__lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" const char *__ubsan_default_options() {
    return "abort_on_error=1:print_stacktrace=1:log_suffix=.txt:"
           "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}

// LeakSanitizer's check, from AddressSanitizer's runtime: weak, so that the entry links without it.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace vantry::shell {
namespace {

// Set once by StartCheckedRun, before any thread of the program's exists.
std::string reportPrefix;  // $TMPDIR/vantry-check: each runtime adds .PID.txt
std::string reportFile;

// A symbol of each runtime, to find the library that holds it.
constexpr const char *kRuntimes[] = {"__asan_init", "__ubsan_handle_add_overflow_abort"};

// Points each runtime at the report file (and has it start a new one at its next report). A
// runtime keeps its settings in the library it was built into, so each is set through its own
// library's call: with GCC, UndefinedBehaviorSanitizer's is not AddressSanitizer's.
void PointReportsAtFile() {
    for (const char *runtime : kRuntimes) {
        Dl_info library = {};
        const void *symbol = dlsym(RTLD_DEFAULT, runtime);
        if (!symbol || !dladdr(symbol, &library) || !library.dli_fname) continue;
        // A runtime linked into the program itself has no library of its own.
        void *handle = dlopen(library.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
        using SetPath = void (*)(const char *);
        const auto setPath =
            reinterpret_cast<SetPath>(dlsym(handle ? handle : RTLD_DEFAULT, "__sanitizer_set_report_path"));
        if (setPath) setPath(reportPrefix.c_str());
        if (handle) dlclose(handle);
    }
}

// The report this process's runtimes wrote, in short; "" when there is none. What a crash is
// reported with, on the crash's waiting thread: a plain crash allocates nothing here.
std::string_view SanitizerStop() {
    static std::string summary;
    struct stat file = {};
    if (stat(reportFile.c_str(), &file) != 0 || file.st_uid != geteuid() || file.st_size == 0) return "";
    std::ifstream in(reportFile);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    summary = trace::SummariseSanitizerReport(report, reportFile);
    return summary;
}

// LeakSanitizer stops every other thread to look at their stacks, which it cannot do in a
// process that a debugger (or strace) already traces.
bool Traced() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("TracerPid:")) return line.find_first_not_of("\t 0", 10) != std::string::npos;
    }
    return false;
}

// When Main returns: the blocks it made and never deleted, which nothing points to any more.
// Those of the student's stop the program as any other report does; the libraries' own (the
// fonts' caches, say) are no concern of the student's, and their report goes.
void LookForLeaks() {
    if (!__lsan_do_recoverable_leak_check || Traced()) return;
    if (__lsan_do_recoverable_leak_check() == 0) return;
    if (!SanitizerStop().empty()) std::abort();
    unlink(reportFile.c_str());
    PointReportsAtFile();
}

void StartCheckedRun() {
    const char *folder = std::getenv("TMPDIR");
    reportPrefix = std::string(folder && *folder ? folder : "/tmp") + "/vantry-check";
    reportFile = reportPrefix + "." + std::to_string(getpid()) + ".txt";
    // An earlier process of this number may have left its report.
    unlink(reportFile.c_str());
    PointReportsAtFile();
    ReportSanitizerStopsWith(SanitizerStop);
    RunAfterMain(LookForLeaks);
}

}  // namespace
}  // namespace vantry::shell

int main(int argc, char **argv) {
    vantry::shell::StartCheckedRun();
    vantry::shell::CustomApplicationMain(argc, argv);
}
