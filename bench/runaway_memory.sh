#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The endless output loop of a beginner, for (;;) cout << i++ << endl, in the console window of a
# real X server: peak resident memory, sampled each second, and whether the window still answers
# (Select All and Copy are taken) and Quit ends it. Run by hand; it takes SECONDS.
# usage: runaway_memory.sh BUILD [SECONDS]
set -u
build=$1 seconds=${2:-60}
source "$(dirname "$0")/../tests/desktop/xserver.sh"
start_xserver
SECONDS_TO_RUN=$((seconds + 30)) PROBE=runaway "$build/tests/console_probe" >/dev/null 2>&1 &
pid=$!
wait_for 20 console_shown || fail "no console window"
peak=0
for ((second = 1; second <= seconds; second++)); do
    sleep 1
    rss=$(awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$pid/status") || fail "the app ended after $second s"
    [ "$rss" -gt "$peak" ] && peak=$rss
    if ((second % 10 == 0)); then
        start=$(date +%s%N)
        # The output moves the selection on at once, so the clipboard may well be empty.
        press ctrl+a ctrl+c || fail "no answer from the window"
        echo "after $second s: $rss MB resident, window answered in $((($(date +%s%N) - start) / 1000000)) ms"
    fi
done
start=$(date +%s%N)
press ctrl+q
exits_with 0 "$pid" 20
echo "$build: peak $peak MB resident in $seconds s; Quit took $((($(date +%s%N) - start) / 1000000)) ms"
