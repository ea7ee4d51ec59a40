# SPDX-License-Identifier: Zlib
"""An assignment file: the reference solution (or its recorded runs) and the tests, read from
TOML and checked whole before anything runs, so that a mistake in it is one message naming the
key, not a run that grades a class wrongly. Paths in it are taken from the file's own folder.
"""

import dataclasses
import hashlib
import os
import re
import tomllib


class AssignmentError(Exception):
    """A mistake in the assignment file: the whole message, ready to print."""


SIZE = re.compile(r"^\s*(\d+(?:\.\d+)?)\s*(B|kB|KB|MB|GB|KiB|MiB|GiB)?\s*$")
UNITS = {None: 1, "B": 1, "kB": 1000, "KB": 1000, "MB": 1000**2, "GB": 1000**3,
         "KiB": 1024, "MiB": 1024**2, "GiB": 1024**3}
SCREEN = re.compile(r"^[1-9]\d{0,4}x[1-9]\d{0,4}(@[1-9]\d{0,3})?$")
TRANSCRIPT_MODES = ("exact", "trailing-whitespace", "ignore")
FRAMES_MODES = ("all", "final")


@dataclasses.dataclass(frozen=True)
class Size:
    """A number of bytes and the words it was written in, for messages."""
    bytes: int
    text: str


@dataclasses.dataclass(frozen=True)
class Pictures:
    """How a run's pictures are compared with the reference's: each pixel may be `shift` pixels
    from where the reference has it and `color` levels (0-255, in each channel) from its colour;
    `pixels` pixels of each picture may be off even so. `frames`: every frame, or only the last
    picture."""
    compare: bool = True
    shift: int = 0
    color: int = 0
    pixels: int = 0
    frames: str = "all"


@dataclasses.dataclass(frozen=True)
class Test:
    name: str
    folder: str          # the test's folder name in the results
    points: float
    input: str | None    # a file, or None for no input
    input_text: str | None
    events: str | None
    screen: str | None
    seed: int            # VANTRY_SEED: the same random numbers for the reference and every submission
    time_limit: float
    memory_limit: Size
    output_limit: Size
    folder_limit: Size   # what the run's folder may hold in all: its pictures and any file it writes
    processes: int
    status: int          # how the reference must end
    transcript: str
    locations: bool
    pictures: Pictures


@dataclasses.dataclass(frozen=True)
class Assignment:
    path: str
    title: str
    reference: str | None   # the reference solution's folder
    recorded: str | None    # or the folder of its recorded runs
    program: str | None     # the program's name in a CMake submission, when it builds several
    build_time_limit: float
    tests: tuple[Test, ...]
    digest: str             # of the file and of every file it names, to tell assignments apart

    @property
    def max_points(self):
        return sum(t.points for t in self.tests)


TOP_KEYS = {"title", "reference", "recorded", "program", "build-time-limit", "test"}
TEST_KEYS = {"name", "points", "input", "input-text", "events", "status"}
SHARED_KEYS = {"time-limit", "memory-limit", "output-limit", "folder-limit", "processes", "screen", "seed", "transcript",
               "locations", "pictures"}
PICTURE_KEYS = {"shift", "color", "pixels", "frames"}
DEFAULTS = {"time-limit": 10, "memory-limit": "512 MB", "output-limit": "10 MB", "folder-limit": "64 MB", "processes": 64,
            "screen": None, "seed": 1, "transcript": "exact", "locations": False, "pictures": {}}


