# SPDX-License-Identifier: Zlib
"""Sealed runs. Each build and each run of a program happens in a sandbox of bubblewrap's: new
mount, process, IPC, network and host-name namespaces, the system's /usr and /etc read-only, a
private /tmp that goes with it, and one folder of its own that it may write. Nothing else of the
machine is there: not the reference's runs, not the other submissions, not the results. When the
program ends, the kernel ends every process it started (the sandbox's first process goes, and
its namespace with it). The limits on memory, processes, file sizes and core files are set by
prlimit inside; as root the program also runs under a user of its own (setpriv), one per
parallel slot, so that the process limit counts its processes alone and it owns nothing outside.

Without root, bubblewrap needs user namespaces; a root whose / is not a mount point (a plain
chroot) needs one for bubblewrap's pivot_root, which MountedRoot makes. Where neither works, the
runs are not sealed unless the grader asks for that with --unsealed (limits only), and then
every record says so.
"""

import dataclasses
import fcntl
import json
import os
import pwd
import queue
import select
import shutil
import signal
import stat
import subprocess
import tempfile
import time


class SealError(Exception):
    """Runs cannot be sealed here: the message says why and what to do."""


@dataclasses.dataclass
class Limits:
    seconds: float
    memory: int      # bytes of address space
    output: int      # bytes in any one file, the transcript included
    processes: int
    folder: int | None = None  # bytes the run's folder may hold in all; None: no cap (builds)


@dataclasses.dataclass
class Outcome:
    status: int                # the exit status, 128 + the signal after a signal
    timed_out: bool
    wall: float                # seconds, from the sandbox's start to its end
    cpu: float                 # user and system seconds of every process of the run
    memory: int                # the largest resident set of any of its processes, bytes
    stack: str | None = None   # the program's stack when the time limit came (eu-stack's text)
    folder_over: bool = False  # it wrote more than its folder may hold


INSIDE = "/grading"           # where the sandbox's own folders appear
UID_BASE = 64000               # the users of the parallel slots, as root (Debian: 60000-64999 are dynamic)
UID_LAST = 64999
UID_LOCKS = "/run/lock/vantry-grade"  # one lock file a user: gradings at the same time never share one
TERM_GRACE = 2.0               # seconds between SIGTERM and SIGKILL at the time limit
FOLDER_SLACK = 1 << 20         # a capped folder's file system is this much larger than the cap, so
                               # that a run that goes past the cap is seen to, not just to fill it


def _mount_point_root():
    """Whether / is a mount point (it is not in a chroot made on a plain folder)."""
    try:
        with open("/proc/self/mountinfo") as f:
            return any(line.split()[4] == "/" for line in f)
    except OSError:
        return True


