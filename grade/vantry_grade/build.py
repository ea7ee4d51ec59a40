# SPDX-License-Identifier: Zlib
"""Submissions, found and built. A submission is a folder: a CMake project (a CMakeLists.txt at
its top, which finds Vantry with find_package) or loose .cpp files, compiled together as
`vantry run` compiles one, with the folder on the include path. Either is built against the
installed Vantry in a sandbox of its own, its source read-only, so that a CMakeLists.txt that
runs commands runs them sealed too.

Builds are kept in a cache (by default ~/.cache/vantry/grade-builds, under $XDG_CACHE_HOME when
it is set), each under a key made of every file of the submission (its path and its bytes), the
version of Vantry, its installed library and flags, the compiler's and CMake's versions and the
program's name: a submission graded again unchanged, on the same system, is not built again.
Only builds that made a program are kept (one that failed may have failed for want of time or
room, and is made again).
"""

import dataclasses
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time

from . import sandbox

SOURCE = sandbox.INSIDE + "/source"
BUILD = sandbox.INSIDE + "/run"
ERROR = re.compile(r"(^|: )(fatal )?error: |^CMake Error|undefined reference to|^collect2: ")


@dataclasses.dataclass
class Submission:
    name: str
    folder: str

    @property
    def kind(self):
        return "cmake" if os.path.isfile(os.path.join(self.folder, "CMakeLists.txt")) else "sources"


@dataclasses.dataclass
class Built:
    program: str | None       # the built program, None when it did not build
    reasons: list
    wall: float
    cached: bool = False      # taken from the cache of builds, not built again


def has_sources(folder):
    try:
        names = os.listdir(folder)
    except OSError:
        return False
    return "CMakeLists.txt" in names or any(n.endswith(".cpp") for n in names)


def submission_folder(folder):
    """A submission's folder, or the one folder inside it that holds its sources (as an
    archive unpacked into a folder of its own leaves it)."""
    if has_sources(folder):
        return folder
    inner = [e.path for e in os.scandir(folder) if e.is_dir(follow_symlinks=False)
             and not e.name.startswith((".", "__"))]
    if len(inner) == 1 and has_sources(inner[0]):
        return inner[0]
    return folder


def find(path):
    """The submissions at path: the folder itself when it holds sources, else each folder in
    it, by name."""
    path = os.path.abspath(path)
    if has_sources(path):
        return [Submission(os.path.basename(path), path)]
    found = []
    for entry in sorted(os.scandir(path), key=lambda e: e.name):
        if entry.is_dir(follow_symlinks=False) and not entry.name.startswith("."):
            found.append(Submission(entry.name, submission_folder(entry.path)))
    return found


def default_cache():
    return os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "vantry", "grade-builds")


