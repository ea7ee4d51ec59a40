#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The installed Vantry as a lab machine has it: every example project built from outside the
# source tree with find_package, one program built with pkg-config and g++ alone, vantry run (and
# vantry run --check, a checked build) and vantry new, each program run in the terminal host and
# checked (examples_test.sh).
#
# usage: package_test.sh DEB          install the package with apt-get (as root), test it, remove it
#        package_test.sh --prefix DIR test a Vantry installed with cmake --install --prefix DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../examples
mode=${1:-}
case $mode in
--prefix)
    prefix=$(cd "${2:?usage: package_test.sh --prefix DIR}" && pwd)
    arch=$(gcc -dumpmachine)
    export CMAKE_PREFIX_PATH=$prefix PKG_CONFIG_PATH=$prefix/lib/$arch/pkgconfig PATH=$prefix/bin:$PATH
    ;;
*.deb)
    deb=$(readlink -f "$mode")
    [ -f "$deb" ] || { echo "no such package: $mode" >&2; exit 2; }
    ;;
*)
    sed -n 's/^# \{0,1\}//; /^usage:/,/^$/p' "$0" >&2
    exit 2
    ;;
esac

work=$(mktemp -d /tmp/vantry-package-test.XXXXXX)
passed=0 failed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
expect() {  # expect WHAT ACTUAL EXPECTED
    if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: printed '$2', not '$3'"; fi
}
seconds() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }

remove_package() {
    if dpkg-query -W -f='${Status}' vantry 2>/dev/null | grep -q 'install ok installed'; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vantry >"$work/remove.log" 2>&1
    fi
}
finish() {
    [ -z "${deb:-}" ] || remove_package
    rm -rf "$work"
}
trap finish EXIT

# Debian's own checks of the package: no error and no warning.
if [ -n "${deb:-}" ]; then
    if ! command -v lintian >/dev/null; then
        fail "lintian is not installed (./vantry.sh package installs it)"
    elif said=$(lintian --fail-on error,warning "$deb" 2>&1); then
        pass "lintian $(basename "$deb")"
    else
        echo "$said"
        fail "lintian $(basename "$deb")"
    fi
fi

if [ -n "${deb:-}" ]; then
    remove_package
    if DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/install.log" 2>&1; then
        pass "apt-get install $(basename "$deb")"
    else
        cat "$work/install.log"
        fail "apt-get install $(basename "$deb")"
        exit 1
    fi
fi

