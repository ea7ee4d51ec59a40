// SPDX-License-Identifier: Zlib
// vantry/sound.h: sounds from the "Sounds" folder beside your program.
//
// Put WAV, FLAC, Ogg Vorbis or MP3 files in a folder named Sounds next to your program and play
// them by their exact file name, extension and capitals included: PlayNamedSound("beep.wav"),
// or PlayNamedSound("animals/cow.wav") for one in a folder inside Sounds. A sound plays to its
// end before your program goes on; without speakers it plays silently, taking just as long.
#pragma once

#include <string>

// --- Sounds --------------------------------------------------------------------------------
void SetSoundOn(bool on);               // false: PlayNamedSound does nothing at all until true again. Sounds start on.
bool IsQuickTimeInstalled();            // Whether this computer can play sounds at all.
void PlayNamedSound(std::string name);  // Plays Sounds/name to its end. Error: "You must have QuickTime to play sounds", "Unable to initialize movie toolbox. Error: " + code, "Cannot find sound named " + name + ".  Make sure that it exists and is in the Sounds folder.", "Cannot use sound named " + name + ": " + why, "Not a sound file: " + name + ". Error: " + code, "Not a wave file: " + name, "Cannot play sound named " + name + ": the audio output did not answer for 5 seconds"
