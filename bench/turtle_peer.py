#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""The shapes of graphics_drawing drawn with Python's turtle module, as a beginner would without
Vantry: short lines, radius-20 circles and small filled triangles, the tracer off. Needs Tk and
an X display (compare_turtle.sh provides both). Prints one line per shape: NAME ITEMS_PER_SECOND.

usage: turtle_peer.py [COUNT] [RUNS]   (COUNT shapes a run, 4000 unless given; median of RUNS, 5)
"""
import statistics
import sys
import time
import turtle

WIDTH, HEIGHT = 504, 288  # The Vantry buffer's size in pixels.
SPOTS = 64


def spot(i, h0, hspan, v0, vspan):
    """The i-th position on graphics_drawing's wandering path, from screen pixels (top left,
    y down) to turtle coordinates (centre, y up)."""
    i %= SPOTS
    h, v = h0 + (i * 37) % hspan, v0 + (i * 23) % vspan
    return h - WIDTH / 2, HEIGHT / 2 - v


def line(t, i):
    x, y = spot(i, 20, 440, 20, 240)
    t.penup()
    t.goto(x, y)
    t.pendown()
    t.goto(x + 7, y - 5)


def circle(t, i):
    # With heading 0 the centre is 20 above the turtle: the circle stays on the same spots.
    x, y = spot(i, 30, 400, 30, 200)
    t.penup()
    t.goto(x, y - 20)
    t.pendown()
    t.circle(20)


def triangle(t, i):
    # The pen stays up: the fill alone, like a filled region with no outline.
    x, y = spot(i, 20, 440, 20, 240)
    t.penup()
    t.goto(x, y)
    t.begin_fill()
    t.goto(x + 16, y)
    t.goto(x + 8, y - 14)
    t.goto(x, y)
    t.end_fill()


def rate(t, draw, count):
    """Shapes a second: count shapes, then the one update that shows them, on a cleared screen."""
    t.clear()
    turtle.update()
    start = time.perf_counter()
    for i in range(count):
        draw(t, i)
    turtle.update()
    return count / (time.perf_counter() - start)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 4000
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    turtle.setup(WIDTH, HEIGHT)
    turtle.tracer(0, 0)
    t = turtle.Turtle()
    t.hideturtle()
    t.fillcolor("gray50")
    for name, draw in (("lines", line), ("circles", circle), ("triangles", triangle)):
        print(name, round(statistics.median(rate(t, draw, count) for _ in range(runs))), flush=True)
    turtle.bye()


if __name__ == "__main__":
    main()
