# SPDX-License-Identifier: Zlib
"""Pictures compared as a grader means it: a pixel of one picture matches when the other has a
pixel of nearly its colour (each channel at most `color` levels off) at most `shift` pixels
away, in any direction; both pictures are checked that way, so that a line drawn one pixel off
passes at shift 1 and a missing line does not. Pillow reads the PNGs, numpy compares them, and
only around the pixels that differ at all. The library's own PNGs (rows unfiltered) are read
with zlib alone, any other with Pillow.
"""

import io
import struct
import zlib

import numpy
from PIL import Image


class PictureError(Exception):
    """A picture that cannot be read."""


def _unfiltered(data):
    """The pixels of a PNG as the library writes them (8-bit RGB or RGBA, not interlaced, every
    row unfiltered), read with zlib alone; None for any other PNG, which Pillow reads."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    channels = {2: 3, 6: 4}.get(kind)
    if depth != 8 or not channels or interlace:
        return None
    at, parts = 8, []
    while at + 8 <= len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        if name == b"IDAT":
            parts.append(data[at + 8:at + 8 + length])
        elif name == b"IEND":
            break
        at += 12 + length
    try:
        raw = zlib.decompress(b"".join(parts))
    except zlib.error:
        return None
    stride = 1 + width * channels
    if len(raw) != height * stride:
        return None
    rows = numpy.frombuffer(raw, numpy.uint8).reshape(height, stride)
    if rows[:, 0].any():
        return None
    return rows[:, 1:].reshape(height, width, channels)[..., :3]


def load(path):
    """The picture's pixels as a height x width x 3 array of bytes, red, green and blue (the
    alpha is dropped: the library writes opaque pictures)."""
    try:
        with open(path, "rb") as f:
            data = f.read()
        pixels = _unfiltered(data)
        if pixels is not None:
            return pixels
        with Image.open(io.BytesIO(data)) as image:
            image.load()
            return numpy.asarray(image.convert("RGB"), dtype=numpy.uint8)
    except (OSError, ValueError, SyntaxError, struct.error) as e:
        raise PictureError(f"{path}: {e}") from None


def _off(a, b, color):
    """Whether pixels (rows of channels) are more than color levels apart in a channel."""
    return numpy.abs(a.astype(numpy.int16) - b).max(axis=-1) > color


def _unmatched(a, b, shift, color, candidates):
    """Of the pixels of a at the candidates' positions (rows, columns), those with no pixel of
    b within shift whose colour is within color."""
    rows, cols = candidates
    height, width = b.shape[:2]
    matched = numpy.zeros(rows.shape, dtype=bool)
    for dy in range(-shift, shift + 1):
        for dx in range(-shift, shift + 1):
            r, c = rows + dy, cols + dx
            inside = (r >= 0) & (r < height) & (c >= 0) & (c < width)
            near = numpy.zeros(rows.shape, dtype=bool)
            near[inside] = ~_off(a[rows[inside], cols[inside]], b[r[inside], c[inside]], color)
            matched |= near
    return ~matched


def compare(a, b, shift=0, color=0):
    """How many pixels of the two pictures (arrays of one size) have no match in the other, and
    a mask of them (over a's size), or (0, None) when all match. Only the rows that differ at
    all are looked at closely."""
    height = a.shape[0]
    lines = numpy.nonzero((a != b).reshape(height, -1).any(axis=1))[0]
    if not lines.size:
        return 0, None
    some_a, some_b = a[lines], b[lines]
    off = _off(some_a, some_b, color) if color else (some_a != some_b).any(axis=2)
    at, cols = numpy.nonzero(off)
    rows = lines[at]
    if rows.size and shift:
        off = _unmatched(a, b, shift, color, (rows, cols)) | _unmatched(b, a, shift, color, (rows, cols))
        rows, cols = rows[off], cols[off]
    if not rows.size:
        return 0, None
    mask = numpy.zeros(a.shape[:2], dtype=bool)
    mask[rows, cols] = True
    return int(rows.size), mask


def difference(reference, run, mask, path):
    """A picture of what differs: the reference faded, the pixels off in red."""
    reference = reference.astype(numpy.int16)
    run = run.astype(numpy.int16)
    if reference.shape != run.shape:
        height = max(reference.shape[0], run.shape[0])
        width = max(reference.shape[1], run.shape[1])
        out = numpy.full((height, width, 3), 255, dtype=numpy.uint8)
        out[:reference.shape[0], :reference.shape[1]] = 255 - (255 - reference) // 4
        out[:run.shape[0], :run.shape[1]] = numpy.minimum(out[:run.shape[0], :run.shape[1]], run)
    else:
        out = (255 - (255 - reference) // 4).astype(numpy.uint8)
        if mask is not None:
            out[mask] = (220, 0, 0)
    Image.fromarray(out).save(path, compress_level=1)
