#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The grading kit of examples/grading/, run as an instructor runs it.
#   compare  compare.py on pairs of small run folders made here, and its PNG reader on the
#            library's own pictures and on every encoding it reads, against ImageMagick's
#   kit      the sample submissions built against this source tree, with three more made here
#            (one that does not compile, one that ignores SIGTERM and never ends, one that prints
#            for ever), graded against the reference solution: the verdicts, and what the
#            reference run left
# usage: grading_kit_test.sh compare SOURCE-DIR
#        grading_kit_test.sh kit SOURCE-DIR BUILD-DIR SANITIZE BUILD-TYPE
#        grading_kit_test.sh --list   its cases, one a line (tests/support/list_cases.sh)
set -euo pipefail
[ "${1-}" != --list ] || exec "$(dirname "$0")/support/list_cases.sh" "$0"
[ $# -ge 2 ] || { sed -n '/^# usage:/,/^set /{/^set /d; s/^# \{0,1\}//; p}' "$0" >&2; exit 2; }
case_name=$1 src=$2
kit=$src/examples/grading
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL [$case_name]: $*"; exit 1; }

# Pairs of run folders, each in $scratch/cases/NAME/{reference,run}: status, transcript and
# pictures of a few pixels with every channel varying, so that each PNG filter has work to do.
make_cases() {
    python3 - "$scratch/cases" <<'PYTHON'
import os, shutil, struct, sys, zlib

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

def predict(kind, a, b, c):
    if kind == 1: return a
    if kind == 2: return b
    if kind == 3: return (a + b) // 2
    if kind == 4:
        p = a + b - c
        return min((abs(p - a), 0, a), (abs(p - b), 1, b), (abs(p - c), 2, c))[2]
    return 0

def png(rows, alpha=False, filters=(0,)):
    """rows of (r, g, b) pixels as an 8-bit RGB or RGBA PNG, row y with filters[y % len]."""
    bpp = 4 if alpha else 3
    raw, previous = b"", None
    for y, row in enumerate(rows):
        line = bytes(v for p in row for v in (p + (255,) if alpha else p))
        previous = previous or bytes(len(line))
        kind = filters[y % len(filters)]
        out = bytes((line[i] - predict(kind, line[i - bpp] if i >= bpp else 0, previous[i],
                                       previous[i - bpp] if i >= bpp else 0)) & 255
                    for i in range(len(line)))
        raw += bytes([kind]) + out
        previous = line
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))

def picture(width=6, height=4, changed=None):
    rows = [[((x * 70 + y * 9) % 256, (y * 80 + x * 3) % 256, (x * y * 37 + 200) % 256)
             for x in range(width)] for y in range(height)]
    if changed:
        x, y = changed
        rows[y][x] = (rows[y][x][0] ^ 1,) + rows[y][x][1:]
    return rows

def folder(path, status="0", transcript=b"Number: 3\nthree\n", frames=None, final=None):
    os.makedirs(os.path.join(path, "frames"))
    with open(os.path.join(path, "status"), "w") as f: f.write(status + "\n")
    with open(os.path.join(path, "transcript.txt"), "wb") as f: f.write(transcript)
    for i, data in enumerate(frames if frames is not None else [png(picture()), png(picture(5, 3))]):
        with open(os.path.join(path, "frames", "frame-%05d.png" % (i + 1)), "wb") as f: f.write(data)
    final = png(picture()) if final is None else final
    if final:
        with open(os.path.join(path, "final.png"), "wb") as f: f.write(final)

def case(name, reference_transcript=None, **run):
    folder(os.path.join(sys.argv[1], name, "reference"),
           **({"transcript": reference_transcript} if reference_transcript else {}))
    folder(os.path.join(sys.argv[1], name, "run"), **run)

damaged = bytearray(png(picture()))
damaged[-20] ^= 0x40  # inside the IDAT chunk's data
case("identical")
case("one-pixel", final=png(picture(changed=(4, 2))))
case("same-pixels-other-encoding",
     frames=[png(picture(), alpha=True, filters=(1, 2, 3, 4)), png(picture(5, 3), filters=(4, 3, 0))],
     final=png(picture(), alpha=True, filters=(4,)))