# Every example, copied out of the tree, configured with no build type and no hint where
# Vantry is: its build folder is named after it, as examples_test.sh expects.
cp -R "$examples"/. "$work/src"
rm -rf "$work/src/grading"
mkdir "$work/build"
for project in "$work"/src/*/; do
    name=$(basename "$project")
    start=$(date +%s.%N)
    if cmake -S "$project" -B "$work/build/$name" >"$work/$name.log" 2>&1 &&
        cmake --build "$work/build/$name" >>"$work/$name.log" 2>&1; then
        pass "examples/$name built with find_package in $(seconds "$start") s"
    else
        cat "$work/$name.log"
        fail "examples/$name did not build"
    fi
done
if "$here/examples_test.sh" "$work/build"; then
    pass "the examples ran"
else
    fail "the examples"
fi

# The documentation: every page's links and pictures are installed with it.
case $mode in --prefix) docdir=$prefix/share/doc/vantry ;; *) docdir=/usr/share/doc/vantry ;; esac
if python3 - "$docdir" >"$work/links.log" 2>&1 <<'PY'; then
import pathlib, re, sys
root = pathlib.Path(sys.argv[1])
pages = [root / "README.md", *sorted((root / "docs").glob("*.md"))]
missing = [f"{page.relative_to(root)}: {link}" for page in pages if page.exists()
           for link in re.findall(r"\]\(([^)#\s]+)", page.read_text())
           if "://" not in link and not (page.parent / link).exists()]
missing += [f"{page.relative_to(root)}: not installed" for page in pages if not page.exists()]
print("\n".join(missing))
sys.exit(1 if missing or len(pages) < 3 else 0)
PY
    pass "the reference and its pictures installed in $docdir"
else
    cat "$work/links.log"
    fail "links in the installed documentation"
fi

# One line of g++ with pkg-config.
mkdir "$work/one-line"
# shellcheck disable=SC2046 # pkg-config's flags are words.
if g++ -o "$work/one-line/hello" "$work/src/hello/hello.cpp" $(pkg-config --cflags --libs vantry) 2>"$work/one-line.log" &&
    [ "$(VANTRY_HOST=terminal "$work/one-line/hello")" = "Hello from Vantry, 42 times over." ]; then
    pass "hello built with pkg-config and g++ alone"
else
    cat "$work/one-line.log"
    fail "hello with pkg-config and g++"
fi

# vantry run: built once, into the cache; the second run compiles nothing (no compiler works).
export XDG_CACHE_HOME=$work/cache
expect "vantry run" "$(VANTRY_HOST=terminal vantry run "$work/src/hello/hello.cpp" 2>&1)" \
    "Hello from Vantry, 42 times over."
expect "vantry run again, from the cache" "$(CXX=false VANTRY_HOST=terminal vantry run "$work/src/hello/hello.cpp" 2>&1)" \
    "Hello from Vantry, 42 times over."
expect "vantry run with Pictures/" \
    "$(VANTRY_HOST=terminal VANTRY_SNAPSHOT=$work/drawing.png vantry run "$work/src/drawing/drawing.cpp" 2>&1)" \
    "The bird is 1 x 0.5 inches."
printf '#include <vantry.h>\n\nint main() {\n    return 0;\n}\n' >"$work/misnamed.cpp"
if ! out=$(vantry run "$work/misnamed.cpp" 2>&1) &&
    [[ $out == *"error: rename main to Main"* ]] && [ "$(grep -c error <<<"$out")" -eq 1 ]; then
    pass "a main instead of Main: one error line"
else
    fail "a main instead of Main gave: $out"
fi
printf '#include <vantry.h>\n\nint Main() {\n}\n' >"$work/no-return.cpp"
if ! out=$(vantry run "$work/no-return.cpp" 2>&1) &&
    [ "$(grep error <<<"$out")" = "$work/no-return.cpp:4:1: error: Main must end with return 0; (it is an int function: every way out of it returns a value)" ]; then
    pass "a Main without return 0: one error line"
else
    fail "a Main without return 0 gave: $out"
fi

# The index checks, as vantry run builds a program, and without them (VANTRY_CHECKS=OFF): v[3]
# of a vector of 3 stops the program with what happened and the student's line (libdw, which
# the package depends on, reads it), or reads what lies beyond.
printf '#include <iostream>\n#include <vector>\n#include <vantry.h>\n\nint Main() {\n    std::vector<int> v(3);\n    std::cout << v[3] + 1 << std::endl;\n    return 0;\n}\n' >"$work/past-end.cpp"
VANTRY_HOST=terminal vantry run "$work/past-end.cpp" >"$work/past-end.out" 2>&1
status=$?
report=$'Error: the program was stopped by SIGABRT (aborted)\n  index 3 is out of range for a std::vector of size 3\n  at past-end.cpp:7 in Main'
if [ "$status" -eq 134 ] && [ "$(cat "$work/past-end.out")" = "$report" ]; then
    pass "vantry run: an index past the end stops the program"
else
    fail "vantry run: an index past the end gave status $status: $(cat "$work/past-end.out")"
fi
VANTRY_CHECKS=OFF VANTRY_HOST=terminal vantry run "$work/past-end.cpp" >"$work/past-end.out" 2>&1
status=$?
if [ "$status" -eq 0 ] && ! grep -q "out of range" "$work/past-end.out"; then
    pass "VANTRY_CHECKS=OFF vantry run: no index checks"
else
    fail "VANTRY_CHECKS=OFF vantry run: status $status: $(cat "$work/past-end.out")"
fi

# vantry run --check: a checked build, kept beside the plain one, that stops at a read past the
# end of a block with the short report, the student's line and the file with the whole report.
cat >"$work/past-block.cpp" <<'EOF'
#include <iostream>
#include <vantry.h>

int Last(const int *values, int count) { return values[count]; }

int Main() {
    int *values = new int[3]{1, 2, 3};
    std::cout << Last(values, 3) << std::endl;
    delete[] values;
    return 0;
}
EOF
mkdir "$work/reports"
TMPDIR=$work/reports VANTRY_HOST=terminal vantry run --check "$work/past-block.cpp" >"$work/past-block.out" 2>&1
status=$?
report=$(sed -n "s/^  (the sanitizer's full report: \(.*\))\$/\1/p" "$work/past-block.out")
if [ "$status" -eq 134 ] &&
    grep -qx "Error: heap-buffer-overflow: the program read 4 bytes just past the end of a block of 12 bytes" "$work/past-block.out" &&
    grep -qx "  at past-block.cpp:4 in Last" "$work/past-block.out" &&
    [ -n "$report" ] && grep -q "ERROR: AddressSanitizer: heap-buffer-overflow" "$report"; then
    pass "vantry run --check: a read past the end of a block stops the program with the short report"
else
    fail "vantry run --check gave status $status: $(cat "$work/past-block.out")"
fi
expect "vantry run after vantry run --check, from the cache" \
    "$(CXX=false VANTRY_HOST=terminal vantry run "$work/src/hello/hello.cpp" 2>&1)" "Hello from Vantry, 42 times over."
expect "vantry run --check without a mistake" \
    "$(TMPDIR=$work/reports VANTRY_HOST=terminal vantry run --check "$work/src/hello/hello.cpp" 2>&1)" \
    "Hello from Vantry, 42 times over."

# vantry new: a project that builds and runs.
if (cd "$work" && vantry new starter >"$work/new.log" 2>&1) &&
    [ -d "$work/starter/Pictures" ] && [ -d "$work/starter/Sounds" ] && [ -f "$work/starter/.gitignore" ] &&
    cmake -S "$work/starter" -B "$work/starter/build" >>"$work/new.log" 2>&1 &&
    cmake --build "$work/starter/build" >>"$work/new.log" 2>&1 &&
    [ "$(echo Ada | VANTRY_HOST=terminal "$work/starter/build/starter")" = "What is your name? Hello, Ada!" ]; then
    pass "vantry new starter"
else
    cat "$work/new.log"
    fail "vantry new starter"
fi
# The same project as a checked build, with find_package: it runs as it did, with no report.
if cmake -S "$work/starter" -B "$work/starter/build-checked" -DVANTRY_CHECKED=ON >"$work/checked.log" 2>&1 &&
    cmake --build "$work/starter/build-checked" >>"$work/checked.log" 2>&1 &&
    [ "$(echo Ada | TMPDIR=$work/reports VANTRY_HOST=terminal "$work/starter/build-checked/starter" 2>&1)" = "What is your name? Hello, Ada!" ]; then
    pass "vantry new starter as a checked build (VANTRY_CHECKED=ON)"
else
    cat "$work/checked.log"
    fail "vantry new starter as a checked build (VANTRY_CHECKED=ON)"
fi

# vantry grade on the sample assignment installed with the documentation: what it needs at run
# time (Python, numpy, Pillow, bubblewrap) comes with the package.
cp -R "$docdir/examples/grading/sample" "$work/grade-sample"
# Its kept builds in the scratch folder, not the home's cache.
if out=$(XDG_CACHE_HOME=$work/cache vantry grade "$work/grade-sample/assignment.toml" "$work/grade-sample/submissions" -o "$work/grade-results" 2>&1) &&
    [ "$(tail -n 1 <<<"$out")" = "1 of 3 submissions got every point; see $work/grade-results/report.html" ] &&
    [ -f "$work/grade-results/gradescope/correct/results.json" ]; then
    pass "vantry grade on the sample assignment"
else
    fail "vantry grade on the sample assignment: $out"
fi

if [ -n "${deb:-}" ]; then
    remove_package
    hash -r  # the shell remembers where it found vantry
    if [ ! -e /usr/include/vantry.h ] && ! command -v vantry >/dev/null; then
        pass "apt-get purge vantry"
    else
        fail "files left after apt-get purge vantry"
    fi
fi

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
