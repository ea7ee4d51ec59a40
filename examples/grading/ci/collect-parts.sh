#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# usage: collect-parts.sh [--timeout DURATION] JOB RESULTS
#
# After `kubectl apply -f grading-job.yaml`: waits for the indexed Job JOB to complete (default
# at most 2h, as kubectl wait reads DURATION), reads each part's results from the log of the pod
# that graded it, and joins them into RESULTS with `vantry grade merge` (Vantry's package
# installed here). kubectl's own settings (KUBECONFIG, the context, the namespace) choose the
# cluster.
set -euo pipefail
timeout=2h
[ "${1:-}" != --timeout ] || { timeout=${2:?--timeout needs a duration}; shift 2; }
[ $# -eq 2 ] || { sed -n 's/^# \{0,1\}//; /^usage:/p' "$0" >&2; exit 2; }
job=$1 results=$2
kubectl wait --for=condition=complete "job/$job" --timeout="$timeout"
parts=$(kubectl get "job/$job" -o jsonpath='{.spec.completions}')
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for ((i = 0; i < parts; i++)); do
    # The pod of the part that succeeded: an index's failed tries are pods of their own.
    pod=$(kubectl get pods -l "job-name=$job,batch.kubernetes.io/job-completion-index=$i" \
          --field-selector=status.phase=Succeeded -o name | head -n 1)
    [ -n "$pod" ] || { echo "collect-parts.sh: no pod of part $i succeeded" >&2; exit 1; }
    mkdir "$folder/$i"
    kubectl logs "$pod" | sed -n "s/^vantry-grade-part $i //p" | base64 -d | tar -xz -C "$folder/$i" ||
        { echo "collect-parts.sh: $pod printed no results of part $i" >&2; exit 1; }
done
vantry grade merge -o "$results" "$folder"/*
