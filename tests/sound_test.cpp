// SPDX-License-Identifier: Zlib
// Named sounds against a private audio server whose null sink is recorded: how long a call
// takes, what reaches the output, the CPU the calling thread spends, and the message each bad
// file gets; then the same call with no audio server at all, and the file look-up on its own.
// Every test runs in a scratch folder holding Sounds/, as a program runs in its own folder.
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vantry.h>

#include "common/file_lookup.h"
#include "tests/support/error_of.h"
#include "tests/support/sound/audio_server.h"
#include "tests/support/sound/sound_files.h"

// Linked with the library's hosts, which run a student program; these tests never start it.
int Main() { return 0; }

namespace {

namespace fs = std::filesystem;
using namespace audio_test;

// A 1 s sound must take about 1 s: never less, and not much more than the output's latency.
constexpr double kShortest = 0.9, kLongest = 1.6;
constexpr int kLoud = 4000;  // the test tones peak at 16000, silence is 0

double SecondsToPlay(const std::string &name) {
    const auto start = Clock::now();
    PlayNamedSound(name);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double CpuSeconds(int who) {
    rusage usage;
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// A fresh folder with Sounds/ in it as the working directory, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() : previous(fs::current_path()) {
        char name[] = "/tmp/vantry-sound-XXXXXX";
        if (!mkdtemp(name)) throw std::runtime_error("mkdtemp");
        dir = name;
        fs::create_directory(dir / "Sounds");
        fs::current_path(dir);
    }
    ~ScratchFolder() {
        fs::current_path(previous);
        fs::remove_all(dir);
    }
    fs::path dir;

private:
    fs::path previous;
};

class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch = new ScratchFolder;
        server = new PrivateAudioServer(scratch->dir / "pulse");
        recorder = new MonitorRecorder(*server);
        // A fresh null sink starts up slowly; the first play pays for it here.
        WriteSineWav("Sounds/warm-up.wav", 0.2);
        PlayNamedSound("warm-up.wav");
    }
    static void TearDownTestSuite() {
        delete recorder;
        delete server;
        delete scratch;
    }
    void SetUp() override { SetSoundOn(true); }

    // What reached the null sink from `from` on, once the recording has caught up.
    static void LetRecordingCatchUp() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    static inline ScratchFolder *scratch = nullptr;
    static inline PrivateAudioServer *server = nullptr;
    static inline MonitorRecorder *recorder = nullptr;
};

TEST_F(Sounds, AWavPlaysToItsEndBeforeTheCallReturns) {
    EXPECT_TRUE(IsQuickTimeInstalled());
    WriteSineWav("Sounds/tone.wav", 1.0);
    const std::size_t from = recorder->SampleCount();
    const double seconds = SecondsToPlay("tone.wav");
    EXPECT_GT(seconds, kShortest);
    EXPECT_LT(seconds, kLongest);
    LetRecordingCatchUp();
    EXPECT_GT(recorder->PeakSince(from), 12000);
    // 100 blocks of 10 ms, give or take the blocks the tone's ends fall in.
    const int loud = recorder->LoudBlocksSince(from, kLoud);
    EXPECT_GE(loud, 95);
    EXPECT_LE(loud, 103);
}

TEST_F(Sounds, TwoCallsPlayOneAfterTheOther) {
    WriteSineWav("Sounds/tone.wav", 1.0);
    const std::size_t from = recorder->SampleCount();
    const auto start = Clock::now();
    PlayNamedSound("tone.wav");
    PlayNamedSound("tone.wav");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GT(seconds, 2 * kShortest);
    EXPECT_LT(seconds, 2 * kLongest);
    LetRecordingCatchUp();
    // Overlapping plays would sound for about 1 s in all.
    const int loud = recorder->LoudBlocksSince(from, kLoud);
    EXPECT_GE(loud, 190);
    EXPECT_LE(loud, 206);
}

