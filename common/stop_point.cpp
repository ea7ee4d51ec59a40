// SPDX-License-Identifier: Zlib
// The stop signal and the parked thread. POSIX underneath.
// May use: the standard library only.
#include "common/stop_point.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace vantry {
namespace {

// A real-time signal of the program's own range, well above those the C library keeps.
int StopSignal() { return SIGRTMIN + 5; }

pthread_t programThread;
std::atomic<bool> haveProgramThread{false};
std::atomic<bool> stopAsked{false};
sem_t handlerRan;
[[maybe_unused]] const int handlerRanReady = sem_init(&handlerRan, 0, 0);

// Only the program's thread reads and writes these, the handler among it.
thread_local volatile std::sig_atomic_t holds = 0;
thread_local volatile std::sig_atomic_t parkWhenFree = 0;

[[noreturn]] void Park() {
    for (;;) pause();
}

void OnStop(int) {
    const int saved = errno;
    if (holds > 0) {
        parkWhenFree = 1;
        sem_post(&handlerRan);
        errno = saved;
        return;
    }
    sem_post(&handlerRan);
    Park();
}

}  // namespace

void MarkProgramThread() {
    struct sigaction action = {};
    action.sa_handler = OnStop;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(StopSignal(), &action, nullptr);
    programThread = pthread_self();
    haveProgramThread = true;
    if (stopAsked) Park();  // Stopped before it began.
}

bool StopProgramThread() {
    if (stopAsked.exchange(true)) return false;
    if (!haveProgramThread) return true;  // It parks as it begins.
    if (pthread_kill(programThread, StopSignal()) != 0) return false;
    timespec deadline = {};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += 1;
    int waited;
    while ((waited = sem_timedwait(&handlerRan, &deadline)) != 0 && errno == EINTR) {
    }
    return waited == 0;
}

bool ProgramThreadStopped() { return stopAsked; }

void EnterSharedHold() { holds = holds + 1; }

void LeaveSharedHold() {
    holds = holds - 1;
    if (holds == 0 && parkWhenFree) Park();
}

}  // namespace vantry
