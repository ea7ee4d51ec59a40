#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The grading kit's Slurm scripts (examples/grading/slurm/) on a cluster of one node made here:
# munged, slurmctld and slurmd from Debian's packages, with a key, a configuration, state and
# logs of their own in WORK-DIR and ports no other service has, so that nothing of the machine's
# own Slurm or munge is used. The sample assignment is graded through grade-class.sh, as an
# instructor starts it, in four parts (one more than the sample has submissions: a part with
# none), and the merged results must be the ones one `vantry grade` of the class gives here.
# Every daemon started is stopped at the end, whatever happened.
# usage: slurm_test.sh SOURCE-DIR BUILD-DIR WORK-DIR
set -euo pipefail
src=$1 bld=$2 work=$3
skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAIL [slurm]: $*"; exit 1; }
for tool in munged mungekey slurmctld slurmd sbatch scontrol sinfo; do
    command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin command -v "$tool" >/dev/null ||
        skip "$tool is not installed (Debian: slurm-wlm, munge)"
done
[ "$(id -u)" -eq 0 ] || skip "slurmd runs jobs as their users: the test runs as root"
rm -rf "$work"
mkdir -p "$work"
chmod 0700 "$work"  # munged wants its key's folder private
work=$(cd "$work" && pwd)
sample=$src/examples/grading/sample

prefix=$work/prefix
cmake --install "$bld" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
export PATH=$prefix/bin:/usr/sbin:/usr/bin:/sbin:/bin
export XDG_CACHE_HOME=$work/cache  # the kept builds of this test's gradings only

# The class graded here, at once: what the cluster's merged parts must equal. (Its builds are
# kept apart: the cluster's parts build their own, into one cache at the same time.)
XDG_CACHE_HOME=$work/local-cache vantry grade "$sample/assignment.toml" "$sample/submissions" -o "$work/local" --jobs 4 >"$work/local.log" 2>&1 ||
    fail "vantry grade here: $(cat "$work/local.log")"

