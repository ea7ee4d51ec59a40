#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""tests/support/list_cases.sh, which CMake's test registry reads every script's cases through:
each case of the dispatching case statement once, with its group, and nothing from a case's own
body; a label it cannot list stops it, so that no case is left out of the suite unseen.

usage: list_cases_test.py SOURCE-DIR
"""
import subprocess
import sys
import tempfile
from pathlib import Path

LISTER = Path(sys.argv[1]) / 'tests' / 'support' / 'list_cases.sh'

# A script with what the real ones hold inside their cases: tables in here-documents whose lines
# end like labels, a nested case statement, a Python program whose lines end with ")".
SCRIPT = r'''#!/usr/bin/env bash
case_name=$1
case $case_name in
plain)
    while IFS='|' read -r a b; do :; done <<'TABLE'
not-a-case)
also|not)
TABLE
    ;;
first | second)  # group: shared
    case $other in
    inner) ;;
    esac
    ;;
grouped)  # group: slow-ones
    python3 -c '
print(sum(x for x in range(3)))
'
    cat <<EOF
heredoc-unquoted)
EOF
    ;;
dotted-1.5)
    ;;
*)
    exit 1
    ;;
esac
after-the-dispatch)
'''

FAILING = {
    'a pattern as a label': 'case $case_name in\nscaled-*)\n    ;;\nesac\n',
    'no case statement': 'echo hello\n',
}


def run(text):
    with tempfile.NamedTemporaryFile('w', suffix='.sh') as script:
        script.write(text)
        script.flush()
        return subprocess.run([str(LISTER), script.name], capture_output=True, text=True)


failures = []
got = run(SCRIPT)
want = 'plain\nfirst shared\nsecond shared\ngrouped slow-ones\ndotted-1.5\n'
if got.returncode != 0 or got.stdout != want:
    failures.append(f'the cases: status {got.returncode}, listed {got.stdout!r}, wanted {want!r}; {got.stderr}')
for what, text in FAILING.items():
    got = run(text)
    if got.returncode == 0 or not got.stderr:
        failures.append(f'{what}: status {got.returncode} with no message, listed {got.stdout!r}')

for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
