// SPDX-License-Identifier: Zlib
// Named sounds: the on/off switch, starting the media back end once, and PlayNamedSound's
// checks in the order a call meets them. The playing itself is gst_playback's.
//
// What each back-end failure tells the student (gst_playback.cpp has the details):
//   - the file cannot be read: "Not a sound file: NAME. Error: CODE" with the GStreamer resource
//     error's code (3 when it is gone by then, 5 when it cannot be opened);
//   - its kind cannot be worked out (text, an empty file): the same message with 4;
//   - its kind is known but it does not hold what that kind should (a WAV header cut short, an
//     unknown WAV encoding, a broken container): the same message with 5;
//   - it holds no audio that can be decoded (a picture, a silent video, audio with no decoder
//     here, or audio that does not decode): "Not a wave file: NAME".
// A failure once the sound has started only ends it early, as the end of the file would: a WAV
// cut short in its data plays what it has. With no audio output the sound plays silently, and
// still takes as long as it lasts. An output that stops answering (a server that hangs) is given
// up after a few seconds with "Cannot play sound named NAME: the audio output did not answer
// ...", once: later sounds play silently.
// May use: common/, errors/, strings/ and sound/gst/; never console/ or graphics/.
#include <atomic>
#include <vantry/errors.h>
#include <vantry/sound.h>
#include <vantry/strings.h>

#include "common/clock.h"
#include "common/file_lookup.h"
#include "common/thread_owner.h"
#include "sound/gst/gst_playback.h"

using namespace vantry;

namespace {

// Written and read by the program's threads that play sounds: the student thread, and any of
// the program's own.
std::atomic<bool> soundsOn{true};
std::atomic<bool> initialized{false};  // Two threads' first sounds may both start the back end: it can be started twice.

}  // namespace

void SetSoundOn(bool on) {
    VANTRY_ASSERT_THREAD(kStudentThread, "the named sounds' switch (soundsOn)");
    soundsOn = on;
}

bool IsQuickTimeInstalled() {
    return snd::BackEndPresent();
}

void PlayNamedSound(std::string name) {
    VANTRY_ASSERT_THREAD(kStudentThread, "the named sounds' switch and start (soundsOn, initialized)");
    if (!soundsOn) return;
    if (!initialized) {
        if (!IsQuickTimeInstalled()) Error("You must have QuickTime to play sounds");
        if (int code = snd::InitializeBackEnd()) Error("Unable to initialize movie toolbox. Error: " + IntegerToString(code));
        initialized = true;
    }
    FSSpec spec;
    if (const int lookup = GetFSSpec("Sounds", name, &spec); lookup != 0) {
        if (const std::string why = WhyNotAFile(lookup, name); !why.empty()) {
            Error("Cannot use sound named " + name + ": " + why);
        }
        Error("Cannot find sound named " + name + ".  Make sure that it exists and is in the Sounds folder.");
    }
    // On a virtual clock the sound takes its length off the program's clock instead of the wall's.
    const bool virtualTime = vantry::clock::IsVirtual();
    const snd::PlayOutcome outcome = snd::PlayFile(spec.path, virtualTime ? snd::Timing::kAtOnce : snd::Timing::kRealTime);
    if (outcome.kind == snd::PlayOutcome::kNotMedia)
        Error("Not a sound file: " + name + ". Error: " + IntegerToString(outcome.code));
    if (outcome.kind == snd::PlayOutcome::kNotPlayable) Error("Not a wave file: " + name);
    if (outcome.kind == snd::PlayOutcome::kNoAnswer)
        Error("Cannot play sound named " + name + ": the audio output did not answer for " + IntegerToString(snd::kAnswerSeconds) +
              " seconds");
    if (virtualTime) vantry::clock::Advance(outcome.seconds);
}