case("one-pixel-paeth-rgba", final=png(picture(changed=(5, 3)), alpha=True, filters=(4,)))
case("other-size", final=png(picture(6, 5)))
case("no-final-picture", final=b"")
case("one-frame-less", frames=[png(picture())])
case("frame-differs", frames=[png(picture()), png(picture(5, 3, changed=(0, 0)))])
case("transcript", transcript=b"Number: 3\nThree\n")
case("status", status="139", transcript=b"Number: 3\n")
case("timeout", status="timeout")
case("not-a-png", final=b"Error: this is no picture\n")
case("damaged-png", final=bytes(damaged))
# Both fail alike, each in its own code; a program that prints "  at" lines of its own.
failed = b"Number: 3\nError: index 3 is out of range\n"
case("at-lines", reference_transcript=failed[:-1] + b"\n  at solution.cpp:7 in Main\n",
     transcript=failed + b"  at answer.cpp:19 in Count\n  at answer.cpp:30 in Main\n")
case("own-at-lines", reference_transcript=b"Number: 3\n  at noon\n", transcript=b"Number: 3\n  at midnight\n")
case("no-status")
os.remove(os.path.join(sys.argv[1], "no-status", "run", "status"))
PYTHON
}

# expect_error NAME MESSAGE: compare.py on the pair NAME stops with exit status 2, its report
# ending on this line, where {run} stands for the run folder.
expect_error() {
    local run=$scratch/cases/$1/run got=0 out
    out=$(python3 "$kit/compare.py" "$scratch/cases/$1/reference" "$run" 2>&1) || got=$?
    [ "$got" -eq 2 ] || fail "$1: exit status $got, expected 2:"$'\n'"$out"
    [ "$(tail -n 1 <<<"$out")" = "compare.py: ${2//\{run\}/$run}" ] || fail "$1: unexpected report:"$'\n'"$out"
}

case $case_name in
compare)
    make_cases
    # case | tolerance | exit status | a line the report must hold | its last line
    while IFS='|' read -r name tolerance want line last; do
        got=0
        out=$(python3 "$kit/compare.py" --tolerance "$tolerance" \
              "$scratch/cases/$name/reference" "$scratch/cases/$name/run" 2>&1) || got=$?
        [ "$got" -eq "$want" ] || fail "$name, tolerance $tolerance: exit status $got, expected $want:"$'\n'"$out"
        grep -qxF -- "$line" <<<"$out" || fail "$name, tolerance $tolerance: no line '$line' in:"$'\n'"$out"
        [ "$(tail -n 1 <<<"$out")" = "$last" ] || fail "$name, tolerance $tolerance: last line is not '$last':"$'\n'"$out"
    done <<'TABLE'
identical|0|0|pictures: 3 compared, all within tolerance 0|match
one-pixel|0|1|final.png: 1 pixels differ (tolerance 0)|mismatch: pictures
one-pixel|1|0|pictures: 3 compared, all within tolerance 1|match
same-pixels-other-encoding|0|0|pictures: 3 compared, all within tolerance 0|match
one-pixel-paeth-rgba|0|1|final.png: 1 pixels differ (tolerance 0)|mismatch: pictures
other-size|5|1|final.png: size 6x5, reference 6x4|mismatch: pictures
no-final-picture|0|1|final.png: only in the reference|mismatch: pictures
one-frame-less|0|1|frames: reference 2, run 1|mismatch: frames
frame-differs|0|1|frames/frame-00002.png: 1 pixels differ (tolerance 0)|mismatch: pictures
transcript|0|1|+Three|mismatch: transcript
transcript|0|1|-three|mismatch: transcript
status|0|1|status: reference 0, run 139|mismatch: status, transcript
timeout|0|1|status: reference 0, run timeout|mismatch: status
at-lines|0|0|transcript: the same, 41 bytes without the at-lines|match
own-at-lines|0|1|+  at midnight|mismatch: transcript
TABLE
    out=$(python3 "$kit/compare.py" --with-locations "$scratch/cases/at-lines/reference" "$scratch/cases/at-lines/run") && fail "at-lines: a match with --with-locations"
    [ "$(tail -n 1 <<<"$out")" = "mismatch: transcript" ] || fail "at-lines compared with --with-locations:"$'\n'"$out"
    grep -qxF -- "+  at answer.cpp:19 in Count" <<<"$out" || fail "at-lines: no diff line for the run's frame:"$'\n'"$out"
    expect_error not-a-png "{run}/final.png: not a PNG file"
    expect_error damaged-png "{run}/final.png: damaged PNG: bad checksum in a b'IDAT' chunk"
    expect_error no-status "{run}/status: No such file or directory; is {run} an output folder of grade-one.sh?"

    # The reader against ImageMagick's, on a photo in each color type it reads, written without
    # filters and with the filter chosen row by row (which uses the four others).
    convert rose: \( +clone -colorspace gray \) -alpha off -compose CopyOpacity -composite "$scratch/rose.png"
    for color in 0 2 4 6; do
        options=(-define png:bit-depth=8 -define "png:color-type=$color")
        ((color == 2 || color == 6)) || options+=(-colorspace Gray)
        ((color == 4 || color == 6)) || options+=(-alpha off)
        for quality in 91 95; do
            convert "$scratch/rose.png" "${options[@]}" -quality $quality "$scratch/rose-$color-$quality.png"
        done
    done
    python3 - "$kit" "$scratch"/rose-?-??.png <<'PYTHON' || fail "the PNG reader differs from ImageMagick's"
