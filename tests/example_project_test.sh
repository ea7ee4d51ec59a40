#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The example projects built against this source tree the add_subdirectory way, as a student's
# project that sets no build type, and run (examples_test.sh). Also checks that such a project
# builds only the library and its own programs, compiled optimised with debug info; that a main
# instead of Main stops the build with one line; and that the Pictures/ and Sounds/ folders
# beside a program's sources follow it into its build folder on every build.
# usage: example_project_test.sh SOURCE-DIR BUILD-DIR SANITIZE
set -u
src=$1 bin=$2 sanitize=$3
project=$bin/project build=$bin/build
rm -rf "$bin"
mkdir -p "$project/probe/Pictures"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat >"$project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(examples LANGUAGES CXX)
add_subdirectory("$src" vantry)
foreach(example hello average drawing bounce clicks catch)
    add_subdirectory("$src/examples/\${example}" \${example})
endforeach()
add_subdirectory(probe)
EOF
cat >"$project/probe/CMakeLists.txt" <<'EOF'
vantry_add_program(folders_probe folders_probe.cpp)
vantry_add_program(misnamed_main misnamed_main.cpp)
set_target_properties(misnamed_main PROPERTIES EXCLUDE_FROM_ALL TRUE)
EOF
cat >"$project/probe/folders_probe.cpp" <<'EOF'
#include <iostream>
#include <vantry.h>

int Main() {
    std::cout << "dot " << GetPictureWidth("dot.svg") << std::endl;
    return 0;
}
EOF
cat >"$project/probe/Pictures/dot.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="72" height="72"><circle cx="36" cy="36" r="30"/></svg>
EOF
cat >"$project/probe/misnamed_main.cpp" <<'EOF'
#include <iostream>
#include <vantry.h>

int main() {
    std::cout << "Hello" << std::endl;
    return 0;
}
EOF

cmake -S "$project" -B "$build" -DVANTRY_SANITIZE="$sanitize" >"$bin/configure.log" 2>&1 ||
    { cat "$bin/configure.log"; exit 1; }
cmake --build "$build" -j 2 >"$bin/build.log" 2>&1 || { cat "$bin/build.log"; exit 1; }

# Only the library and the student's programs: no app, tests or benchmarks of Vantry's.
for own in narcissism-app tests bench; do
    [ ! -e "$build/vantry/$own" ] || fail "Vantry's $own was built in the student's project"
done
# With no build type, optimised with debug info, the library too.
for flags in "$build/hello/CMakeFiles/hello.dir/flags.make" "$build/vantry/CMakeFiles/vantry_graphics.dir/flags.make"; do
    grep -q -- '-O2 -g' "$flags" || fail "not compiled with -O2 -g: $(grep CXX_FLAGS "$flags")"
done

"$src/tests/examples_test.sh" "$build" || fail "the examples"

# A program defining main: one error line, saying what to do, and no linker.
if cmake --build "$build" --target misnamed_main >"$bin/misnamed.log" 2>&1; then
    fail "a program defining main built"
fi
grep -q 'error: rename main to Main' "$bin/misnamed.log" || fail "no word to rename main: $(cat "$bin/misnamed.log")"
[ "$(grep -c 'error' "$bin/misnamed.log")" -le 2 ] || fail "more than the one error: $(cat "$bin/misnamed.log")"
! grep -q -e 'multiple definition' -e 'undefined reference' "$bin/misnamed.log" || fail "linker errors: $(cat "$bin/misnamed.log")"

# Pictures/ and Sounds/ beside the sources: beside the program, as they are at each build.
out=$(VANTRY_HOST=terminal "$build/probe/folders_probe" 2>&1)
[ "$out" = "dot 1" ] || fail "the probe printed '$out', not 'dot 1'"
[ "$(readlink "$build/probe/Pictures")" = "$project/probe/Pictures" ] || fail "no Pictures link beside the probe"
[ ! -e "$build/probe/Sounds" ] || fail "a Sounds folder beside the probe, with none beside its sources"
rm -rf "$project/probe/Pictures"
mkdir "$project/probe/Sounds"
cmake --build "$build" --target folders_probe >>"$bin/build.log" 2>&1 || fail "the rebuild failed"
[ ! -L "$build/probe/Pictures" ] || fail "the Pictures link stayed after its folder went"
[ "$(readlink "$build/probe/Sounds")" = "$project/probe/Sounds" ] || fail "no Sounds link after the rebuild"

[ "$failures" -eq 0 ] || exit 1
echo "ok: the example projects built against the source tree and ran"
