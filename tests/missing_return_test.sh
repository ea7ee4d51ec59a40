#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# A function that returns a value but can run off its end stops a student's build, in every way
# a student builds: Main with one plain line that says to end it with return 0; any other with
# the compiler's own error. A Main that returns builds without a word.
#   tree       a project that adds the source tree (add_subdirectory), each program compiled
#              (the library is not built)
#   installed  this build installed under WORK-DIR: a find_package project, g++ with pkg-config
#              (at -O0 and -O2) and vantry run, each building the programs whole; with clang++
#              and ccache too, where they are installed
# usage: missing_return_test.sh tree|installed SOURCE-DIR BUILD-DIR WORK-DIR
#        missing_return_test.sh --list   its cases, one a line (tests/support/list_cases.sh)
[ "${1-}" != --list ] || exec "$(dirname "$0")/support/list_cases.sh" "$0"
set -u
mode=$1 src=$2 bld=$3
rm -rf "$4"
mkdir -p "$4/project"
work=$(cd "$4" && pwd -P)
project=$work/project  # the programs' sources, and a CMake project that builds each
unset GCC_COLORS GCC_URLS TERM_URLS  # the compiler's own colours, and no links in its lines
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# What a student sees for a Main that can end without returning.
plain='Main must end with return 0; (it is an int function: every way out of it returns a value)'

# The table: each program with what its build says, "main LINE" the plain line for Main at
# LINE, "own LINE" the compiler's own error at LINE, and nothing for a program that builds
# without a warning; then a piece of the compiler's own output that is kept as it was, if any.
names=()
declare -A says keeps
program() {  # program NAME SAYS [KEEPS] <SOURCE
    names+=("$1")
    says[$1]=$2 keeps[$1]=${3:-}
    cat >"$project/$1.cpp"
}
program main-without-return 'main 6' <<'EOF'
#include <iostream>
#include <vantry.h>

int Main() {
    std::cout << "Hello" << std::endl;
}
EOF
program main-returns-on-one-path 'main 9' <<'EOF'
#include <iostream>
#include <vantry.h>

int Main() {
    int x = 0;
    if (std::cin >> x) {
        return 1;
    }
}
EOF
program main-with-a-warning 'main 7' "warning: unused variable" <<'EOF'
#include <iostream>
#include <vantry.h>

int Main() {
    int unused;
    std::cout << "Hello" << std::endl;
}
EOF
program helper-without-return 'own 6' <<'EOF'
#include <iostream>
#include <vantry.h>

int Twice(int n) {
    n = n * 2;
}

int Main() {
    std::cout << Twice(2) << std::endl;
    return 0;
}
EOF
program helper-returns-on-some-paths 'own 11' <<'EOF'
#include <iostream>
#include <vantry.h>

int Sign(int n) {
    if (n < 0) {
        return -1;
    }
    if (n > 0) {
        return 1;
    }
}

int Main() {
    std::cout << Sign(2) << std::endl;
    return 0;
}
EOF
program lambda-in-main 'own 5' <<'EOF'
#include <iostream>
#include <vantry.h>

int Main() {
    auto sign = [](int n) -> int { if (n < 0) return -1; };
    std::cout << sign(2) << std::endl;
    return 0;
}
EOF
program without-the-header 'own 3' <<'EOF'
int Twice(int n) {
    n = n * 2;
}
EOF
program main-returns '' <<'EOF'
#include <iostream>
#include <vantry.h>

int Sign(int n) {
    if (n < 0) {
        return -1;
    }
    return n > 0 ? 1 : 0;
}

int Main() {
    std::cout << "Hello " << Sign(2) << std::endl;
    return 0;
}
EOF

# check WHERE NAME STATUS LOG [own]: the build of NAME (status and what it printed) is as the
# table says; with own, the compiler's own lines are expected for Main too.
check() {
    local where=$1 name=$2 status=$3 log=$4 own=${5:-}
    local kind=${says[$name]% *} line=${says[$name]#* }
    local file=$project/$name.cpp shown
    shown=$(sed 's/^/    /' "$log")
    [ -z "$own" ] || [ "$kind" != main ] || kind=own
    if grep -q $'\e' "$log"; then
        fail "$where $name: colours in output that is not a terminal:"$'\n'"$shown"
    fi
    case $kind in
    main)
        [ "$status" -ne 0 ] || fail "$where $name: built"
        [ "$(grep ': error: ' "$log")" = "$file:$line:1: error: $plain" ] ||
            fail "$where $name: not the one line for Main at $line:"$'\n'"$shown"
        ! grep -q -e 'return statement' -e 'control reaches' -e 'treated as errors' "$log" ||
            fail "$where $name: the compiler's own words beside the line for Main:"$'\n'"$shown"
        ! grep -B 1 'error: Main must' "$log" | grep -q 'In function' ||
            fail "$where $name: the line for Main under the compiler's for the function:"$'\n'"$shown"
        ;;
    own)
        [ "$status" -ne 0 ] || fail "$where $name: built"
        grep -Eq "^$file:$line:[0-9]+: error: .*\[-Werror(=|,-W)return-type\]$" "$log" ||
            fail "$where $name: no error for the missing return at $line:"$'\n'"$shown"
        ! grep -q 'error: Main must' "$log" || fail "$where $name: a line for Main:"$'\n'"$shown"
        ;;
    '')
        [ "$status" -eq 0 ] || fail "$where $name: did not build (status $status):"$'\n'"$shown"
        ! grep -qi -e 'warning' -e 'error' "$log" || fail "$where $name: warnings:"$'\n'"$shown"
        ;;
    esac
    [ -z "${keeps[$name]}" ] || grep -qF -- "${keeps[$name]}" "$log" ||
        fail "$where $name: lost the compiler's '${keeps[$name]}':"$'\n'"$shown"
}

