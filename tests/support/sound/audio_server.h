// SPDX-License-Identifier: Zlib
// For the sound tests and benchmark: a private PulseAudio server with one null sink (or, to stand
// for a machine with no sound device, none), in a scratch folder of its own, and a low-latency recording of that sink's monitor. Clients in this process
// reach the server through PULSE_SERVER, which the server sets while it runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace audio_test {

using Clock = std::chrono::steady_clock;

// Starts a program found on PATH with the current environment plus the given settings.
inline pid_t Spawn(std::vector<std::string> args, std::vector<std::string> extraEnv,
                   posix_spawn_file_actions_t *actions = nullptr) {
    std::vector<char *> argv, envp;
    for (auto &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (char **e = environ; *e; ++e) envp.push_back(*e);
    for (auto &e : extraEnv) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

inline void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

class PrivateAudioServer {
public:
    // dir must be short enough for a socket path and is left in place.
    explicit PrivateAudioServer(const std::filesystem::path &dir, bool withSink = true) : socket(dir / "native") {
        std::filesystem::create_directories(dir / "rt");
        std::filesystem::create_directories(dir / "home");
        std::vector<std::string> args = {"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
                                         "--log-target=file:" + (dir / "server.log").string(),
                                         "-L", "module-native-protocol-unix socket=" + socket.string() + " auth-anonymous=1"};
        if (withSink) args.insert(args.end(), {"-L", "module-null-sink sink_name=nullsink"});
        pid = Spawn(args, {"PULSE_RUNTIME_PATH=" + (dir / "rt").string(), "HOME=" + (dir / "home").string()});
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!Accepts()) {
            if (Clock::now() > deadline) {
                Stop(pid);
                throw std::runtime_error("the audio server did not start; see " + (dir / "server.log").string());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        setenv("PULSE_SERVER", address().c_str(), 1);
    }
    ~PrivateAudioServer() {
        unsetenv("PULSE_SERVER");
        Thaw();
        Stop(pid);
    }
    PrivateAudioServer(const PrivateAudioServer &) = delete;
    PrivateAudioServer &operator=(const PrivateAudioServer &) = delete;

    std::string address() const { return "unix:" + socket.string(); }

    // Stops the server where it stands, as a hung one would: its socket still takes connections,
    // and nothing answers them. Thaw lets it go on.
    void Freeze() const { kill(pid, SIGSTOP); }
    void Thaw() const { kill(pid, SIGCONT); }

private:
    bool Accepts() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        socket.string().copy(addr.sun_path, sizeof addr.sun_path - 1);
        const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        close(fd);
        return ok;
    }

    std::filesystem::path socket;
    pid_t pid;
};

// parec on the null sink's monitor, mono 16-bit at 44.1 kHz in 10 ms fragments, read by a thread
// that notes when each fragment arrived.
class MonitorRecorder {
public:
    static constexpr int kRate = 44100;

    explicit MonitorRecorder(const PrivateAudioServer &server) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        pid = Spawn({"parec", "-d", "nullsink.monitor", "--latency-msec=10", "--raw", "--format=s16le",
                     "--rate=" + std::to_string(kRate), "--channels=1"},
                    {"PULSE_SERVER=" + server.address()}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        readEnd = fds[0];
        reader = std::thread([this] { Read(); });
    }
    ~MonitorRecorder() {
        Stop(pid);
        reader.join();
        close(readEnd);
    }
    MonitorRecorder(const MonitorRecorder &) = delete;
    MonitorRecorder &operator=(const MonitorRecorder &) = delete;

    std::size_t SampleCount() {
        std::lock_guard lock(mutex);
        return samples.size();
    }

    int PeakSince(std::size_t from) {
        std::lock_guard lock(mutex);
        int peak = 0;
        for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
        return peak;
    }

    // How many 10 ms blocks from `from` on hold a sample louder than threshold.
    int LoudBlocksSince(std::size_t from, int threshold) {
        std::lock_guard lock(mutex);
        int loud = 0;
        for (std::size_t i = from; i < samples.size(); i += kRate / 100) {
            const std::size_t end = std::min(samples.size(), i + kRate / 100);
            loud += std::any_of(samples.begin() + i, samples.begin() + end, [&](std::int16_t s) { return std::abs(int(s)) > threshold; });
        }
        return loud;
    }

    // When the first sample louder than threshold at or after `from` reached the monitor: the
    // arrival of its fragment, less the samples that followed it in that fragment.
    std::optional<Clock::time_point> FirstLoud(std::size_t from, int threshold) {
        std::lock_guard lock(mutex);
        for (std::size_t i = from; i < samples.size(); ++i) {
            if (std::abs(int(samples[i])) <= threshold) continue;
            auto fragment = std::upper_bound(arrivals.begin(), arrivals.end(), i,
                                             [](std::size_t index, const Arrival &a) { return index < a.end; });
            return fragment->time - std::chrono::microseconds((fragment->end - i) * 1'000'000 / kRate);
        }
        return std::nullopt;
    }

private:
    struct Arrival {
        std::size_t end;  // samples received up to and including this fragment
        Clock::time_point time;
    };

    void Read() {
        char buffer[4096];
        std::string odd;  // a byte of a sample split across reads
        for (;;) {
            const ssize_t n = read(readEnd, buffer, sizeof buffer);
            if (n <= 0) return;
            const auto now = Clock::now();
            odd.append(buffer, std::size_t(n));
            std::lock_guard lock(mutex);
            std::size_t i = 0;
            for (; i + 1 < odd.size(); i += 2)
                samples.push_back(std::int16_t(std::uint8_t(odd[i]) | (std::uint8_t(odd[i + 1]) << 8)));
            odd.erase(0, i);
            arrivals.push_back({samples.size(), now});
        }
    }

    pid_t pid;
    int readEnd;
    std::thread reader;
    std::mutex mutex;
    std::vector<std::int16_t> samples;
    std::vector<Arrival> arrivals;
};

}  // namespace audio_test
