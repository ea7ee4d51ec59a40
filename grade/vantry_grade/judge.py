# SPDX-License-Identifier: Zlib
"""A run judged against the reference's run of the same test: how it ended, what it printed and
what it drew, each difference said in words a student can act on ("exit(2)", "crashed: null
pointer at main.cpp:12", "timed out after 10 s (was still waiting for a mouse press)").
"""

import dataclasses
import difflib
import os
import re
import signal

from . import pictures

DIFF_LINES = 200      # lines of a transcript's diff kept for the report
QUOTE = 70            # characters of a line quoted in a reason

# The crash report the library writes after "Error: the program was stopped by ...", and the
# lines under an Error line that say where in its own source a program failed.
STOPPED = re.compile(r"Error: the program was stopped by (SIG[A-Z]+)")
AT = re.compile(r"^  at ([^ :]+:\d+)( in .*)?$")
LOCATION = re.compile(rb"^  at [^ :]+:\d+( in .*)?\n?$")
CAUSES = [  # the report's cause line, in fewer words
    (re.compile(r"^null pointer dereference"), "null pointer"),
    (re.compile(r"^invalid pointer dereference"), "invalid pointer"),
    (re.compile(r"^integer division by zero"), "division by zero"),
    (re.compile(r"^stack overflow"), "stack overflow (a recursion that never ends?)"),
    (re.compile(r"^abort\(\) was called"), "abort()"),
    (re.compile(r"^the program reached code the compiler knew was wrong"), "undefined behaviour"),
]
MEMORY = re.compile(r"std::bad_alloc|not enough memory|out of memory")
# What a program that ran out of time was doing, by the library's calls on its stack.
DOING = [
    (re.compile(r"^(WaitForMouseDown|MouseButtonIsDown)\("), "waiting for a mouse press"),
    (re.compile(r"^WaitForMouseUp\("), "waiting for the mouse button to come up"),
    (re.compile(r"^(GetMouseX|GetMouseY)\("), "reading the mouse"),
    (re.compile(r"^(std::)?(basic_istream|getline|operator>>)|std::istream|__libc_read|_IO_"), "waiting for input"),
]


@dataclasses.dataclass
class Run:
    """What a run left: its exit status and outcome, its transcript and pictures."""
    folder: str
    status: int
    timed_out: bool = False
    transcript: bytes = b""
    frames: list = dataclasses.field(default_factory=list)   # paths, in order
    final: str | None = None
    stack: str | None = None
    folder_over: bool = False   # it wrote more than its folder may hold


@dataclasses.dataclass
class Verdict:
    status: str                 # passed, failed, timed-out, crashed
    reasons: list
    transcript_diff: list = dataclasses.field(default_factory=list)
    picture: dict | None = None   # the first picture that differs: reference, run, difference


