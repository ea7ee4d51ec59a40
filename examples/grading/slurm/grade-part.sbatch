#!/bin/bash
# SPDX-License-Identifier: Zlib
# One task of a Slurm job array grades one part of a class with `vantry grade --only`: task I
# of an array 0-(N-1) grades part I/N of the submissions (in name order) into RESULTS/parts/I.
# merge.sbatch, started after the whole array succeeded, joins the parts into RESULTS.
#
#   jobid=$(sbatch --parsable --array=0-9 grade-part.sbatch ASSIGNMENT SUBMISSIONS RESULTS)
#   sbatch --dependency=afterok:$jobid --kill-on-invalid-dep=yes merge.sbatch RESULTS
#
# (grade-class.sh does both.) The paths must be on a file system every node sees, and every node
# needs Vantry's package (which brings `vantry grade`, bubblewrap and the compiler).
# Environment:
#   VANTRY               the command (default: vantry, from PATH; sbatch passes the
#                        submitter's environment on)
#   VANTRY_GRADE_PARTS   how many parts the class is in (default: the array's highest task
#                        number + 1); set it to grade a part again alone, as in
#                        VANTRY_GRADE_PARTS=10 sbatch --array=3 grade-part.sbatch ...
# Each part uses the cores the task has (--cpus-per-task, 4 below) for its runs.
#SBATCH --job-name=vantry-grade
#SBATCH --cpus-per-task=4
#SBATCH --output=vantry-grade-%A_%a.log
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: sbatch --array=0-(N-1) grade-part.sbatch ASSIGNMENT SUBMISSIONS RESULTS" >&2; exit 2; }
assignment=$1 submissions=$2 results=$3
index=${SLURM_ARRAY_TASK_ID:?not a task of a job array (sbatch --array=0-N)}
parts=${VANTRY_GRADE_PARTS:-$((SLURM_ARRAY_TASK_MAX + 1))}
echo "part $index of $parts (0 to $((parts - 1))) on $(hostname), ${SLURM_CPUS_PER_TASK:-1} cores"
exec "${VANTRY:-vantry}" grade "$assignment" "$submissions" -o "$results/parts/$index" \
    --only "$index/$parts" --jobs "${SLURM_CPUS_PER_TASK:-1}"
