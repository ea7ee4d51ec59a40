// SPDX-License-Identifier: Zlib
// Sound start latency: from the PlayNamedSound call to the first loud sample at a private
// PulseAudio server's null sink, over repeated plays of a short WAV whose first sample is loud.
// Prints the median, the spread, how long each call outlasts its sound, and the CPU time the
// calling thread and the whole process spend while a 2 s sound plays.
// usage: sound_latency [PLAYS]   (pulseaudio and parec from PATH)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vantry.h>
#include <vector>

#include "tests/support/sound/audio_server.h"
#include "tests/support/sound/sound_files.h"

// Linked with the library's hosts; this benchmark is a plain program and never starts Main.
int Main() { return 0; }

using namespace audio_test;
namespace fs = std::filesystem;

namespace {

constexpr double kSoundSeconds = 0.3;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double CpuSeconds(int who) {
    rusage usage;
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

double At(const std::vector<double> &sorted, double fraction) {
    return sorted[std::size_t(fraction * double(sorted.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char **argv) {
    const int plays = argc > 1 ? std::atoi(argv[1]) : 20;
    char name[] = "/tmp/vantry-sound-bench-XXXXXX";
    if (!mkdtemp(name)) return 1;
    const fs::path dir = name;
    fs::create_directory(dir / "Sounds");
    fs::current_path(dir);
    std::vector<double> latencies, overruns;
    double threadCpu = 0, processCpu = 0;
    {
        PrivateAudioServer server(dir / "pulse");
        MonitorRecorder recorder(server);
        WriteSineWav("Sounds/click.wav", kSoundSeconds);
        PlayNamedSound("click.wav");  // the sink's start-up and the first initialisation
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < plays; ++i) {
            const std::size_t from = recorder.SampleCount();
            const auto start = Clock::now();
            PlayNamedSound("click.wav");
            const auto end = Clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const auto heard = recorder.FirstLoud(from, 4000);
            if (!heard) {
                std::fprintf(stderr, "play %d: nothing reached the sink\n", i);
                continue;
            }
            latencies.push_back(Milliseconds(*heard - start));
            overruns.push_back(Milliseconds(end - start) - 1000 * kSoundSeconds);
        }
        WriteSineWav("Sounds/long.wav", 2.0);
        threadCpu = CpuSeconds(RUSAGE_THREAD);
        processCpu = CpuSeconds(RUSAGE_SELF);
        PlayNamedSound("long.wav");
        threadCpu = CpuSeconds(RUSAGE_THREAD) - threadCpu;
        processCpu = CpuSeconds(RUSAGE_SELF) - processCpu;
    }
    fs::current_path("/");
    fs::remove_all(dir);
    if (latencies.empty()) return 1;
    std::sort(latencies.begin(), latencies.end());
    std::sort(overruns.begin(), overruns.end());
    std::printf("call to first loud sample at the sink, %zu plays: median %.1f ms, min %.1f, p90 %.1f, max %.1f\n",
                latencies.size(), At(latencies, 0.5), latencies.front(), At(latencies, 0.9), latencies.back());
    std::printf("call length beyond the %.0f ms sound: median %.1f ms, max %.1f\n", 1000 * kSoundSeconds,
                At(overruns, 0.5), overruns.back());
    std::printf("CPU during a 2 s sound: calling thread %.3f s, process %.3f s\n", threadCpu, processCpu);
    return 0;
}