def signal_name(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"signal {number}"


def without_locations(text):
    return b"".join(line for line in text.splitlines(keepends=True) if not LOCATION.match(line))


def _lines(transcript):
    return transcript.decode("utf-8", "replace").splitlines()


def _quote(line):
    return '"' + (line if len(line) <= QUOTE else line[:QUOTE] + "...") + '"'


def ending(run, test, events_name):
    """How the run ended, in words: exit(n), a crash with its place, an error line."""
    lines = _lines(run.transcript)
    status = run.status
    for i, line in enumerate(lines):
        match = STOPPED.search(line)
        if match and status >= 128:
            cause = None
            place = None
            for below in lines[i + 1:i + 4]:
                at = AT.match(below)
                if at:
                    place = place or at[1]
                elif below.startswith("  ") and cause is None:
                    cause = below.strip()
            words = match[1]
            if cause:
                words = cause
                for pattern, short in CAUSES:
                    if pattern.match(cause):
                        words = short
                        break
            return f"crashed: {words}" + (f" at {place}" if place else "")
    if status >= 128 and status - 128 == signal.SIGXFSZ:
        return f"output over the {test.output_limit.text} limit"
    if status >= 128:
        return f"killed by {signal_name(status - 128)}"
    for i, line in enumerate(lines):
        if "Error: " in line:
            message = line[line.index("Error: ") + len("Error: "):].replace("/grading/events.txt", events_name)
            if MEMORY.search(message):
                return f"ran out of memory (the limit is {test.memory_limit.text})"
            at = AT.match(lines[i + 1]) if i + 1 < len(lines) else None
            return f"exit({status}) after an error: {message}" + (f" at {at[1]}" if at else "")
    return f"exit({status})"


def doing(stack):
    """What the program's thread was doing by its stack (eu-stack's text), or None."""
    if not stack:
        return None
    frames = []
    for line in stack.splitlines():
        match = re.match(r"^#\d+\s+0x[0-9a-f]+\s+(.*)$", line)
        if match:
            frames.append([match[1].strip(), None])
        elif frames and line.startswith("    "):
            frames[-1][1] = line.strip()
    for function, where in frames:
        for pattern, words in DOING:
            if pattern.search(function):
                return words
        if where and where.startswith("/grading/source/"):
            place = re.sub(r":\d+$", "", where[len("/grading/source/"):])
            name = function.split("(")[0]
            return f"running, at {place} in {name}"
    return None


def compare_transcripts(want, got, test):
    """The reasons the transcripts differ (none or one), and their diff."""
    if test.transcript == "ignore":
        return [], []
    if not test.locations:
        want, got = without_locations(want), without_locations(got)
    a, b = _lines(want), _lines(got)
    if test.transcript == "trailing-whitespace":
        a, b = [x.rstrip() for x in a], [x.rstrip() for x in b]
        while a and not a[-1]:
            a.pop()
        while b and not b[-1]:
            b.pop()
        same = a == b
    else:
        same = want == got
    if same:
        return [], []
    diff = list(difflib.unified_diff(a, b, "reference", "submission", lineterm=""))[:DIFF_LINES]
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return [f"output differs at line {i + 1}: expected {_quote(x)}, got {_quote(y)}"], diff
    if not b:
        return [f"printed nothing; the reference printed {_quote(a[0])} first"], diff
    if len(b) < len(a):
        return [f"output ends after line {len(b)}; the reference goes on with {_quote(a[len(b)])}"], diff
    if len(b) > len(a):
        return [f"output goes on after the reference's last line (line {len(a)}) with {_quote(b[len(a)])}"], diff
    return ["output differs in its line endings or its last newline"], diff


def compare_pictures(reference, run, test, difference_path):
    """The reason the pictures differ (none or one), and the pictures for the report."""
    options = test.pictures
    if not options.compare:
        return [], None
    pairs = []
    if options.frames == "all":
        if len(reference.frames) != len(run.frames):
            return ([f"drew {len(run.frames)} frames, the reference {len(reference.frames)}"],
                    _shown(reference, run, None))
        count = len(run.frames)
        pairs = [(f"frame {i + 1} of {count}", a, b) for i, (a, b) in enumerate(zip(reference.frames, run.frames))]
    if (reference.final is None) != (run.final is None):
        words = "drew nothing, the reference drew a picture" if run.final is None else \
            "drew a picture, the reference nothing"
        return [words], _shown(reference, run, None)
    if run.final:
        pairs.append(("the last picture", reference.final, run.final))
    for what, a_path, b_path in pairs:
        result = _compare_pair(a_path, b_path, options)
        if result is None:
            continue
        if isinstance(result, str):
            return [f"{what} cannot be read: {result}"], None
        a, b, count, mask = result
        shown = {"what": what, "reference": a_path, "submission": b_path, "difference": difference_path}
        pictures.difference(a, b, mask, difference_path)
        if a.shape != b.shape:
            return [f"{what} is {b.shape[1]}x{b.shape[0]} pixels, the reference's {a.shape[1]}x{a.shape[0]}"], shown
        allowed = f"; {options.pixels} allowed" if options.pixels else ""
        return ([f"{what} differs: {count} pixels off by more than {options.shift} pixels "
                 f"and {options.color} colour levels{allowed}"], shown)
    return [], None


def _compare_pair(a_path, b_path, options):
    """None when the pictures match; the error's text when one cannot be read; else both
    pictures, and the count and mask of the pixels off."""
    if _same_file(a_path, b_path):
        return None
    try:
        a, b = pictures.load(a_path), pictures.load(b_path)
    except pictures.PictureError as e:
        return str(e)
    if a.shape != b.shape:
        return a, b, None, None
    count, mask = pictures.compare(a, b, options.shift, options.color)
    return (a, b, count, mask) if count > options.pixels else None


def _shown(reference, run, difference):
    if reference.final or run.final:
        return {"what": "the last picture", "reference": reference.final, "submission": run.final,
                "difference": difference}
    return None


def _same_file(a, b):
    try:
        if os.path.getsize(a) != os.path.getsize(b):
            return False
        with open(a, "rb") as f, open(b, "rb") as g:
            return f.read() == g.read()
    except OSError:
        return False


def judge(reference, run, test, difference_path):
    """The verdict on run, against the reference's run of the same test."""
    events_name = os.path.basename(test.events) if test.events else "the event script"
    if run.timed_out:
        what = doing(run.stack)
        reason = f"timed out after {test.time_limit:g} s" + (f" (was still {what})" if what else "")
        return Verdict("timed-out", [reason])
    if run.folder_over:
        return Verdict("failed", [f"wrote more than {test.folder_limit.text} to its folder"])
    over = len(run.transcript) >= test.output_limit.bytes
    if over or (run.status >= 128 and run.status - 128 == signal.SIGXFSZ):
        return Verdict("failed", [f"output over the {test.output_limit.text} limit"])
    reasons = []
    status = "failed"
    if run.status != reference.status:
        said = ending(run, test, events_name)
        if reference.status != 0:
            said += f", the reference {ending(reference, test, events_name)}"
        reasons.append(said)
        if run.status >= 128 and said.startswith("crashed"):
            status = "crashed"
        if status == "crashed" or said.startswith("ran out of memory"):
            return Verdict(status, reasons)
    more, diff = compare_transcripts(reference.transcript, run.transcript, test)
    reasons += more
    more, shown = compare_pictures(reference, run, test, difference_path)
    reasons += more
    if not reasons:
        return Verdict("passed", [])
    return Verdict(status, reasons, diff, shown)
