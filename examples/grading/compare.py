#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Compares a program's run with a reference run, both output folders of grade-one.sh.

usage: compare.py REFERENCE_DIR RUN_DIR [--tolerance N] [--with-locations]

They match when the exit statuses are the same, the transcripts are the same byte for byte
(but for the "  at FILE:LINE in FUNCTION" lines under an error, which name where each program
failed and so differ between a reference and a submission that fail alike; --with-locations
compares them too),
there are as many frames, and each frame and the final picture have the same size and at most
N pixels that differ (0 unless --tolerance says otherwise). The report says what was compared;
its last line is "match" or "mismatch: " and what differed, from status, transcript, frames
and pictures. Exits 0 on a match, 1 on a mismatch, 2 on a usage error or a folder or picture
that cannot be read.

Pictures are read by the PNG decoder below: 8-bit gray, gray and alpha, RGB or RGBA, not
interlaced, which covers what the library writes.
"""

import argparse
import difflib
import itertools
import operator
import os
import re
import struct
import sys
import zlib

DIFF_LINES = 200  # A transcript diff is cut after this many lines.
LISTED_PICTURES = 10  # Differing pictures listed one by one; the rest are counted.


# The lines under an Error line that say where in its own source a program failed.
LOCATION = re.compile(rb"^  at [^ :]+:\d+( in .*)?\n?$")


def without_locations(text):
    """A transcript without its at-lines."""
    return b"".join(line for line in text.splitlines(keepends=True) if not LOCATION.match(line))


class ReadError(Exception):
    """A folder or file that cannot be compared: exit status 2."""


# --- PNG ----------------------------------------------------------------------------------

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # Color type: gray, RGB, gray and alpha, RGBA.
LOW_BYTE = (255).__and__


class Png:
    """A PNG file's header and chunks, checked when read; its pixels are decoded on demand."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            self.data = f.read()
        if not self.data.startswith(SIGNATURE):
            raise ReadError(f"{path}: not a PNG file")
        chunks = list(self._chunks())
        if not chunks or chunks[0][0] != b"IHDR" or len(chunks[0][1]) != 13:
            raise ReadError(f"{path}: damaged PNG: no header chunk first")
        (self.width, self.height, depth, color, compression, filtering,
         interlace) = struct.unpack(">IIBBBBB", chunks[0][1])
        if depth != 8 or color not in CHANNELS:
            raise ReadError(f"{path}: unsupported PNG (bit depth {depth}, color type {color}): "
                            "only 8-bit gray, gray and alpha, RGB and RGBA are read")
        if interlace != 0:
            raise ReadError(f"{path}: unsupported PNG: interlaced")
        if compression != 0 or filtering != 0:
            raise ReadError(f"{path}: damaged PNG: unknown compression or filter method")
        if self.width == 0 or self.height == 0:
            raise ReadError(f"{path}: damaged PNG: no pixels")
        for kind, _ in chunks:
            if kind[0] & 0x20 == 0 and kind not in (b"IHDR", b"IDAT", b"IEND"):
                raise ReadError(f"{path}: unsupported PNG: chunk {kind.decode('latin-1')}")
        self.channels = CHANNELS[color]
        self.idat = b"".join(body for kind, body in chunks if kind == b"IDAT")
        self._rgba = None

    def _chunks(self):
        at = len(SIGNATURE)
        while True:
            if at + 8 > len(self.data):
                raise ReadError(f"{self.path}: damaged PNG: it ends before its IEND chunk")
            length, kind = struct.unpack(">I4s", self.data[at:at + 8])
            body = self.data[at + 8:at + 8 + length]
            crc = self.data[at + 8 + length:at + 12 + length]
            if len(crc) != 4:
                raise ReadError(f"{self.path}: damaged PNG: it ends inside a chunk")
            if zlib.crc32(kind + body) != struct.unpack(">I", crc)[0]:
                raise ReadError(f"{self.path}: damaged PNG: bad checksum in a {kind!r} chunk")
            if kind == b"IEND":
                return
            yield kind, body
            at += 12 + length

    def size(self):
        return self.width, self.height

    def rgba(self):
        """The pixels, row by row, four bytes each."""
        if self._rgba is None:
            self._rgba = self._decode()
        return self._rgba

    def _decode(self):
        try:
            raw = zlib.decompress(self.idat)
        except zlib.error as e:
            raise ReadError(f"{self.path}: damaged PNG: {e}") from None
        bpp = self.channels
        stride = self.width * bpp
        if len(raw) != self.height * (1 + stride):
            raise ReadError(f"{self.path}: damaged PNG: {len(raw)} bytes of image data, "
                            f"expected {self.height * (1 + stride)}")
        pixels = bytearray(self.height * stride)
        previous = bytes(stride)
        for y in range(self.height):
            start = y * (1 + stride)
            kind = raw[start]
            if kind > 4:
                raise ReadError(f"{self.path}: damaged PNG: unknown filter {kind} in row {y}")
            row = unfilter(kind, raw[start + 1:start + 1 + stride], previous, bpp)
            pixels[y * stride:(y + 1) * stride] = row
            previous = row
        return to_rgba(pixels, bpp)