# -- the cluster ---------------------------------------------------------------------------
cluster=$work/cluster
mkdir -p "$cluster/state" "$cluster/spool"
export SLURM_CONF=$cluster/slurm.conf
stop() {
    # The jobs first (their steps would outlive slurmd), then the daemons: scontrol shutdown ends
    # slurmctld and slurmd, munged is signalled, and whatever is left after 5 s is killed.
    if [ -n "$(squeue -h -o %A 2>/dev/null)" ]; then
        scancel --full --user=root >/dev/null 2>&1 || true
        for _ in $(seq 30); do [ -z "$(squeue -h -o %A 2>/dev/null)" ] && break; sleep 0.5; done
    fi
    timeout 10 scontrol shutdown >/dev/null 2>&1 || true
    local name pid
    for name in slurmd slurmctld munged; do
        pid=$(cat "$cluster/$name.pid" 2>/dev/null) || continue
        [ "$name" != munged ] || kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
}
trap stop EXIT
trap 'exit 1' INT TERM  # and so through stop
logs() { for log in "$cluster"/*.log; do echo "== $log"; tail -n 20 "$log"; done; }
# The daemons do not start on this system (as in a chroot without the kernel's help they
# need): a skip on a release this test was not made on, a failure on Debian 12.
cannot_start() {
    logs
    # shellcheck disable=SC1091
    [ "$(. /etc/os-release && echo "$VERSION_ID")" = 12 ] || skip "$*"
    fail "$*"
}

mungekey --create --keyfile="$cluster/munge.key" || fail "mungekey"
munged --force --key-file="$cluster/munge.key" --socket="$cluster/munge.socket" --pid-file="$cluster/munged.pid" \
    --log-file="$cluster/munged.log" --seed-file="$cluster/munged.seed" || cannot_start "munged did not start"

# Two ports nothing listens on: the kernel's choice, let go again just before the daemons
# take them.
read -r controller_port node_port < <(python3 -c '
import socket
taken = [socket.socket() for _ in range(2)]
for s in taken:
    s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in taken))')
host=$(hostname -s)
cpus=$(nproc)
[ "$cpus" -le 4 ] || cpus=4
cat >"$SLURM_CONF" <<CONF
ClusterName=vantry-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$controller_port
SlurmdPort=$node_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$cluster/munge.socket
CredType=cred/munge
StateSaveLocation=$cluster/state
SlurmdSpoolDir=$cluster/spool
SlurmctldPidFile=$cluster/slurmctld.pid
SlurmdPidFile=$cluster/slurmd.pid
SlurmctldLogFile=$cluster/slurmctld.log
SlurmdLogFile=$cluster/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
ReturnToService=2
NodeName=vantry-node NodeAddr=127.0.0.1 NodeHostname=$host CPUs=$cpus State=UNKNOWN
PartitionName=grading Nodes=vantry-node Default=YES MaxTime=INFINITE State=UP
CONF
slurmctld -i || cannot_start "slurmctld did not start"
slurmd -N vantry-node || cannot_start "slurmd did not start"
# The node up and idle: a few seconds, asked twice a second.
for _ in $(seq 60); do
    [ "$(sinfo -h -n vantry-node -o %t 2>/dev/null)" = idle ] && break
    sleep 0.5
done
[ "$(sinfo -h -n vantry-node -o %t 2>/dev/null)" = idle ] || cannot_start "the node is not idle: $(sinfo 2>&1)"

# -- the class, on the cluster, as grade-class.sh starts it ---------------------------------
slurm=$src/examples/grading/slurm
timeout 600 "$slurm/grade-class.sh" --parts 4 --cpus 1 --wait "$sample/assignment.toml" "$sample/submissions" \
    "$work/results" >"$work/submit.log" 2>&1 || {
    cat "$work/submit.log"; for log in "$work"/results/logs/*; do echo "== $log"; cat "$log"; done; logs
    fail "grade-class.sh --wait: exit status or time out"
}
grep -q "^grading: job array [0-9]*, 3 parts of 1 cores$" "$work/submit.log" ||
    fail "not a job array of 3 parts (one per submission): $(cat "$work/submit.log")"
for i in 0 1 2; do
    grep -q "^part $i of 3 " "$work/results/logs/part-$i.log" || fail "part $i: $(cat "$work/results/logs/part-$i.log")"
done
[ ! -e "$work/results/parts" ] || fail "the parts are left after the merge"
python3 - "$work/local/results.json" "$work/results/results.json" <<'PYTHON' || fail "the cluster's results differ from one grading's"
import json, sys
def key(path):
    data = json.load(open(path))
    return (data["part"], data["max_points"], [(s["name"], s["points"], s["build"]["status"]) for s in data["submissions"]],
            [(r["submission"], r["test"], r["status"], r["points"], r["reasons"]) for r in data["records"]])
here, cluster = key(sys.argv[1]), key(sys.argv[2])
assert here == cluster, (here, cluster)
assert len(here[2]) == 3 and len(here[3]) == 6, here
PYTHON
for name in correct crash wrong-drawing; do
    [ -f "$work/results/gradescope/$name/results.json" ] || fail "no Gradescope results of $name"
done
grep -q "wrong-drawing" "$work/results/report.html" || fail "the report lacks a submission"

# A part that fails (an assignment that cannot be read) cancels the merge: --wait says so.
printf 'reference = "reference"\n' >"$work/broken.toml"
timeout 180 "$slurm/grade-class.sh" --parts 2 --cpus 1 --wait "$work/broken.toml" "$sample/submissions" \
    "$work/broken" >"$work/broken.log" 2>&1 && fail "a grading whose parts fail ended well: $(cat "$work/broken.log")"
[ ! -e "$work/broken/results.json" ] || fail "merged although the parts failed"
grep -q "^vantry grade: .*broken.toml" "$work/broken/logs/part-0.log" || fail "the part's log: $(cat "$work/broken/logs/part-0.log")"
echo "ok: slurm"
