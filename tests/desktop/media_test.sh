#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# A program that draws a picture and plays a sound, in the window host under its own X server
# and audio server (a null sink whose monitor is recorded), and in the terminal host: the window
# shows what the snapshot holds, the sound takes its length and reaches the sink.
# usage: media_test.sh PROGRAM
set -u
program=$1
source "$(dirname "$0")/xserver.sh"
export QT_FONT_DPI=72 MEDIA_OUT=$scratch/media.out

# The program in a folder of its own, with the Pictures and Sounds folders beside it.
app=$scratch/app
mkdir -p "$app/Pictures" "$app/Sounds"
cp "$program" "$app/media"
convert -size 40x30 gradient:red-blue "$app/Pictures/badge.png" || fail "cannot make the picture"
python3 - "$app/Sounds/tone.wav" <<'PY' || fail "cannot make the sound"
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1); out.setsampwidth(2); out.setframerate(44100)
    out.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / 44100)))
                             for i in range(44100)))
PY

# A private audio server with a null sink, and a low-latency recording of what reaches it.
audio=$scratch/audio
mkdir -p "$audio/rt" "$audio/home"
PULSE_RUNTIME_PATH=$audio/rt HOME=$audio/home pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --use-pid-file=no --log-target=file:"$audio/server.log" -L "module-null-sink sink_name=nullsink" \
    -L "module-native-protocol-unix socket=$audio/native auth-anonymous=1" &
audio_pid=$!
recorder_pid=
stop_all() {
    [ -n "$recorder_pid" ] && kill "$recorder_pid" 2>/dev/null
    kill "$audio_pid" 2>/dev/null && wait "$audio_pid" 2>/dev/null
    stop_xserver
}
trap stop_all EXIT
export PULSE_SERVER=unix:$audio/native
wait_for 10 pactl info >/dev/null 2>&1 || fail "the audio server did not start: $(cat "$audio/server.log")"

played_ms() { sed -n 's/^played //p' "$MEDIA_OUT" 2>/dev/null; }
# took_about MS: the sound of 1.0 s took its length, give or take the sink's start-up.
took_about() { [ "$1" -ge 950 ] && [ "$1" -le 4000 ]; }

VANTRY_HOST=terminal VANTRY_SNAPSHOT=$scratch/terminal.png "$app/media" </dev/null >"$scratch/terminal.out" 2>&1 \
    || fail "terminal host: exit status $?: $(cat "$scratch/terminal.out")"
ms=$(played_ms)
[ -n "$ms" ] && took_about "$ms" || fail "terminal host: the sound took ${ms:-no} ms: $(cat "$scratch/terminal.out")"

start_xserver
rm -f "$MEDIA_OUT"
parec -d nullsink.monitor --latency-msec=10 --format=s16le --channels=1 --rate=44100 --raw >"$scratch/recorded.raw" &
recorder_pid=$!
"$app/media" >"$scratch/window.out" 2>&1 &
pid=$!
wait_for 20 grep -qsx drawn "$MEDIA_OUT" || fail "the window host did not draw: $(cat "$scratch/window.out")"
wait_for 10 window_shown Media || fail "no window titled Media"
wait_for 5 window_shows Media "$scratch/terminal.png" \
    || fail "window and snapshot differ in $(pixels_differing Media "$scratch/terminal.png") pixels"
# The pen at (1, 1) inch is pixel (72, 216): the picture's lowest row is the one just above it.
pixel() { convert "$scratch/terminal.png" -format "%[pixel:p{$1,$2}]" info:; }
[ "$(pixel 72 215)" != "srgb(255,255,255)" ] || fail "no picture at the pen"
[ "$(pixel 72 216)" = "srgb(255,255,255)" ] && [ "$(pixel 71 215)" = "srgb(255,255,255)" ] || fail "the picture is not at the pen"

has_played() { [ -n "$(played_ms)" ]; }
wait_for 10 has_played || fail "the sound did not end: $(cat "$scratch/window.out")"
took_about "$(played_ms)" || fail "window host: the sound took $(played_ms) ms"
sleep 0.2
kill "$recorder_pid" 2>/dev/null; wait "$recorder_pid" 2>/dev/null; recorder_pid=
python3 - "$scratch/recorded.raw" <<'PY' || fail "the sink received only silence"
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
sys.exit(0 if samples and max(abs(s) for s in samples) > 3000 else 1)
PY

press Return
exits_with 0 "$pid" 10