# on_terminal COMMAND...: COMMAND run on a terminal of its own, what it printed there, plain.
on_terminal() {
    local quoted
    printf -v quoted '%q ' "$@"
    TERM=xterm script -qec "$quoted" /dev/null | tr -d '\r'
}

# The one line for Main, as it comes out on a terminal: in the compiler's colours, with the
# warnings beside it in theirs. OUTPUT is what the build printed on the terminal.
check_terminal() {  # check_terminal WHERE OUTPUT
    local where=$1 output=$2 name=main-with-a-warning
    local bold=$'\e[01m\e[K' red=$'\e[01;31m\e[K' magenta=$'\e[01;35m\e[K' reset=$'\e[m\e[K'
    [[ $output == *"$bold$project/$name.cpp:7:1:$reset ${red}error: $reset$plain"* ]] ||
        fail "$where on a terminal: not the line for Main in colour:"$'\n'"$(cat -v <<<"$output")"
    [[ $output == *"${magenta}warning: $reset"* ]] ||
        fail "$where on a terminal: the warning is not in colour:"$'\n'"$(cat -v <<<"$output")"
}

case $mode in
tree)
    build=$work/build
    {
        echo 'cmake_minimum_required(VERSION 3.25)'
        echo 'project(programs LANGUAGES CXX)'
        echo "add_subdirectory(\"$src\" vantry)"
        for name in "${names[@]}"; do
            echo "vantry_add_program($name $name.cpp)"
            echo "set_target_properties($name PROPERTIES EXCLUDE_FROM_ALL TRUE)"
        done
    } >"$project/CMakeLists.txt"
    cmake -S "$project" -B "$build" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
    for name in "${names[@]}"; do
        # The program's object file alone: its compile, without the library's.
        cmake --build "$build" --target "$name.cpp.o" >"$work/$name.log" 2>&1
        check "vantry_add_program" "$name" $? "$work/$name.log"
    done
    check_terminal "vantry_add_program" "$(on_terminal cmake --build "$build" --target main-with-a-warning.cpp.o)"
    ;;
installed)  # group: installed
    prefix=$work/prefix
    cmake --install "$bld" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
    PKG_CONFIG_PATH=$prefix/lib/$(gcc -dumpmachine)/pkgconfig
    export PKG_CONFIG_PATH XDG_CACHE_HOME=$work/cache

    # A find_package project, as vantry new makes one, with a program for each; built with the
    # compiler alone, and through ccache.
    {
        echo 'cmake_minimum_required(VERSION 3.25)'
        echo 'project(programs LANGUAGES CXX)'
        echo 'find_package(Vantry REQUIRED)'
        for name in "${names[@]}"; do
            echo "vantry_add_program($name $name.cpp)"
        done
    } >"$project/CMakeLists.txt"
    launchers=(plain)
    ! command -v ccache >/dev/null || launchers+=(ccache)
    for launcher in "${launchers[@]}"; do
        build=$work/build-$launcher options=()
        [ "$launcher" = plain ] || options=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        CMAKE_PREFIX_PATH=$prefix cmake -S "$project" -B "$build" "${options[@]}" >"$work/configure.log" 2>&1 ||
            { cat "$work/configure.log"; exit 1; }
        for name in "${names[@]}"; do
            CCACHE_DIR=$work/ccache cmake --build "$build" --target "$name" >"$work/$name.log" 2>&1
            check "find_package ($launcher)" "$name" $? "$work/$name.log"
        done
    done
    check_terminal "find_package" "$(on_terminal cmake --build "$work/build-plain" --target main-with-a-warning)"

    # g++ with pkg-config's flags, and clang++ (without the checks, whose flags are GCC's): the
    # compiler's own lines, Main's included.
    compilers=(g++)
    ! command -v clang++ >/dev/null || compilers+=(clang++)
    for cxx in "${compilers[@]}"; do
        without=()
        [ "$cxx" = g++ ] || without=(--define-variable=checks=)
        for level in -O0 -O2; do
            for name in "${names[@]}"; do
                # shellcheck disable=SC2046 # pkg-config's flags are words.
                "$cxx" "$level" -Wall -Wextra "$project/$name.cpp" -o "$work/$name" \
                    $(pkg-config "${without[@]}" --cflags --libs vantry) >"$work/$name.log" 2>&1
                check "$cxx $level pkg-config" "$name" $? "$work/$name.log" own
            done
        done
    done

    # vantry run: the plain line with g++, clang++'s own lines with it.
    for cxx in "${compilers[@]}"; do
        own='' checks=ON
        [ "$cxx" = g++ ] || own=own checks=OFF
        for name in "${names[@]}"; do
            rm -rf "$XDG_CACHE_HOME"
            CXX=$cxx VANTRY_CHECKS=$checks VANTRY_HOST=terminal timeout 60 "$prefix/bin/vantry" run "$project/$name.cpp" \
                </dev/null >"$work/$name.log" 2>&1
            status=$?
            [ -n "${says[$name]}" ] || sed -i '/^Hello 1$/d' "$work/$name.log"  # what it printed as it ran
            check "CXX=$cxx vantry run" "$name" "$status" "$work/$name.log" $own
        done
    done
    rm -rf "$XDG_CACHE_HOME"
    check_terminal "vantry run" "$(on_terminal "$prefix/bin/vantry" run "$project/main-with-a-warning.cpp")"
    ;;
*)
    sed -n 's/^# \{0,1\}//; /^usage:/p' "$0" >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] || exit 1
echo "ok: $mode: a missing return stops the build, with the one line for Main"
