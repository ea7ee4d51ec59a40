// SPDX-License-Identifier: Zlib
// vantry-supervise: the first process of a sealed run after the sandbox's own. It starts the
// command, waits for it, then ends every other process of the run (a child the program forked
// and left behind must not outlive it), gathers their times, and writes the run's figures to a
// file descriptor the command does not inherit:
//   status N        the command's exit status, 128 + the signal after a signal
//   cpu SECONDS     user and system time of the command and of every process it left
//   memory BYTES    the largest resident set among them
//   folder BYTES    with --keep, what the run's folder held at the end
// It exits with the command's status. POSIX and Linux (a child subreaper) underneath.
// --sealed says it runs in a process namespace of the run's own, where "every other process"
// is every process but the namespace's first; without it the command gets a process group, and
// that group is what is ended.
//
// --keep FROM DIR-FD: the run's folder is FROM, a file system of its own whose size is the run's
// cap (a tmpfs); once every process of the run has ended, its folders and regular files are
// copied into the folder open at DIR-FD, where the grader reads them, but for what that holds
// already (the transcript) and what is mounted into FROM from elsewhere (the program, its
// Pictures/). Links, devices and FIFOs the program made are left behind. The folder is reached
// through the descriptor alone, which the command does not inherit, and this process cannot be
// looked into by the command (it is not dumpable): the command has no way to the folder but its
// capped one.
//
// usage: vantry-supervise [--sealed] [--keep FROM DIR-FD] FD COMMAND [ARGUMENT...]
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

volatile sig_atomic_t child = 0;  // Written once by main before the handlers can run.

// A stop asked of the run (the time limit's SIGTERM) is the command's to handle.
void Forward(int signal) {
    if (child > 0) kill(child, signal);
}

struct Figures {
    double cpu = 0;
    long maxKilobytes = 0;
    void add(const rusage &usage) {
        cpu += double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 +
               double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
        if (usage.ru_maxrss > maxKilobytes) maxKilobytes = usage.ru_maxrss;
    }
};

// Bytes in use on the file system at folder.
unsigned long long Used(const char *folder) {
    struct statvfs info = {};
    if (statvfs(folder, &info) != 0) return 0;
    return static_cast<unsigned long long>(info.f_blocks - info.f_bfree) * info.f_frsize;
}

// The folders and regular files under from (on its own device) copied into to, none replacing
// one that is there. Nothing of the run is left to change them while this goes on.
void Keep(const std::filesystem::path &from, const std::filesystem::path &to) {
    namespace fs = std::filesystem;
    struct stat top = {};
    if (lstat(from.c_str(), &top) != 0) return;
    std::error_code error;
    for (auto i = fs::recursive_directory_iterator(from, error); !error && i != fs::recursive_directory_iterator();
         i.increment(error)) {
        struct stat entry = {};
        const fs::path target = to / fs::relative(i->path(), from, error);
        if (error || lstat(i->path().c_str(), &entry) != 0 || entry.st_dev != top.st_dev) {
            i.disable_recursion_pending();  // a bound program or folder: the grader has it
            error.clear();
            continue;
        }
        if (S_ISDIR(entry.st_mode)) {
            fs::create_directory(target, error);
        } else if (S_ISREG(entry.st_mode)) {
            fs::copy_file(i->path(), target, fs::copy_options::skip_existing, error);
        }
        error.clear();
    }
}

int StatusOf(int wait) {
    if (WIFEXITED(wait)) return WEXITSTATUS(wait);
    if (WIFSIGNALED(wait)) return 128 + WTERMSIG(wait);
    return 255;
}

}  // namespace

int main(int argc, char **argv) {
    const bool sealed = argc > 1 && std::strcmp(argv[1], "--sealed") == 0;
    if (sealed) {
        argc--;
        argv++;
    }
    const char *keepFrom = nullptr;
    long keepFd = -1;
    if (argc > 3 && std::strcmp(argv[1], "--keep") == 0) {
        keepFrom = argv[2];
        char *after = nullptr;
        keepFd = std::strtol(argv[3], &after, 10);
        if (keepFd < 3 || *after != '\0') {
            std::fputs("vantry-supervise: --keep FROM DIR-FD: a descriptor of 3 or more\n", stderr);
            return 2;
        }
        prctl(PR_SET_DUMPABLE, 0);
        argc -= 3;
        argv += 3;
    }
    char *end = nullptr;
    const long fd = argc >= 3 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc < 3 || fd < 0 || *end != '\0') {
        std::fputs("usage: vantry-supervise [--sealed] [--keep FROM DIR-FD] FD COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    // Processes the command leaves come to this one, to be ended and counted.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("vantry-supervise: fork");
        return 2;
    }
    if (pid == 0) {
        if (!sealed) setpgid(0, 0);
        close(int(fd));
        if (keepFd >= 0) close(int(keepFd));
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "vantry-supervise: cannot run %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    child = pid;
    struct sigaction action = {};
    action.sa_handler = Forward;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);

    Figures figures;
    int wait = 0;
    rusage usage = {};
    while (wait4(pid, &wait, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("vantry-supervise: wait");
            return 2;
        }
    }
    figures.add(usage);
    const int status = StatusOf(wait);
    // The rest of the run: in the sandbox's namespace, every process but its first and this one.
    kill(sealed ? -1 : -pid, SIGKILL);
    int ignored = 0;
    for (;;) {
        const pid_t left = wait4(-1, &ignored, 0, &usage);
        if (left > 0) {
            figures.add(usage);
        } else if (errno != EINTR) {
            break;
        }
    }
    dprintf(int(fd), "status %d\ncpu %.4f\nmemory %ld\n", status, figures.cpu, figures.maxKilobytes * 1024);
    if (keepFrom) {
        dprintf(int(fd), "folder %llu\n", Used(keepFrom));
        Keep(keepFrom, "/proc/self/fd/" + std::to_string(keepFd));
    }
    close(int(fd));
    return status;
}