def unfilter(kind, row, previous, bpp):
    """One row's bytes undone from its filter, given the row above undone."""
    if kind == 0:
        return bytes(row)
    if kind == 1:  # Sub: each byte adds the one a pixel to its left.
        out = bytearray(len(row))
        for c in range(bpp):
            out[c::bpp] = bytes(map(LOW_BYTE, itertools.accumulate(row[c::bpp])))
        return bytes(out)
    if kind == 2:  # Up: each byte adds the one above.
        return bytes(map(LOW_BYTE, map(operator.add, row, previous)))
    out = bytearray(row)
    if kind == 3:  # Average of the left and the upper neighbours, rounded down.
        for i in range(len(out)):
            left = out[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + ((left + previous[i]) >> 1)) & 255
        return bytes(out)
    for i in range(len(out)):  # Paeth: the left, upper or upper-left, whichever predicts best.
        if i >= bpp:
            a, b, c = out[i - bpp], previous[i], previous[i - bpp]
        else:
            a, b, c = 0, previous[i], 0
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        if pa <= pb and pa <= pc:
            predicted = a
        elif pb <= pc:
            predicted = b
        else:
            predicted = c
        out[i] = (out[i] + predicted) & 255
    return bytes(out)


def to_rgba(pixels, channels):
    if channels == 4:
        return bytes(pixels)
    count = len(pixels) // channels
    out = bytearray(b"\xff" * (count * 4))
    if channels == 3:
        for c in range(3):
            out[c::4] = pixels[c::3]
    elif channels == 1:
        for c in range(3):
            out[c::4] = pixels
    else:
        for c in range(3):
            out[c::4] = pixels[0::2]
        out[3::4] = pixels[1::2]
    return bytes(out)


def differing_pixels(a, b):
    """How many pixels of two PNGs of one size differ in color or alpha."""
    if a.data == b.data:
        return 0
    pa, pb = a.rgba(), b.rgba()
    if pa == pb:
        return 0
    return sum(map(operator.ne, memoryview(pa).cast("I"), memoryview(pb).cast("I")))


# --- The folders --------------------------------------------------------------------------

def read_text(folder, name):
    path = os.path.join(folder, name)
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        raise ReadError(f"{path}: {e.strerror}; is {folder} an output folder of grade-one.sh?") from None


def frames(folder):
    path = os.path.join(folder, "frames")
    if not os.path.isdir(path):
        return []
    try:
        names = os.listdir(path)
    except OSError as e:
        raise ReadError(f"{path}: {e.strerror}") from None
    return sorted(os.path.join("frames", n) for n in names if re.fullmatch(r"frame-\d+\.png", n))


