// SPDX-License-Identifier: Zlib
// The media back end under named sounds: a small interface over GStreamer so that sound.cpp
// reads as the plain sequence of checks a student's call goes through.
// May use: GStreamer, common/ and the standard library.
#pragma once

#include <string>

namespace vantry::snd {

// Whether GStreamer starts here and can build a playbin.
bool BackEndPresent();

// Loads what playback needs; 0 on success, otherwise a GStreamer core error code.
int InitializeBackEnd();

struct PlayOutcome {
    enum Kind {
        kPlayed,       // played to its end, or up to a failure after playback had started
        kNotMedia,     // could not be opened or its type could not be worked out: code says why
        kNotPlayable,  // opened, but holds no audio that can be decoded
        kNoAnswer,     // the audio output stopped answering: the sound was given up
    } kind;
    int code;  // for kNotMedia: 4 for a file of no known kind, 5 for one not as its kind should be, else the GError code of a failure to read it
    double seconds = 0;  // for kPlayed: how long the sound lasted
};

// How long a sound waits for an audio output that does not answer (while connecting, starting,
// or with the sound stuck where it is) before it gives that output up for the rest of the run.
constexpr int kAnswerSeconds = 5;

enum class Timing {
    kRealTime,  // as it sounds: to the audio output (PulseAudio or PipeWire, then ALSA), or silently for as long
    kAtOnce,    // decoded as fast as it goes, to no output, for a clock of the program's own
};

// Plays the file at path to its end while the calling thread sleeps. In real time the pipeline
// runs on a thread of its own, which is left behind if the output stops answering.
PlayOutcome PlayFile(const std::string &path, Timing timing);

}  // namespace vantry::snd