class Sandbox:
    def __init__(self, prefix, slots, sealed=True):
        self.prefix = prefix
        self.root = os.geteuid() == 0
        self.sealed = sealed
        self.bwrap = shutil.which("bwrap")
        self.eu_stack = shutil.which("eu-stack")
        self.supervise = os.path.join(prefix, "libexec", "vantry", "vantry-supervise")
        self.uids = queue.Queue()
        self.uid_locks = []  # held open, and the users with them, for as long as the sandbox lives
        if self.root:
            # A user no one else grades with: another grading on the machine at the same time
            # holds its own users' locks, and a process limit counts every process of a user.
            taken = {p.pw_uid for p in pwd.getpwall()}
            folder = UID_LOCKS if os.path.isdir(os.path.dirname(UID_LOCKS)) else os.path.join(
                tempfile.gettempdir(), "vantry-grade-users")
            os.makedirs(folder, mode=0o755, exist_ok=True)
            for uid in range(UID_BASE, UID_LAST + 1):
                if self.uids.qsize() == slots:
                    break
                if uid in taken:
                    continue
                fd = os.open(os.path.join(folder, f"{uid}.lock"), os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o600)
                try:
                    fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
                except BlockingIOError:
                    os.close(fd)
                    continue
                self.uid_locks.append(fd)
                self.uids.put(uid)
            if self.uids.qsize() < slots:
                raise SealError(f"runs cannot be sealed: no free user left for {slots} runs at once "
                                f"(users {UID_BASE}-{UID_LAST} are taken by other gradings)")
        else:
            for _ in range(slots):
                self.uids.put(os.getuid())
        # The system's top folders as they are: directories bound read-only, links (a merged
        # /usr's /bin -> usr/bin) made again.
        self.system = []
        for name in ("usr", "bin", "sbin", "lib", "lib32", "lib64", "libx32", "etc"):
            path = "/" + name
            if os.path.islink(path):
                self.system += ["--symlink", os.readlink(path), path]
            elif os.path.isdir(path):
                self.system += ["--ro-bind", path, path]
        for path in ("/var/cache/fontconfig", "/var/lib/dbus"):
            self.system += ["--ro-bind-try", path, path]
        # A Vantry installed elsewhere (cmake --install --prefix) is there at its own path.
        self.prefix_bind = []
        if not os.path.realpath(prefix).startswith("/usr/"):
            # Its folders on the way made as readable as the system's (bubblewrap's own are
            # for root alone).
            parent = os.path.dirname(prefix)
            ancestors = []
            while parent not in ("/", ""):
                ancestors.insert(0, parent)
                parent = os.path.dirname(parent)
            for folder in ancestors:
                self.prefix_bind += ["--perms", "0755", "--dir", folder]
            self.prefix_bind += ["--ro-bind", prefix, prefix]

    def release_users(self):
        """Lets other gradings have this one's users."""
        for fd in self.uid_locks:
            os.close(fd)
        self.uid_locks = []

    # -- checking once -----------------------------------------------------------------------

    def check(self):
        """SealError unless a sandbox starts here; a second check after MountedRoot is made."""
        if not self.sealed:
            return
        if not os.access(self.supervise, os.X_OK):
            raise SealError(f"{self.supervise} is missing: is Vantry installed whole?")
        if not self.bwrap:
            raise SealError("runs cannot be sealed: bwrap is not installed (Debian: bubblewrap)")
        with tempfile.TemporaryDirectory(prefix="vantry-grade-check.") as folder:
            os.chmod(folder, 0o777)
            command = self._command(folder, [], {}, Limits(10, 1 << 30, 1 << 20, 16),
                                    self.uids.queue[0], ["/bin/true"])
            done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if done.returncode != 0:
            said = done.stderr.strip().splitlines()
            reason = said[-1] if said else f"exit status {done.returncode}"
            if not self.root:
                advice = ("this machine does not let users make the namespaces a sandbox needs: "
                          "run vantry grade as root, or allow unprivileged user namespaces")
            else:
                advice = "root cannot make the namespaces a sandbox needs here"
            raise SealError(f"runs cannot be sealed: {reason}; {advice} (or grade trusted "
                            "programs with --unsealed: limits only, no sealing)")

    def needs_mounted_root(self):
        return self.sealed and self.root and not _mount_point_root()

    # -- one run -----------------------------------------------------------------------------

    def _command(self, folder, binds, env, limits, uid, argv, chdir=INSIDE + "/run", stats=None, keep_fd=None):
        # The supervisor stays as it started (root, as root), out of the program's reach; the
        # limits and the user are the program's.
        # A capped folder (keep_fd, sealed): a tmpfs of the cap's size is the run's folder, and
        # what the run left there is copied into the real one, open at keep_fd for the
        # supervisor alone, once it is over.
        capped = keep_fd is not None
        keep = ["--keep", INSIDE + "/run", str(keep_fd)] if capped else []
        supervise = [self.supervise] + (["--sealed"] if self.sealed else []) + keep + [str(stats)] if stats else []
        limit = ["prlimit", f"--as={limits.memory}", f"--nproc={limits.processes}",
                 f"--fsize={limits.output}", "--core=0", "--nofile=1024", "--"]
        drop = []
        if self.root:
            drop = ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups",
                    "--no-new-privs", "--"]
        if not self.sealed:
            return supervise + limit + drop + argv
        command = [self.bwrap, "--unshare-pid", "--unshare-ipc", "--unshare-net", "--unshare-uts",
                   "--unshare-cgroup-try", "--die-with-parent", "--new-session"]
        if not self.root:
            command += ["--unshare-user", "--disable-userns"]
        command += self.system
        command += ["--proc", "/proc", "--dev", "/dev",
                    "--perms", "1777", "--size", str(64 << 20), "--tmpfs", "/tmp",
                    *self.prefix_bind,
                    "--perms", "0755", "--dir", INSIDE]
        if capped:
            command += ["--perms", "0777", "--size", str(limits.folder + FOLDER_SLACK), "--tmpfs", INSIDE + "/run"]
        else:
            command += ["--bind", folder, INSIDE + "/run"]
        for source, target, writable in binds:
            command += ["--bind" if writable else "--ro-bind", source, target]
        command += ["--chdir", chdir, "--clearenv"]
        for key, value in env.items():
            command += ["--setenv", key, value]
        return command + ["--"] + supervise + limit + drop + argv

    def run(self, folder, argv, *, binds=(), env=None, stdin=None, stdout, limits, chdir=None,
            sample=False):
        """Runs argv in a sandbox whose writable folder is `folder` (seen inside as
        /grading/run); binds are (outside, inside, writable). Standard input from the file
        stdin (or none), standard output and error into the file stdout. sample: at the time
        limit, the program's stack is read before it is stopped."""
        uid = self.uids.get()
        try:
            return self._run(folder, argv, binds, env or {}, stdin, stdout, limits,
                             chdir or INSIDE + "/run", sample, uid)
        finally:
            self.uids.put(uid)

    def _run(self, folder, argv, binds, env, stdin, stdout, limits, chdir, sample, uid):
        base = {"PATH": "/usr/bin:/bin", "HOME": "/tmp", "XDG_RUNTIME_DIR": "/tmp",
                "LANG": "C.UTF-8", "TZ": "UTC"}
        base.update(env)
        if self.root:
            _own(folder, uid)
        stats_read, stats_write = os.pipe()
        keep_fd = None
        if not self.sealed:
            # Without a sandbox the paths are the real ones: what would be bound into the run's
            # folder is linked there, the rest named where it is.
            paths = {INSIDE + "/run": folder}
            for source, target, _ in binds:
                if target.startswith(INSIDE + "/run/"):
                    os.symlink(source, folder + target[len(INSIDE + "/run"):])
                else:
                    paths[target] = source

            def real(text):
                for inside in sorted(paths, key=len, reverse=True):
                    text = text.replace(inside, paths[inside])
                return text
            env = {**base, **{k: real(v) for k, v in env.items()}}
            command = self._command(folder, binds, env, limits, uid, [real(a) for a in argv], stats=stats_write)
            cwd = real(chdir)
        else:
            if limits.folder is not None:
                keep_fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
            command = self._command(folder, binds, base, limits, uid, argv, chdir, stats=stats_write, keep_fd=keep_fd)
            cwd = None
        info_read, info_write = os.pipe()
        if self.sealed:
            command[1:1] = ["--info-fd", str(info_write)]
        input_file = open(stdin, "rb") if stdin else subprocess.DEVNULL
        try:
            with open(stdout, "wb") as output:
                start = time.monotonic()
                process = subprocess.Popen(
                    command, stdin=input_file, stdout=output, stderr=output, cwd=cwd,
                    env=env if not self.sealed else {"PATH": os.environ.get("PATH", "/usr/bin:/bin")},
                    pass_fds=(info_write, stats_write) + ((keep_fd,) if keep_fd is not None else ()),
                    start_new_session=True)
        finally:
            os.close(info_write)
            os.close(stats_write)
            if keep_fd is not None:
                os.close(keep_fd)
            if stdin:
                input_file.close()
        try:
            stack = None
            timed_out = not _wait(process.pid, limits.seconds)
            if timed_out:
                program, inner = self._program_pid(process.pid, info_read)
                if sample and program and self.eu_stack:
                    stack = self._stack(program, inner)
                _signal(program or process.pid, signal.SIGTERM)
                if not _wait(process.pid, TERM_GRACE):
                    # The sandbox's first process dies with bwrap, and every other one with it;
                    # unsealed, the supervisor's group.
                    _signal(process.pid if self.sealed else -process.pid, signal.SIGKILL)
                    if program and not self.sealed:
                        _signal(-program, signal.SIGKILL)
            _, status, _ = os.wait4(process.pid, 0)
            process.returncode = 0  # waited for here; Popen must not wait again
            wall = time.monotonic() - start
            figures = _figures(stats_read)
        finally:
            os.close(info_read)
            os.close(stats_read)
        code = 128 + os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)
        if self.root:
            _own(folder, os.getuid())
        over = False
        if limits.folder is not None:
            # Sealed, the supervisor measured the folder's file system; unsealed, it is measured
            # here, afterwards (nothing stopped the run from writing more meanwhile).
            used = int(figures["folder"]) if "folder" in figures else _used(folder)
            over = used > limits.folder
        return Outcome(status=int(figures.get("status", code)), timed_out=timed_out, wall=wall,
                       cpu=float(figures.get("cpu", 0)), memory=int(figures.get("memory", 0)),
                       stack=stack, folder_over=over)

    def _program_pid(self, pid, info):
        """The program: the supervisor's child, the supervisor being the child of bubblewrap's
        first process in the namespace (prlimit and setpriv become the program)."""
        try:
            supervisor, inner = pid, None
            if self.sealed:
                ready, _, _ = select.select([info], [], [], 0.5)
                data = os.read(info, 65536) if ready else b""
                inner = json.loads(data.decode())["child-pid"]
                supervisor = _children(inner)[0]
            return _children(supervisor)[0], inner
        except (OSError, ValueError, KeyError, IndexError):
            return None, None

    def _stack(self, pid, inner):
        """The program's main thread's stack, read by eu-stack from inside the sandbox's
        namespaces, where the program's files have the paths its maps name."""
        command = [self.eu_stack, "-1", "-s", "-p", str(pid)]
        if inner:
            try:
                with open(f"/proc/{pid}/status") as f:
                    spaces = next(line for line in f if line.startswith("NSpid:")).split()
                # The program's own root: in a chroot the namespace's root is not the one
                # the sandbox pivoted to.
                command = ["nsenter", f"--target={pid}", "--mount", "--pid", "--root", "--wd",
                           *([] if self.root else ["--user", "--preserve-credentials"]),
                           "--", self.eu_stack, "-1", "-s", "-p", spaces[-1]]
            except (OSError, StopIteration):
                return None
        try:
            done = subprocess.run(command, capture_output=True, text=True, timeout=5, errors="replace")
            return done.stdout
        except (OSError, subprocess.TimeoutExpired):
            return None