import subprocess, sys, zlib
sys.path.insert(0, sys.argv[1])
import compare
bad, filters = 0, set()
for path in sys.argv[2:]:
    color = int(path.split("-")[-2])
    png = compare.Png(path)
    filters |= {zlib.decompress(png.idat)[y * (1 + png.width * png.channels)] for y in range(png.height)}
    if png.channels != compare.CHANNELS[color]:
        print(f"{path}: ImageMagick wrote {png.channels} channels, not color type {color}")
        bad += 1
    want = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    if png.rgba() != want:
        print(f"{path}: the pixels differ from ImageMagick's")
        bad += 1
if filters != {0, 1, 2, 3, 4}:
    print(f"ImageMagick used the filters {sorted(filters)} only")
    bad += 1
sys.exit(bad > 0)
PYTHON
    # What the reader refuses, with what it is.
    while IFS='|' read -r name options format message; do
        cp -R "$scratch/cases/identical" "$scratch/cases/$name"
        read -ra options <<<"$options"
        convert rose: "${options[@]}" "$format:$scratch/cases/$name/run/final.png"
        expect_error "$name" "{run}/final.png: unsupported PNG$message"
    done <<'TABLE'
interlaced|-interlace PNG|PNG24|: interlaced
sixteen-bit||PNG48| (bit depth 16, color type 2): only 8-bit gray, gray and alpha, RGB and RGBA are read
palette||PNG8| (bit depth 8, color type 3): only 8-bit gray, gray and alpha, RGB and RGBA are read
TABLE
    ;;
kit)  # group: kit
    bin=$3 sanitize=$4 type=$5
    sample=$kit/sample submissions=$scratch/submissions results=$scratch/results
    cp -R "$sample/submissions" "$submissions"
    mkdir "$submissions/broken" "$submissions/stubborn" "$submissions/chatty"
    echo 'int Main() { return sides; }' >"$submissions/broken/main.cpp"
    printf '%s\n' '#include <iostream>' 'int Main() { for (;;) std::cout << "Number of sides: "; }' \
        >"$submissions/chatty/main.cpp"
    cat >"$submissions/stubborn/main.cpp" <<'CPP'
