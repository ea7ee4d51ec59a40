#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# Checked builds (VANTRY_CHECKED=ON) of a student's project that adds this source tree, run in
# the terminal host: each faulty program stops with the short report (the Error line, the
# at-line of the student's line, the file that keeps the sanitizer's whole report) and a failure
# status; a plain crash and a division by zero keep Vantry's own report; a program without a
# mistake runs as it would unchecked, leaks of the libraries' own left out. Also that only the
# program is instrumented, not the library.
# usage: checked_run_test.sh SOURCE-DIR BUILD-DIR SANITIZE
set -u
src=$1 bin=$2 sanitize=$3
project=$bin/project build=$bin/build reports=$bin/reports
rm -rf "$bin"
mkdir -p "$project/programs" "$reports"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

programs=(heap_overflow use_after_free leak overflow null_store on_thread segv divide no_mistake error_then_leak)
cat >"$project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(checked LANGUAGES CXX)
add_subdirectory("$src" vantry)
foreach(program ${programs[*]})
    vantry_add_program(\${program} programs/\${program}.cpp)
endforeach()
EOF
cd "$project/programs" || exit 1
cat >heap_overflow.cpp <<'EOF'
#include <iostream>
#include <vantry.h>

int Total(const int *scores, int count) {
    int total = 0;
    for (int i = 0; i <= count; i++) total += scores[i];
    return total;
}

int Main() {
    std::cout << "scores:" << std::endl;
    int *scores = new int[3]{1, 2, 3};
    std::cout << Total(scores, 3) << std::endl;
    delete[] scores;
    return 0;
}
EOF
cat >use_after_free.cpp <<'EOF'
#include <iostream>
#include <vantry.h>

struct Player {
    int score;
};

int Main() {
    Player *player = new Player{3};
    delete player;
    std::cout << player->score << std::endl;
    return 0;
}
EOF
cat >leak.cpp <<'EOF'
#include <vantry.h>

int *Numbers(int count) { return new int[count]; }

int Main() {
    int *numbers = Numbers(10);
    numbers[0] = 1;
    numbers = nullptr;
    return 0;
}
EOF
cat >overflow.cpp <<'EOF'
#include <iostream>
#include <vantry.h>

int Factorial(int n) { return n <= 1 ? 1 : n * Factorial(n - 1); }

int Main() {
    volatile int n = 13;
    std::cout << Factorial(n) << std::endl;
    return 0;
}
EOF
cat >null_store.cpp <<'EOF'
#include <vantry.h>

void Set(int *where, int value) { *where = value; }

int Main() {
    volatile bool found = false;
    int *slot = found ? new int : nullptr;
    Set(slot, 4);
    return 0;
}
EOF
cat >on_thread.cpp <<'EOF'
#include <thread>
#include <vantry.h>

void Fill(char *text, int count) {
    for (int i = 0; i <= count; i++) text[i] = 'x';
}

int Main() {
    char *text = new char[8];
    std::thread worker(Fill, text, 8);
    worker.join();
    delete[] text;
    return 0;
}
EOF
cat >segv.cpp <<'EOF'
#include <vantry.h>

int Main() {
    volatile int *far = reinterpret_cast<int *>(0x10000);
    return *far;
}
EOF
cat >divide.cpp <<'EOF'
#include <iostream>
#include <vantry.h>

int Share(int total, int people) { return total / people; }

int Main() {
    volatile int people = 0;
    std::cout << Share(10, people) << std::endl;
    return 0;
}
EOF
cat >no_mistake.cpp <<'EOF'
#include <iostream>
#include <string>
#include <vector>
#include <vantry.h>

int Main() {
    InitGraphics();
    std::vector<std::string> words{"one", "two", "three"};
    for (const std::string &word : words) {
        DrawTextString(word);
        std::cout << word << std::endl;
    }
    return 3;
}
EOF
cat >error_then_leak.cpp <<'EOF'
#include <iostream>
#include <vantry.h>

int Main() {
    int *kept = new int[4];
    kept[0] = StringToInteger("four");
    std::cout << kept[0] << std::endl;
    delete[] kept;
    return 0;
}
EOF
cd - >/dev/null || exit 1

cmake -S "$project" -B "$build" -DVANTRY_CHECKED=ON -DVANTRY_SANITIZE="$sanitize" >"$bin/configure.log" 2>&1 ||
    { cat "$bin/configure.log"; exit 1; }
cmake --build "$build" -j 4 >"$bin/build.log" 2>&1 || { cat "$bin/build.log"; exit 1; }

# The program is instrumented; the library, prebuilt for every program, is not.
grep -q -- '-fsanitize=address,undefined' "$build/CMakeFiles/heap_overflow.dir/flags.make" ||
    fail "the program is not built with the sanitizers: $(grep CXX_FLAGS "$build/CMakeFiles/heap_overflow.dir/flags.make")"