def _children(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        return [int(x) for x in f.read().split()]


def _figures(fd):
    """The supervisor's figures: status, cpu and memory (none when it did not get to write them)."""
    data = b""
    while True:
        chunk = os.read(fd, 4096)
        if not chunk:
            break
        data += chunk
    figures = {}
    for line in data.decode(errors="replace").splitlines():
        key, _, value = line.partition(" ")
        figures[key] = value
    return figures


def _wait(pid, seconds):
    """Whether the process ended within seconds (it is left to be waited for)."""
    try:
        fd = os.pidfd_open(pid)
    except OSError:
        fd = None
    if fd is not None:
        try:
            poller = select.poll()
            poller.register(fd, select.POLLIN)
            return bool(poller.poll(max(0, seconds) * 1000))
        finally:
            os.close(fd)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.waitid(os.P_PID, pid, os.WEXITED | os.WNOHANG | os.WNOWAIT):
            return True
        time.sleep(0.005)
    return False


def _signal(pid, number):
    try:
        os.kill(pid, number)
    except (ProcessLookupError, PermissionError):
        pass


def _own(folder, uid):
    """The folder and everything in it owned by uid, links themselves, not what they name."""
    os.lchown(folder, uid, uid)
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            try:
                os.lchown(os.path.join(top, name), uid, uid)
            except FileNotFoundError:
                pass


def _used(folder):
    """The bytes the files under folder take on disk, links not followed, but for the
    transcript (which the output limit caps)."""
    total = 0
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            if top == folder and name == "transcript.txt":
                continue
            try:
                total += os.lstat(os.path.join(top, name)).st_blocks * 512
            except OSError:
                pass
    return total


def read_regular(path, limit):
    """The bytes of a regular file a sandbox left, or None: a link, a FIFO, a device or a
    folder is never followed or opened for reading as if it were the file."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    except OSError:
        return None
    try:
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode) or info.st_size > limit:
            return None
        with os.fdopen(fd, "rb", closefd=False) as f:
            return f.read(limit + 1)
    finally:
        os.close(fd)


class MountedRoot:
    """Root in a chroot on a plain folder: the grading goes on in a mount namespace whose root
    is a bind mount of that folder, which bubblewrap can pivot from. The mount lives in that
    namespace only and goes with it."""

    def __init__(self):
        self.point = tempfile.mkdtemp(prefix="vantry-grade-root.")

    def command(self, argv):
        script = ('mount --rbind / "$1" && mount --make-rprivate "$1" && '
                  'exec /usr/sbin/chroot "$1" /usr/bin/env --chdir="$2" VANTRY_GRADE_MOUNTED_ROOT=1 "${@:3}"')
        return ["unshare", "--mount", "--propagation", "unchanged", "--", "/bin/bash", "-c", script,
                "mounted-root", self.point, os.getcwd(), *argv]

    def remove(self):
        # Were mounts shared with this namespace, the bind would be here too.
        subprocess.run(["umount", "-R", "-l", self.point], capture_output=True)
        try:
            os.rmdir(self.point)
        except OSError:
            pass
