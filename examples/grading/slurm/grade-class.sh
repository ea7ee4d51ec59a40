#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# usage: grade-class.sh [--parts N] [--cpus C] [--wait] ASSIGNMENT SUBMISSIONS RESULTS
#
# Grades a class on a Slurm cluster: a job array of N tasks (default: 10, or one per submission
# when there are fewer), each grading one part of the submissions with C cores (default 4)
# through grade-part.sbatch, then a job that starts once every task has succeeded and joins the
# parts into RESULTS (merge.sbatch). Prints the two jobs' ids; with --wait, waits for the
# merge to end and exits with its status. The logs are in RESULTS/logs/. The paths must be on
# a file system the cluster's nodes share.
#
# sbatch's own variables choose where the jobs go, as in SBATCH_PARTITION=short,
# SBATCH_ACCOUNT=cs101 or SBATCH_TIMELIMIT=1:00:00; VANTRY names the command, as in
# grade-part.sbatch.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage() { sed -n 's/^# \{0,1\}//; 3,/^usage:/{/^usage:/p}' "$0" >&2; exit 2; }
parts=10 cpus=4 wait=
while [ $# -gt 0 ]; do
    case $1 in
    --parts) parts=${2:?--parts needs a number}; shift 2 ;;
    --cpus) cpus=${2:?--cpus needs a number}; shift 2 ;;
    --wait) wait=1; shift ;;
    -h | --help) sed -n 's/^# \{0,1\}//; 3,/^set /{/^set /d; p}' "$0"; exit 0 ;;
    -*) echo "grade-class.sh: unknown option $1" >&2; usage ;;
    *) break ;;
    esac
done
[ $# -eq 3 ] || usage
[[ $parts =~ ^[1-9][0-9]*$ && $cpus =~ ^[1-9][0-9]*$ ]] || { echo "grade-class.sh: --parts and --cpus take whole numbers" >&2; exit 2; }
assignment=$(readlink -f "$1") submissions=$(readlink -f "$2")
mkdir -p "$3/logs"
results=$(readlink -f "$3")
[ -f "$assignment" ] || { echo "grade-class.sh: no such file: $1" >&2; exit 2; }
[ -d "$submissions" ] || { echo "grade-class.sh: no such folder: $2" >&2; exit 2; }
# No more parts than submissions (a folder that holds sources itself is one submission).
count=$(find "$submissions" -mindepth 1 -maxdepth 1 -type d ! -name '.*' | wc -l)
if ls "$submissions"/*.cpp "$submissions"/CMakeLists.txt >/dev/null 2>&1; then count=1; fi
[ "$count" -ge 1 ] || { echo "grade-class.sh: no submissions in $2" >&2; exit 2; }
[ "$parts" -le "$count" ] || parts=$count
rm -rf "$results/parts"

array=$(sbatch --parsable --array=0-$((parts - 1)) --cpus-per-task="$cpus" \
        --output="$results/logs/part-%a.log" "$here/grade-part.sbatch" "$assignment" "$submissions" "$results")
array=${array%%;*}  # sbatch --parsable prints ID or ID;CLUSTER
echo "grading: job array $array, $parts parts of $cpus cores"
merge_job=(sbatch --dependency=afterok:"$array" --kill-on-invalid-dep=yes --output="$results/logs/merge.log")
if [ -n "$wait" ]; then
    # sbatch --wait ends with the job; a failed part cancels it (before it ran, which --wait
    # takes for a success): its state says which.
    echo "merging once the array has succeeded, waiting; the report will be $results/report.html"
    merge=$("${merge_job[@]}" --parsable --wait "$here/merge.sbatch" "$results") || true
    merge=${merge%%;*}
    state=$(scontrol show job "$merge" -o 2>/dev/null | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p')
    echo "merge job $merge: ${state:-gone}"
    [ "$state" = COMPLETED ] || { echo "grade-class.sh: the grading failed: see $results/logs/" >&2; exit 1; }
    exit 0
fi
merge=$("${merge_job[@]}" --parsable "$here/merge.sbatch" "$results")
echo "merging: job ${merge%%;*}, once the array has succeeded; the report will be $results/report.html"