TEST_F(Sounds, EveryFormatAndNamePlaysToItsEnd) {
    fs::create_directory("Sounds/sub");
    const struct {
        const char *name;
        std::function<void(const fs::path &)> write;
    } cases[] = {
        {"tone.flac", [](const fs::path &p) { EncodeTone(p, "flacenc"); }},
        {"tone.ogg", [](const fs::path &p) { EncodeTone(p, "vorbisenc ! oggmux"); }},
        {"tone.mp3", [](const fs::path &p) { EncodeTone(p, "lamemp3enc"); }},
        {"sub/tone.wav", [](const fs::path &p) { WriteSineWav(p, 1.0); }},
        // Characters that mean something in a URI, and a blank.
        {"a b#1?%20.wav", [](const fs::path &p) { WriteSineWav(p, 1.0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.write(fs::path("Sounds") / c.name);
        const std::size_t from = recorder->SampleCount();
        double seconds = 0;
        EXPECT_EQ(ErrorOf([&] { seconds = SecondsToPlay(c.name); }), "(no error)");
        EXPECT_GT(seconds, kShortest);
        EXPECT_LT(seconds, kLongest);
        LetRecordingCatchUp();
        EXPECT_GT(recorder->PeakSince(from), 8000);
    }
}

TEST_F(Sounds, AWavCutShortInItsDataPlaysWhatItHolds) {
    WriteSineWav("Sounds/cut.wav", 1.0, 44 + 2 * 11025);  // a quarter of a second is left
    const std::size_t from = recorder->SampleCount();
    double seconds = 0;
    EXPECT_EQ(ErrorOf([&] { seconds = SecondsToPlay("cut.wav"); }), "(no error)");
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 0.8);
    LetRecordingCatchUp();
    const int loud = recorder->LoudBlocksSince(from, kLoud);
    EXPECT_GE(loud, 22);
    EXPECT_LE(loud, 28);
}

TEST_F(Sounds, EachBadFileGetsItsMessage) {
    WriteSineWav("Sounds/tone.wav", 0.2);
    fs::create_directories("Sounds/x.wav");
    mkfifo("Sounds/fifo.wav", 0644);
    std::error_code exists;
    fs::create_symlink("loop.wav", "Sounds/loop.wav", exists);
    fs::create_directories("Sounds/sub");
    std::ofstream("Sounds/text.wav") << "This is a line of text, not a sound.\n";
    std::ofstream("Sounds/empty.wav");
    WriteSineWav("Sounds/header.wav", 1.0, 30);
    WriteSineWav("Sounds/encoding.wav", 1.0, -1, 0x1234);
    WriteWithPipeline("Sounds/picture.png", "videotestsrc num-buffers=1 ! pngenc");
    WriteWithPipeline("Sounds/video.ogv", "videotestsrc num-buffers=10 ! theoraenc ! oggmux");
    // A FLAC header followed by frames that do not decode.
    EncodeTone("Sounds/garbled.flac", "flacenc");
    {
        std::fstream garble("Sounds/garbled.flac", std::ios::in | std::ios::out | std::ios::binary);
        garble.seekp(200);
        for (int i = 0; i < 20000; ++i) garble.put(char(i * 37));
    }
    const auto notFound = [](const std::string &name) {
        return "Cannot find sound named " + name + ".  Make sure that it exists and is in the Sounds folder.";
    };
    const struct {
        std::string name, message;
    } cases[] = {
        {"missing.wav", notFound("missing.wav")},
        {"TONE.WAV", notFound("TONE.WAV")},  // names are not case-folded
        {"tone", notFound("tone")},          // nor given an extension
        {"x.wav", "Cannot use sound named x.wav: it is a folder, not a file"},
        {"fifo.wav", "Cannot use sound named fifo.wav: it is not a regular file (a FIFO, a device or a socket)"},
        {"loop.wav", "Cannot use sound named loop.wav: Too many levels of symbolic links"},
        {"", notFound("")},
        {"sub/missing.wav", notFound("sub/missing.wav")},
        {"text.wav", "Not a sound file: text.wav. Error: 4"},
        {"empty.wav", "Not a sound file: empty.wav. Error: 4"},
        {"header.wav", "Not a sound file: header.wav. Error: 5"},
        {"encoding.wav", "Not a sound file: encoding.wav. Error: 5"},
        {"picture.png", "Not a wave file: picture.png"},
        {"video.ogv", "Not a wave file: video.ogv"},
        {"garbled.flac", "Not a wave file: garbled.flac"},
    };
    for (const auto &c : cases) EXPECT_EQ(ErrorOf([&] { PlayNamedSound(c.name); }), c.message) << "name \"" << c.name << "\"";
    // Nothing of a failed play is left behind to get in the way of the next one.
    const std::size_t from = recorder->SampleCount();
    EXPECT_EQ(ErrorOf([] { PlayNamedSound("tone.wav"); }), "(no error)");
    LetRecordingCatchUp();
    EXPECT_GT(recorder->PeakSince(from), 12000);
}

TEST_F(Sounds, WithSoundsOffACallReturnsAtOnceAndLooksForNothing) {
    WriteSineWav("Sounds/tone.wav", 1.0);
    SetSoundOn(false);
    const std::size_t from = recorder->SampleCount();
    EXPECT_EQ(ErrorOf([] { PlayNamedSound("missing.wav"); }), "(no error)");
    double seconds = 1;
    EXPECT_EQ(ErrorOf([&] { seconds = SecondsToPlay("tone.wav"); }), "(no error)");
    EXPECT_LT(seconds, 0.05);
    LetRecordingCatchUp();
    EXPECT_EQ(recorder->LoudBlocksSince(from, kLoud), 0);
    SetSoundOn(true);
    EXPECT_NE(ErrorOf([] { PlayNamedSound("missing.wav"); }), "(no error)");
}

TEST_F(Sounds, TheCallingThreadSleepsWhileASoundPlays) {
    WriteSineWav("Sounds/long.wav", 2.0);
    const double thread = CpuSeconds(RUSAGE_THREAD), process = CpuSeconds(RUSAGE_SELF);
    const double seconds = SecondsToPlay("long.wav");
    EXPECT_GT(seconds, 2 * kShortest);
    EXPECT_LT(CpuSeconds(RUSAGE_THREAD) - thread, 0.2);
    EXPECT_LT(CpuSeconds(RUSAGE_SELF) - process, 0.2);
}

// With an audio server that has no device to play on, every format plays silently in real time;
// the output's lack of formats is not taken for a fault of the file.
TEST(DevicelessAudioServer, EveryFormatPlaysSilentlyForItsLength) {
    ScratchFolder scratch;
    PrivateAudioServer server(scratch.dir / "pulse", false);
    WriteSineWav("Sounds/tone.wav", 1.0);
    EncodeTone("Sounds/tone.mp3", "lamemp3enc");
    EncodeTone("Sounds/tone.ogg", "vorbisenc ! oggmux");
    for (const char *name : {"tone.wav", "tone.mp3", "tone.ogg"}) {
        double seconds = 0;
        EXPECT_EQ(ErrorOf([&] { seconds = SecondsToPlay(name); }), "(no error)") << name;
        EXPECT_GT(seconds, kShortest) << name;
        EXPECT_LT(seconds, kLongest) << name;
    }
}

// Without any audio server the sound plays to no output, in real time, and raises nothing.
TEST(NoAudioServer, ASoundStillTakesItsLength) {
    ScratchFolder scratch;
    setenv("PULSE_SERVER", ("unix:" + (scratch.dir / "nobody-listens").string()).c_str(), 1);
    WriteSineWav("Sounds/tone.wav", 1.0);
    for (int play = 0; play < 2; ++play) {
        double seconds = 0;
        EXPECT_EQ(ErrorOf([&] { seconds = SecondsToPlay("tone.wav"); }), "(no error)");
        EXPECT_GT(seconds, kShortest);
        EXPECT_LT(seconds, kLongest);
    }
    unsetenv("PULSE_SERVER");
}

// A server that stops answering, before a sound or in the middle of one, is given up within a
// few seconds with one error, and the program's later sounds play silently for their length.
// 0 when all of that holds, otherwise what went wrong on standard error and a code saying which.
int GiveUpOnAServerThatHangs(double hangsAfter) {
    ScratchFolder scratch;
    PrivateAudioServer server(scratch.dir / "pulse");
    WriteSineWav("Sounds/tone.wav", 3.0);
    WriteSineWav("Sounds/short.wav", 1.0);
    std::thread hang([&] {
        std::this_thread::sleep_for(std::chrono::duration<double>(hangsAfter));
        server.Freeze();
    });
    if (hangsAfter == 0) hang.join();
    const auto start = Clock::now();
    const std::string error = ErrorOf([] { PlayNamedSound("tone.wav"); });
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    if (hang.joinable()) hang.join();
    if (error != "Cannot play sound named tone.wav: the audio output did not answer for 5 seconds") {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    // The five seconds count from the sound's last progress, at the latest the hang.
    if (waited < 4.5 || waited > hangsAfter + 10) {
        std::fprintf(stderr, "gave up %.2f s into the call\n", waited);
        return 2;
    }
    const double next = SecondsToPlay("short.wav");
    if (next < kShortest || next > kLongest) {
        std::fprintf(stderr, "the next sound took %.2f s\n", next);
        return 3;
    }
    return 0;
}

TEST(HungAudioServer, IsGivenUpOnceAndLaterSoundsPlaySilently) {
    // A process of its own for each case, re-run from the start: an output given up stays given
    // up for the rest of the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const double hangsAfter : {0.0, 1.0}) {
        SCOPED_TRACE("the server hangs " + std::to_string(hangsAfter) + " s into the sound");
        EXPECT_EXIT(std::_Exit(GiveUpOnAServerThatHangs(hangsAfter)), ::testing::ExitedWithCode(0), "");
    }
}

TEST(FileSpecs, APathIsTheFolderAndTheNameAsGiven) {
    ScratchFolder scratch;
    fs::create_directories("Sounds/sub");
    fs::create_directories("Sounds/dir.wav");
    std::ofstream("Sounds/Beep.WAV") << "x";
    std::ofstream("Sounds/sub/deep.wav") << "x";
    const struct {
        std::string name;
        int code;  // -1: any non-zero code
    } cases[] = {
        {"Beep.WAV", 0},     {"sub/deep.wav", 0}, {"beep.wav", ENOENT}, {"Beep", ENOENT},
        {"Beep.WAV/x", ENOTDIR}, {"dir.wav", -1},  {"", -1},
    };
    for (const auto &c : cases) {
        vantry::FSSpec spec{"unchanged"};
        const int code = vantry::GetFSSpec("Sounds", c.name, &spec);
        if (c.code == -1) {
            EXPECT_NE(code, 0) << c.name;
        } else {
            EXPECT_EQ(code, c.code) << c.name;
        }
        EXPECT_EQ(spec.path, code == 0 ? "Sounds/" + c.name : "unchanged") << c.name;
    }
}

}  // namespace
