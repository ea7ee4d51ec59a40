#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The library's code that uses neither Qt nor GStreamer (errors, strings, random, common, the
# raster routines but their x86 builds) compiles for another processor with that processor's
# compiler, warning-free: nothing in it may be tied to x86 without a portable path beside it.
# usage: portable_test.sh CXX SOURCE-DIR
set -u
cxx=$1 root=$2
command -v "$cxx" >/dev/null || { echo "FAIL: no $cxx: install its package (./vantry.sh test does)"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
for source in "$root"/errors/*.cpp "$root"/strings/*.cpp "$root"/random/*.cpp "$root"/common/*.cpp "$root"/graphics/raster/*.cpp; do
    name=${source#"$root"/}
    [[ $name != graphics/raster/spans_avx2.cpp ]] || continue  # Built on x86-64 only.
    if said=$("$cxx" -std=c++20 -O2 -Wall -Wextra -I"$root" -I"$root/include" -c "$source" -o "$out/object.o" 2>&1) &&
        [ -z "$said" ]; then
        echo "ok: $name"
    else
        echo "FAIL: $name with $cxx:"
        echo "$said"
        failed=1
    fi
done
exit $failed