class Builder:
    def __init__(self, box, prefix, program_name, time_limit, cache=None, version=""):
        """cache: the folder of kept builds, or None to build every time."""
        self.box = box
        self.prefix = prefix
        self.program_name = program_name
        self.time_limit = time_limit
        self.cache = cache
        self.version = version
        self._identity = None
        libdir = _libdir(prefix)
        self.libdir = libdir
        env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(libdir, "pkgconfig"))
        try:
            flags = subprocess.run(["pkg-config", "--cflags", "--libs", "vantry"], env=env,
                                   capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError) as e:
            raise sandbox.SealError(f"pkg-config cannot find Vantry under {libdir}: {e}") from None
        self.flags = shlex.split(flags)
        self.compile = os.path.join(prefix, "libexec", "vantry", "vantry-compile")
        self.env = {"PKG_CONFIG_PATH": os.path.join(libdir, "pkgconfig"), "CMAKE_PREFIX_PATH": prefix}

    def build(self, submission, folder, log):
        """Builds the submission into folder (made afresh), its compiler's output into log; or
        takes its build from the cache."""
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        start = time.monotonic()
        key = self.key(submission) if self.cache else None
        if key:
            kept = self._take(key, folder, log, start)
            if kept:
                return kept
        built, _ = self._build(submission, folder, log, start)
        if key and built.program:
            self._keep(key, built, log)
        return built

    # -- the cache -------------------------------------------------------------------------

    def identity(self):
        """What every build here shares: Vantry's version, library and flags, the tools."""
        if self._identity is None:
            digest = hashlib.sha256()
            digest.update(json.dumps([self.version, self.flags, self.program_name]).encode())
            for command in (["g++", "--version"], ["g++", "-dumpmachine"], ["cmake", "--version"]):
                try:
                    digest.update(subprocess.run(command, capture_output=True).stdout)
                except OSError:
                    digest.update(b"none")
            names = sorted(n for n in os.listdir(self.libdir) if n.startswith("libvantry"))
            for path in [os.path.join(self.libdir, n) for n in names] + [self.compile]:
                try:
                    with open(path, "rb") as f:
                        digest.update(path.encode() + b"\0" + hashlib.sha256(f.read()).digest())
                except OSError:
                    pass
            self._identity = digest.hexdigest()
        return self._identity

    def key(self, submission):
        digest = hashlib.sha256(self.identity().encode())
        digest.update(submission.kind.encode())
        for top, dirs, files in os.walk(submission.folder):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(top, name)
                digest.update(b"\0" + os.path.relpath(path, submission.folder).encode() + b"\0")
                if os.path.islink(path):
                    digest.update(b"link " + os.readlink(path).encode())
                    continue
                try:
                    with open(path, "rb") as f:
                        digest.update(hashlib.sha256(f.read()).digest())
                except OSError:
                    digest.update(b"unreadable")
        return digest.hexdigest()[:32]

    def _take(self, key, folder, log, start):
        entry = os.path.join(self.cache, key)
        try:
            with open(os.path.join(entry, "built.json")) as f:
                kept = json.load(f)
            shutil.copyfile(os.path.join(entry, "build.log"), log)
            program = None
            if kept["program"]:
                program = os.path.join(folder, kept["program"])
                shutil.copy2(os.path.join(entry, kept["program"]), program)
        except (OSError, ValueError, KeyError, TypeError):
            return None
        return Built(program, list(kept["reasons"]), time.monotonic() - start, cached=True)

    def _keep(self, key, built, log):
        """The build into the cache: made beside its place, then renamed there, so that a
        grading at the same time sees it whole or not at all."""
        try:
            os.makedirs(self.cache, exist_ok=True)
            making = tempfile.mkdtemp(prefix=".making-", dir=self.cache)
            name = os.path.basename(built.program) if built.program else None
            if name:
                shutil.copy2(built.program, os.path.join(making, name))
            shutil.copyfile(log, os.path.join(making, "build.log"))
            with open(os.path.join(making, "built.json"), "w") as f:
                json.dump({"program": name, "reasons": built.reasons}, f)
            try:
                os.rename(making, os.path.join(self.cache, key))
            except OSError:  # kept already, by another grading
                shutil.rmtree(making, ignore_errors=True)
        except OSError:
            pass  # a cache that cannot be written: the next grading builds again

    # -- a build -----------------------------------------------------------------------------

    def _build(self, submission, folder, log, start):
        """The build itself, and whether it ran out of time."""
        limits = sandbox.Limits(self.time_limit, 4 << 30, 1 << 30, 512)
        if submission.kind == "cmake":
            script = (f"cmake -S {SOURCE} -B {BUILD}/cmake -DCMAKE_BUILD_TYPE= && "
                      f"cmake --build {BUILD}/cmake")
            argv = ["/bin/sh", "-c", script]
        else:
            sources = sorted(n for n in os.listdir(submission.folder)
                             if n.endswith(".cpp") and os.path.isfile(os.path.join(submission.folder, n)))
            launch = [self.compile] if os.access(self.compile, os.X_OK) else []
            argv = [*launch, "g++", "-O2", "-g", "-Wall", "-Wextra", "-I", SOURCE,
                    *[f"{SOURCE}/{n}" for n in sources], "-o", f"{BUILD}/program", *self.flags]
        outcome = self.box.run(folder, argv, binds=[(submission.folder, SOURCE, False)],
                               env=self.env, stdout=log, limits=limits)
        wall = time.monotonic() - start
        if outcome.timed_out:
            return Built(None, [f"did not build within {_seconds(self.time_limit)}"], wall), True
        if outcome.status != 0:
            return Built(None, [f"did not build: {first_error(log)}"], wall), False
        if submission.kind != "cmake":
            return Built(os.path.join(folder, "program"), [], wall), False
        programs = _programs(os.path.join(folder, "cmake"))
        if self.program_name:
            named = [p for p in programs if os.path.basename(p) == self.program_name]
            if len(named) == 1:
                return Built(named[0], [], wall), False
            return Built(None, [f"built no program named {self.program_name}"], wall), False
        if len(programs) == 1:
            return Built(programs[0], [], wall), False
        if not programs:
            return Built(None, ["built no program (does its CMakeLists.txt call vantry_add_program?)"], wall), False
        names = ", ".join(sorted(os.path.basename(p) for p in programs))
        return Built(None, [f"built several programs ({names}): the assignment's program = names the one to grade"], wall), False


def first_error(log):
    """The first error line of a build's log, its sandbox paths made the submission's own."""
    try:
        with open(log, errors="replace") as f:
            lines = f.read().splitlines()
    except OSError:
        lines = []
    for line in lines:
        if ERROR.search(line):
            return line.replace(SOURCE + "/", "").strip()[:300]
    tail = [line for line in lines if line.strip()]
    return tail[-1].replace(SOURCE + "/", "").strip()[:300] if tail else "no output"


def _programs(folder):
    found = []
    for top, dirs, files in os.walk(folder):
        dirs[:] = [d for d in dirs if d != "CMakeFiles"]
        for name in files:
            path = os.path.join(top, name)
            if os.path.isfile(path) and not os.path.islink(path) and os.access(path, os.X_OK):
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        found.append(path)
    return found


def _libdir(prefix):
    for candidate in _multiarch_libdirs(prefix):
        if os.path.isfile(os.path.join(candidate, "pkgconfig", "vantry.pc")):
            return candidate
    return os.path.join(prefix, "lib")


def _multiarch_libdirs(prefix):
    try:
        arch = subprocess.run(["gcc", "-dumpmachine"], capture_output=True, text=True).stdout.strip()
    except OSError:
        arch = ""
    return [os.path.join(prefix, "lib", arch), os.path.join(prefix, "lib"), os.path.join(prefix, "lib64")]


def _seconds(value):
    return f"{value:g} s"
