#!/usr/bin/env bash
# Builds the out-of-tree example project against this source tree and runs what it built.
# usage: example_project_test.sh SOURCE-DIR BUILD-DIR SANITIZE BUILD-TYPE
set -eu
src=$1 bin=$2 sanitize=$3 type=$4
cmake -S "$src/examples/hello" -B "$bin" -DVANTRY_DIR="$src" -DVANTRY_SANITIZE="$sanitize" \
      -DCMAKE_BUILD_TYPE="$type" >"$bin.configure.log" 2>&1 || { cat "$bin.configure.log"; exit 1; }
cmake --build "$bin" -j 2 >"$bin.build.log" 2>&1 || { cat "$bin.build.log"; exit 1; }
got=$(VANTRY_HOST=terminal "$bin/hello")
want="Hello from Vantry, 42 times over."
[ "$got" = "$want" ] || { echo "FAIL: got '$got', want '$want'"; exit 1; }
# The test suite must not have been pulled into the student's project.
[ ! -e "$bin/vantry/tests" ] || { echo "FAIL: Vantry's tests were configured in the student's project"; exit 1; }
echo "ok: example project built and ran"
