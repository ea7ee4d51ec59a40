# SPDX-License-Identifier: Zlib
"""vantry grade: builds students' Vantry programs, runs each sealed off from the others with the
input and clicks of an assignment's tests, compares what it printed, how it ended and what it
drew with a reference solution's run, and reports the points.

Python 3.11's standard library, numpy and Pillow; bubblewrap and util-linux run the programs.
"""
