#!/bin/bash
# SPDX-License-Identifier: Zlib
# After the job array of grade-part.sbatch: joins RESULTS/parts/* into RESULTS (results.json,
# report.html, gradescope/, every run's files), then removes the parts, which it has copied.
#   sbatch --dependency=afterok:ARRAY-JOB-ID --kill-on-invalid-dep=yes merge.sbatch RESULTS
# (afterok waits for every task of the array; with --kill-on-invalid-dep a failed task cancels
# this job rather than leaving it pending.) Environment: VANTRY, as in grade-part.sbatch.
#SBATCH --job-name=vantry-grade-merge
#SBATCH --cpus-per-task=1
#SBATCH --output=vantry-grade-merge-%j.log
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: sbatch --dependency=afterok:ARRAY-JOB-ID merge.sbatch RESULTS" >&2; exit 2; }
results=$1
shopt -s nullglob
parts=("$results"/parts/*/)
[ ${#parts[@]} -gt 0 ] || { echo "no parts in $results/parts" >&2; exit 1; }
"${VANTRY:-vantry}" grade merge -o "$results" "${parts[@]}"
rm -rf "$results/parts"