def load(path):
    """The assignment in the file at path; AssignmentError when it cannot be used."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        raise AssignmentError(f"{path}: {e.strerror}") from None
    try:
        table = tomllib.loads(data.decode("utf-8"))
    except (tomllib.TOMLDecodeError, UnicodeDecodeError) as e:
        raise AssignmentError(f"{path}: not a TOML file: {e}") from None
    return Reader(path, table, data).assignment()


class Reader:
    def __init__(self, path, table, data):
        self.path = path
        self.folder = os.path.dirname(os.path.abspath(path))
        self.table = table
        self.digest = hashlib.sha256(data)

    def fail(self, where, message):
        raise AssignmentError(f"{self.path}: {where}: {message}")

    def unknown(self, table, known, where):
        for key in table:
            if key not in known:
                self.fail(where + key, f"unknown key (known: {', '.join(sorted(known))})")

    def file(self, value, where, folder=False):
        if not isinstance(value, str) or not value:
            self.fail(where, "expected a file name in quotes")
        full = os.path.normpath(os.path.join(self.folder, value))
        if folder and not os.path.isdir(full):
            self.fail(where, f"no such folder: {full}")
        if not folder:
            if not os.path.isfile(full):
                self.fail(where, f"no such file: {full}")
            with open(full, "rb") as f:
                self.digest.update(hashlib.sha256(f.read()).digest())
        return full

    def number(self, value, where, kind=float, low=0, allow_low=True):
        if isinstance(value, bool) or not isinstance(value, (int, float)) or (kind is int and not isinstance(value, int)):
            self.fail(where, "expected " + ("a whole number" if kind is int else "a number"))
        if value < low or (value == low and not allow_low):
            self.fail(where, f"must be {'at least' if allow_low else 'more than'} {low}")
        return kind(value)

    def size(self, value, where):
        if isinstance(value, int) and not isinstance(value, bool) and value > 0:
            return Size(value, f"{value} bytes")
        match = SIZE.match(value) if isinstance(value, str) else None
        if not match or float(match[1]) <= 0:
            self.fail(where, 'expected a size such as "10 MB" or "512 MiB"')
        amount = float(match[1])
        return Size(int(amount * UNITS[match[2]]), f"{match[1]} {match[2] or 'bytes'}")

    def choice(self, value, where, choices):
        if value not in choices:
            self.fail(where, f"expected one of {', '.join(choices)}")
        return value

    def pictures(self, value, where):
        if value == "ignore":
            return Pictures(compare=False)
        if value == "exact":
            return Pictures()
        if not isinstance(value, dict):
            self.fail(where, 'expected "exact", "ignore" or a table of shift, color, pixels and frames')
        self.unknown(value, PICTURE_KEYS, where + ".")
        return Pictures(
            shift=self.number(value.get("shift", 0), where + ".shift", int),
            color=self.number(value.get("color", 0), where + ".color", int),
            pixels=self.number(value.get("pixels", 0), where + ".pixels", int),
            frames=self.choice(value.get("frames", "all"), where + ".frames", FRAMES_MODES))

    def assignment(self):
        t = self.table
        self.unknown(t, TOP_KEYS | SHARED_KEYS, "")
        if ("reference" in t) == ("recorded" in t):
            self.fail("reference", "give either reference (the solution's folder) or recorded "
                      "(its recorded runs), not both or neither")
        reference = self.file(t["reference"], "reference", folder=True) if "reference" in t else None
        recorded = self.file(t["recorded"], "recorded", folder=True) if "recorded" in t else None
        program = t.get("program")
        if program is not None and (not isinstance(program, str) or not re.fullmatch(r"[A-Za-z0-9._+-]+", program)):
            self.fail("program", "expected a program's file name in quotes")
        title = t.get("title", os.path.splitext(os.path.basename(self.path))[0])
        if not isinstance(title, str):
            self.fail("title", "expected text in quotes")
        shared = {key: t.get(key, default) for key, default in DEFAULTS.items()}
        tests = t.get("test")
        if not isinstance(tests, list) or not tests or not all(isinstance(x, dict) for x in tests):
            self.fail("test", "no tests: add at least one [[test]] table")
        read = [self.test(i, x, shared) for i, x in enumerate(tests)]
        names = [x.name for x in read]
        folders = [x.folder for x in read]
        for i, name in enumerate(names):
            if name in names[:i] or folders[i] in folders[:i]:
                self.fail(f"test {i + 1}", f"a second test named {name!r}")
        if recorded:
            self.digest.update(recorded.encode())
        return Assignment(
            path=os.path.abspath(self.path), title=title, reference=reference, recorded=recorded,
            program=program,
            build_time_limit=self.number(t.get("build-time-limit", 300), "build-time-limit", allow_low=False),
            tests=tuple(read), digest=self.digest.hexdigest()[:16])

    def test(self, index, x, shared):
        where = f"test {index + 1} ({x['name']})" if isinstance(x.get("name"), str) else f"test {index + 1}"
        self.unknown(x, TEST_KEYS | SHARED_KEYS, where + ": ")
        get = lambda key: x.get(key, shared[key])  # noqa: E731
        name = x.get("name", f"test {index + 1}")
        if not isinstance(name, str) or not name.strip():
            self.fail(where + ": name", "expected text in quotes")
        if "input" in x and "input-text" in x:
            self.fail(where + ": input", "give input (a file) or input-text, not both")
        text = x.get("input-text")
        if text is not None and not isinstance(text, str):
            self.fail(where + ": input-text", "expected text in quotes")
        screen = get("screen")
        if screen is not None and (not isinstance(screen, str) or not SCREEN.match(screen)):
            self.fail(where + ": screen", 'expected WIDTHxHEIGHT or WIDTHxHEIGHT@DPI, as "1024x768@96"')
        seed = get("seed")
        if isinstance(seed, bool) or not isinstance(seed, int) or not -2**31 <= seed < 2**31:
            self.fail(where + ": seed", "expected a whole number that an int holds")
        status = x.get("status", 0)
        if isinstance(status, bool) or not isinstance(status, int) or not 0 <= status <= 255:
            self.fail(where + ": status", "expected an exit status, 0 to 255")
        locations = get("locations")
        if not isinstance(locations, bool):
            self.fail(where + ": locations", "expected true or false")
        folder = re.sub(r"[^A-Za-z0-9._-]+", "-", name.strip()).strip("-.") or f"test-{index + 1}"
        return Test(
            name=name, folder=folder,
            points=self.number(x.get("points", 1), where + ": points"),
            input=self.file(x["input"], where + ": input") if "input" in x else None,
            input_text=text,
            events=self.file(x["events"], where + ": events") if "events" in x else None,
            screen=screen,
            seed=seed,
            time_limit=self.number(get("time-limit"), where + ": time-limit", allow_low=False),
            memory_limit=self.size(get("memory-limit"), where + ": memory-limit"),
            output_limit=self.size(get("output-limit"), where + ": output-limit"),
            folder_limit=self.size(get("folder-limit"), where + ": folder-limit"),
            processes=self.number(get("processes"), where + ": processes", int, low=1),
            status=status,
            transcript=self.choice(get("transcript"), where + ": transcript", TRANSCRIPT_MODES),
            locations=locations,
            pictures=self.pictures(get("pictures"), where + ": pictures"))