#include <csignal>
#include <iostream>
#include <unistd.h>
int Main() {
    std::signal(SIGTERM, SIG_IGN);
    std::cout << "not stopping" << std::endl;
    for (;;) pause();
}
CPP
    "$kit/build-submissions.sh" --vantry "$src" --reference "$sample/reference" --jobs "$(nproc)" \
        --build-type "$type" --sanitize "$sanitize" "$submissions" "$bin" >"$scratch/build.log" 2>&1 ||
        { cat "$scratch/build.log"; fail "build-submissions.sh failed"; }
    grep -q "sides.*not declared" "$bin/submissions/broken/build.log" ||
        fail "no compiler error in broken's build.log: $(cat "$bin/submissions/broken/build.log")"
    "$kit/grade-all.sh" --time-limit 10 --input "$sample/input.txt" --events "$sample/events.txt" \
        "$bin/reference/program" "$bin/submissions" "$results" >"$scratch/grade.log" 2>&1 ||
        { cat "$scratch/grade.log"; fail "grade-all.sh failed"; }

    # The reference: what it printed, the input echoed after each prompt; its pictures, read
    # alike by compare.py and ImageMagick; a 7 x 4 inch window at 72 dpi.
    reference=$results/reference
    [ "$(cat "$reference/status")" = 0 ] || fail "reference status $(cat "$reference/status"): $(cat "$reference/transcript.txt")"
    want=""
    for n in 3 5 2 6 12; do
        want+="Number of sides: $n"$'\n'
        case $n in
        2) want+="A polygon needs at least 3 sides."$'\n' ;;
        *) want+="Click where its center goes."$'\n'"$n sides: area $(python3 -c \
                "import math; print('%.3f' % ($n * math.sin(2 * math.pi / $n) / 2))") square inches"$'\n' ;;
        esac
    done
    want+="Number of sides: "$'\n'
    diff <(printf '%s' "$want") "$reference/transcript.txt" || fail "reference transcript differs (< expected, > actual)"
    ls "$reference/frames"/frame-00001.png >/dev/null || fail "the reference run left no frames"
    python3 - "$kit" "$reference"/final.png "$reference"/frames/*.png <<'PYTHON' || fail "the reference's pictures"
import subprocess, sys
sys.path.insert(0, sys.argv[1])
import compare
final = compare.Png(sys.argv[2])
if final.size() != (504, 288):
    sys.exit(f"final.png is {final.width}x{final.height}, not 504x288")
for path in sys.argv[2:]:
    want = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    if compare.Png(path).rgba() != want:
        sys.exit(f"{path}: the pixels differ from ImageMagick's")
PYTHON

    # submission; its status; its verdict; what differed: the status and what differed as regular
    # expressions, as a crash's status is its signal's, or a sanitizer's 1. The crash frees an
    # array twice: the C library may catch it (abort, 134), or the heap may already hold other
    # data there (a segmentation fault, 139), depending on what the program's other threads
    # allocated in between.
    while IFS=';' read -r name status verdict differs; do
        row=$(grep "^$name"$'\t' "$results/results.tsv") || fail "no row for $name in results.tsv"
        IFS=$'\t' read -r _ got_status got_verdict got_differs <<<"$row"
        [[ $got_status =~ ^($status)$ && $got_verdict = "$verdict" && $got_differs =~ ^($differs)$ ]] ||
            fail "$name: '$got_status' '$got_verdict' '$got_differs', expected $status $verdict $differs"$'\n'"$(cat "$results/submissions/$name/compare.txt" 2>/dev/null)"
    done <<'TABLE'
correct;0;pass;
wrong-drawing;0;fail;pictures
crash;134|139|1;fail;status(,.*)?
stubborn;timeout;timeout;.*
chatty;153;fail;status,transcript.*
broken;-;build-failed;
TABLE
    [ "$(wc -l <"$results/results.tsv")" -eq 7 ] || fail "results.tsv has other rows: $(cat "$results/results.tsv")"
    # The output stopped at the limit on a file's size, 10 MiB.
    [ "$(stat -c %s "$results/submissions/chatty/transcript.txt")" -eq $((10240 * 1024)) ] ||
        fail "chatty's transcript is $(stat -c %s "$results/submissions/chatty/transcript.txt") bytes"
    # The crash kept what it wrote before it, in order; the picture that differs is named.
    crashed=$(cat "$results/submissions/crash/transcript.txt")
    [[ $crashed == "Number of sides: 3"$'\n'"Click where its center goes."$'\n'"3 sides: area 1.299 square inches"$'\n'* ]] ||
        fail "the crash's transcript does not begin with its first polygon: $crashed"
    grep -q "^frames/frame-00001.png: [0-9]* pixels differ" "$results/submissions/wrong-drawing/compare.txt" ||
        fail "wrong-drawing's report names no frame: $(cat "$results/submissions/wrong-drawing/compare.txt")"
    ;;
*)
    fail "unknown case"
    ;;
esac
echo "ok: $case_name"
