# SPDX-License-Identifier: Zlib
"""Pictures compared as a grader means it: a pixel of one picture matches when the other has a
pixel of nearly its colour (each channel at most `color` levels off) at most `shift` pixels
away, in any direction; both pictures are checked that way, so that a line drawn one pixel off
passes at shift 1 and a missing line does not. Pillow reads the PNGs, numpy compares them, and
only around the pixels that differ at all.
"""

import numpy
from PIL import Image


class PictureError(Exception):
    """A picture that cannot be read."""


def load(path):
    """The picture's pixels as a height x width x 3 array of int16 (the alpha is dropped: the
    library writes opaque pictures)."""
    try:
        with Image.open(path) as image:
            image.load()
            return numpy.asarray(image.convert("RGB"), dtype=numpy.int16)
    except (OSError, ValueError, SyntaxError) as e:
        raise PictureError(f"{path}: {e}") from None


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
            ri, ci = r[inside], c[inside]
            near[inside] = numpy.abs(a[rows[inside], cols[inside]] - b[ri, ci]).max(axis=1) <= color
            matched |= near
    return ~matched


def compare(a, b, shift=0, color=0):
    """How many pixels of the two pictures (arrays of one size) have no match in the other, and
    a mask of them (over a's size), or (0, None) when all match."""
    differ = numpy.abs(a - b).max(axis=2) > color
    if not differ.any():
        return 0, None
    candidates = numpy.nonzero(differ)
    if shift == 0:
        return int(differ.sum()), differ
    off_a = _unmatched(a, b, shift, color, candidates)
    off_b = _unmatched(b, a, shift, color, candidates)
    mask = numpy.zeros(differ.shape, dtype=bool)
    rows, cols = candidates
    mask[rows[off_a | off_b], cols[off_a | off_b]] = True
    count = int(mask.sum())
    return count, (mask if count else None)


def difference(reference, run, mask, path):
    """A picture of what differs: the reference faded, the pixels off in red."""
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
    Image.fromarray(out, "RGB").save(path, compress_level=1)
