#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# A student's project against the installed Vantry: examples/hello's fresh configure + build and
# its rebuild after the .cpp is touched, against a plain Qt hello (bench/qt_hello) built the same
# way (copied out of the tree, no build type, the default generator, one job), in interleaved
# runs; then the listing (student/narcissism.cpp) built as a student's project and timed
# against its floor with time_listing.sh. Vantry must be installed (the Debian package, or
# CMAKE_PREFIX_PATH naming a prefix it was installed under).
# usage: time_student_build.sh BUILD-DIR [RUNS]
#   BUILD-DIR  Vantry's own Release build, for the listing's floor (BUILD-DIR/bench/listing_floor)
set -eu
build=$(cd "$1" && pwd) runs=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/vantry-student-build.XXXXXX)
trap 'rm -rf "$work"' EXIT

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f\n", b - a }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cp -R "$root/examples/hello" "$work/hello"
cp -R "$root/bench/qt_hello" "$work/qt_hello"
# time_project NAME SOURCE: one fresh configure + build, then one rebuild after touching SOURCE;
# the seconds of each are added to NAME.fresh and NAME.rebuild.
time_project() {
    local name=$1 source=$2 t
    rm -rf "$work/$name/build"
    t=$(now)
    cmake -S "$work/$name" -B "$work/$name/build" >"$work/$name.log" 2>&1
    cmake --build "$work/$name/build" >>"$work/$name.log" 2>&1
    since "$t" >>"$work/$name.fresh"
    touch "$work/$name/$source"
    t=$(now)
    cmake --build "$work/$name/build" >>"$work/$name.log" 2>&1
    since "$t" >>"$work/$name.rebuild"
}
for ((i = 0; i < runs; i++)); do
    time_project hello hello.cpp
    time_project qt_hello qt_hello.cpp
done
VANTRY_HOST=terminal "$work/hello/build/hello" >/dev/null

printf 'runs: %d interleaved; median seconds\n' "$runs"
printf '%-26s %8s %8s\n' '' fresh rebuild
for name in hello qt_hello; do
    printf '%-26s %8.3f %8.3f\n' "$name" "$(median <"$work/$name.fresh")" "$(median <"$work/$name.rebuild")"
done
printf '%-26s %8.3f %8.3f\n' 'ratio hello / qt_hello' \
    "$(awk -v a="$(median <"$work/hello.fresh")" -v b="$(median <"$work/qt_hello.fresh")" 'BEGIN { print a / b }')" \
    "$(awk -v a="$(median <"$work/hello.rebuild")" -v b="$(median <"$work/qt_hello.rebuild")" 'BEGIN { print a / b }')"

# The listing, as a student would build it.
mkdir "$work/listing"
cp "$root/student/narcissism.cpp" "$work/listing/"
cat >"$work/listing/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(listing LANGUAGES CXX)
find_package(Vantry REQUIRED)
vantry_add_program(listing narcissism.cpp)
EOF
cmake -S "$work/listing" -B "$work/listing/build" >"$work/listing.log" 2>&1
cmake --build "$work/listing/build" >>"$work/listing.log" 2>&1
echo
echo "the listing from a student build (no build type) against its floor:"
"$root/bench/time_listing.sh" "$build" 9 "$work/listing/build/listing"