def compare(reference, run, tolerance, say, locations=False):
    """Reports on the two folders through say(); returns the names of what differed."""
    differed = []

    want = read_text(reference, "status").decode("utf-8", "replace").strip()
    got = read_text(run, "status").decode("utf-8", "replace").strip()
    if want == got:
        say(f"status: {got} in both")
    else:
        say(f"status: reference {want}, run {got}")
        differed.append("status")

    want = read_text(reference, "transcript.txt")
    got = read_text(run, "transcript.txt")
    if not locations:
        want, got = without_locations(want), without_locations(got)
    if want == got:
        say(f"transcript: the same, {len(got)} bytes" + ("" if locations else " without the at-lines"))
    else:
        say("transcript: differs")
        diff = list(difflib.unified_diff(
            want.decode("utf-8", "replace").splitlines(keepends=True),
            got.decode("utf-8", "replace").splitlines(keepends=True),
            "reference/transcript.txt", "run/transcript.txt"))
        for line in diff[:DIFF_LINES]:
            say(line.rstrip("\n") if line.endswith("\n") else line + "\n\\ No newline at end of file")
        if len(diff) > DIFF_LINES:
            say(f"... {len(diff) - DIFF_LINES} more lines of diff")
        differed.append("transcript")

    want, got = frames(reference), frames(run)
    if len(want) == len(got):
        say(f"frames: {len(got)} in both")
    else:
        say(f"frames: reference {len(want)}, run {len(got)}")
        differed.append("frames")

    pairs = list(zip(want, got))
    final = [os.path.exists(os.path.join(folder, "final.png")) for folder in (reference, run)]
    if final == [True, True]:
        pairs.append(("final.png", "final.png"))
    elif final != [False, False]:
        say("final.png: only in the " + ("reference" if final[0] else "run"))
        differed.append("pictures")
    mismatched = 0
    for want_name, got_name in pairs:
        a = Png(os.path.join(reference, want_name))
        b = Png(os.path.join(run, got_name))
        if a.size() != b.size():
            problem = "size %dx%d, reference %dx%d" % (b.size() + a.size())
        else:
            count = differing_pixels(a, b)
            if count <= tolerance:
                continue
            problem = f"{count} pixels differ (tolerance {tolerance})"
        mismatched += 1
        if mismatched <= LISTED_PICTURES:
            say(f"{got_name}: {problem}")
    if mismatched > LISTED_PICTURES:
        say(f"... and {mismatched - LISTED_PICTURES} more pictures that differ")
    if mismatched:
        if "pictures" not in differed:
            differed.append("pictures")
    elif pairs:
        say(f"pictures: {len(pairs)} compared, all within tolerance {tolerance}")
    return differed


def main():
    parser = argparse.ArgumentParser(
        description="Compare a grade-one.sh output folder with a reference one.")
    parser.add_argument("reference", metavar="REFERENCE_DIR")
    parser.add_argument("run", metavar="RUN_DIR")
    parser.add_argument("--tolerance", type=int, default=0, metavar="N",
                        help="pixels that may differ in each picture (default 0)")
    parser.add_argument("--with-locations", action="store_true",
                        help="compare the at-lines under error lines too")
    args = parser.parse_args()
    if args.tolerance < 0:
        parser.error("--tolerance must be 0 or more")
    for folder in (args.reference, args.run):
        if not os.path.isdir(folder):
            print(f"compare.py: not a folder: {folder}", file=sys.stderr)
            return 2
    try:
        differed = compare(args.reference, args.run, args.tolerance, print, args.with_locations)
    except ReadError as e:
        sys.stdout.flush()  # the report so far, then the error as its last line
        print(f"compare.py: {e}", file=sys.stderr)
        return 2
    print("mismatch: " + ", ".join(differed) if differed else "match")
    return 1 if differed else 0


if __name__ == "__main__":
    sys.exit(main())
