#!/usr/bin/env bash
# SPDX-License-Identifier: Zlib
# The cases of a test script, read from the script itself: the labels of its first case
# statement at the left margin (case $case_name in ... esac), one case a line, its name and, when
# the label's line ends with "# group: NAME", its group. A label is a name, or names joined by
# " | ", never a pattern; here-documents (a case's own table) are skipped. CMake reads this list
# through the script's --list (vantry_add_cases, tests/support/VantryTest.cmake) and adds one
# test per case with the properties it gives the case's group: a case is written once, as its
# branch.
# usage: list_cases.sh SCRIPT
set -eu
awk -v q="'" '
    !inside && /^case \$[A-Za-z_]+ in$/ { inside = 1; next }
    !inside { next }
    heredoc != "" { if ($0 == heredoc) heredoc = ""; next }
    match($0, "<<-?" q "?[A-Z_]+" q "?") {
        heredoc = substr($0, RSTART + 2, RLENGTH - 2)
        gsub("[-" q "]", "", heredoc)
    }
    /^esac$/ { found = 1; exit }
    /^[a-z0-9]/ {
        line = $0
        group = ""
        if (match(line, /# group: [A-Za-z0-9._-]+ *$/)) {
            group = substr(line, RSTART + 9, RLENGTH - 9)
            sub(/ +$/, "", group)
            line = substr(line, 1, RSTART - 1)
        }
        sub(/ +$/, "", line)
        if (line ~ /^[a-z0-9][A-Za-z0-9._-]*( \| [a-z0-9][A-Za-z0-9._-]*)*\)$/) {
            count = split(substr(line, 1, length(line) - 1), labels, / \| /)
            for (i = 1; i <= count; ++i) print labels[i] (group == "" ? "" : " " group)
        } else if (line ~ /^[^ ]*[*?[][^ ]*\)$/) {
            print FILENAME ":" NR ": a pattern, not a case name: " line > "/dev/stderr"
            failed = 1
            exit
        }
    }
    END {
        if (failed) exit 1
        if (!found) { print FILENAME ": no case statement at the left margin" > "/dev/stderr"; exit 1 }
    }
' "$1"
