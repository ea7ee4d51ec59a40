#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""What the graphics library should give, computed in one place for the shell tests: where it
puts the graphics window and the console at a resolution, and what the pointer reads at a pixel
of the window. The probes print what they measured; the scripts compare it with these.

usage: expected.py placement DPI      the content's top, width and height at the default 7 x 4
                                      inches, and the console's top, in pixels from the top
       expected.py scaled SCALE       the pixels per inch, and the size in pixels, of a screen of
                                      1440 x 900 desktop units at SCALE pixels a unit (96 dpi a unit)
       expected.py pointer DPI H V    GetMouseX and GetMouseY (inches, y up from the bottom of the
                                      4 inch tall content) and the pixel (H, V) itself
"""
import math
import sys

# graphics/window.cpp: the content starts this far below the top of the screen, and the console
# this far below the content, in inches and pixels. The console's gap is 0.35 + 0.1 as a double
# sums it, which is not 0.45: Round rounds the two apart at some resolutions.
WINDOW_TOP_INCHES = 0.35
WINDOW_TOP_PIXELS = 20
CONSOLE_GAP_INCHES = WINDOW_TOP_INCHES + 0.1
WIDTH_INCHES, HEIGHT_INCHES = 7, 4  # InitGraphics's window, unless SetWindowSize changed it.


def library_round(value):
    """Round in graphics/state.h: halves go up."""
    return math.floor(value + 0.5)


def placement(dpi):
    height = HEIGHT_INCHES * dpi
    top = library_round(WINDOW_TOP_INCHES * dpi) + WINDOW_TOP_PIXELS
    console_top = library_round(CONSOLE_GAP_INCHES * dpi) + WINDOW_TOP_PIXELS + height
    return top, WIDTH_INCHES * dpi, height, console_top


def scaled(scale):
    return round(96 * scale), round(1440 * scale), round(900 * scale)


def pointer(dpi, h, v):
    return h / dpi, HEIGHT_INCHES - v / dpi, h, v


def main(args):
    commands = {"placement": (placement, [int]), "scaled": (scaled, [float]), "pointer": (pointer, [int, int, int])}
    if not args or args[0] not in commands or len(args) - 1 != len(commands[args[0]][1]):
        sys.exit(__doc__)
    function, types = commands[args[0]]
    print(*function(*(kind(arg) for kind, arg in zip(types, args[1:]))))


if __name__ == "__main__":
    main(sys.argv[1:])