if [ -z "$sanitize" ] || [ "$sanitize" = OFF ]; then
    ! grep -q -- '-fsanitize' "$build/vantry/CMakeFiles/vantry_graphics.dir/flags.make" ||
        fail "the library is built with the sanitizers"
fi

# run PROGRAM: runs it in the terminal host with its reports in $reports; sets out and status.
run() {
    out=$(cd "$reports" && TMPDIR=$reports VANTRY_HOST=terminal "$build/$1" 2>&1 </dev/null)
    status=$?
}

# The faulty programs: the Error line, the student's line the report names first, the status.
while IFS='|' read -r program error at want; do
    run "$program"
    [ "$status" -eq "$want" ] || fail "$program: status $status, not $want: $out"
    grep -qxF -- "$error" <<<"$out" || fail "$program: no line '$error' in: $out"
    grep -qxF -- "$at" <<<"$out" || fail "$program: no line '$at' in: $out"
    ! grep -q -e 'AddressSanitizer' -e 'runtime error' -e '^    #' <<<"$out" ||
        fail "$program: the sanitizer's own report on standard error: $out"
    # The last line names the file with the whole report, which the sanitizer wrote.
    file=$(sed -n 's/^  (the sanitizer.s full report: \(.*\))$/\1/p' <<<"$out")
    if [ -z "$file" ]; then
        fail "$program: no line naming the full report: $out"
    elif [ "$(tail -n 1 <<<"$out")" != "  (the sanitizer's full report: $file)" ]; then
        fail "$program: the full report's line is not the last: $out"
    elif [ "$(dirname "$file")" != "$reports" ] || ! grep -q -e 'Sanitizer' -e 'runtime error' "$file"; then
        fail "$program: no sanitizer report in $file"
    fi
done <<'TABLE'
heap_overflow|Error: heap-buffer-overflow: the program read 4 bytes just past the end of a block of 12 bytes|  at heap_overflow.cpp:6 in Total|134
use_after_free|Error: heap-use-after-free: the program read 4 bytes of a block of 4 bytes after it was deleted|  at use_after_free.cpp:11 in Main|134
leak|Error: memory leak: a block of 40 bytes was never deleted; it was made|  at leak.cpp:3 in Numbers|134
overflow|Error: signed-integer-overflow: the result of 13 * 479001600 does not fit in an int|  at overflow.cpp:4 in Factorial|134
null_store|Error: null pointer: the program wrote an int through a null pointer|  at null_store.cpp:3 in Set|134
on_thread|Error: heap-buffer-overflow: the program wrote 1 byte just past the end of a block of 8 bytes|  at on_thread.cpp:5 in Fill|134
TABLE

# What the program wrote before the mistake comes first, and the report's lines in order.
run heap_overflow
want=$'scores:\nError: heap-buffer-overflow: the program read 4 bytes just past the end of a block of 12 bytes\n  at heap_overflow.cpp:6 in Total\n  at heap_overflow.cpp:13 in Main'
[ "$(head -n 4 <<<"$out")" = "$want" ] || fail "heap_overflow printed: $out"

# A plain crash is Vantry's to report, as in an unchecked build.
run segv
[ "$status" -eq 139 ] || fail "segv: status $status, not 139"
grep -qxF "Error: the program was stopped by SIGSEGV (segmentation fault)" <<<"$out" || fail "segv printed: $out"
! grep -q "full report" <<<"$out" || fail "segv named a sanitizer's report: $out"

# A division by zero is the library's to report in every build (errors/checks.cpp answers the
# compiler's check of it), with the same lines as without the sanitizers.
run divide
[ "$status" -eq 136 ] || fail "divide: status $status, not 136: $out"
want=$'Error: the program was stopped by SIGFPE (arithmetic error)\n  integer division by zero\n  at divide.cpp:4 in Share'
[ "$(head -n 3 <<<"$out")" = "$want" ] || fail "divide printed: $out"

# A program without a mistake: its output and its status; the fonts' own leaks are no report.
rm -f "$reports"/vantry-check.*
run no_mistake
[ "$status" -eq 3 ] || fail "no_mistake: status $status, not 3: $out"
[ "$out" = $'one\ntwo\nthree' ] || fail "no_mistake printed: $out"
! ls "$reports"/vantry-check.* >/dev/null 2>&1 || fail "no_mistake left reports: $(ls "$reports")"

# A library error ends the program as it always does: no leak is looked for after it.
run error_then_leak
[ "$status" -eq 1 ] || fail "error_then_leak: status $status, not 1: $out"
if [[ $out != 'Error: '*four* ]] || grep -q "memory leak" <<<"$out"; then fail "error_then_leak printed: $out"; fi

[ "$failures" -eq 0 ] || exit 1
echo "ok: checked builds report the student's mistakes in short"
