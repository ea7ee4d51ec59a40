#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""What docs/ quotes by hand, held against where it comes from.

The reference tool fills in the examples' code, output and pictures; two things the pages quote
are not an example's output, and are checked here instead:
  - the compiler's line for a program that defines main instead of Main, as
    docs/troubleshooting.md shows it: compiled here with the header, the line must be the same;
  - each mouse script shown in a ```text block right after a paragraph that names `NAME.events`:
    it must be docs/examples/NAME.events as it is.

usage: docs_quoted_test.py SOURCE_DIR CXX
Python 3 and its standard library only.
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

# The start of the misnamed program the page quotes the compiler about: main on line 4.
MISNAMED = '#include <iostream>\n#include <vantry.h>\n\nint main() {\n    return 0;\n}\n'


def text_blocks(page):
    """[(paragraph before the block, the block's text)] for each ```text block of a page."""
    lines, found, paragraph, i = page.split('\n'), [], [], 0
    after_blank = False
    while i < len(lines):
        line = lines[i]
        if line.startswith('```'):
            end = next(j for j in range(i + 1, len(lines)) if lines[j].startswith('```'))
            if line == '```text':
                found.append((' '.join(paragraph), '\n'.join(lines[i + 1:end])))
            paragraph, i = [], end + 1
            continue
        if not line.strip():
            after_blank = True
        else:
            paragraph = [line] if after_blank else paragraph + [line]
            after_blank = False
        i += 1
    return found


def check_misnamed_main(source, compiler, problems):
    page = (source / 'docs' / 'troubleshooting.md').read_text(encoding='utf-8')
    with tempfile.TemporaryDirectory() as scratch:
        program = Path(scratch) / 'hello.cpp'
        program.write_text(MISNAMED, encoding='utf-8')
        done = subprocess.run([compiler, '-std=c++20', '-fsyntax-only', '-DVANTRY_RUNS_MAIN', '-I', str(source / 'include'),
                               program.name], cwd=scratch, capture_output=True, text=True)
    errors = [line for line in done.stderr.split('\n') if ': error: ' in line]
    if done.returncode == 0 or len(errors) != 1:
        problems.append(f'a program with main should stop the build with one error; the compiler said:\n{done.stderr}')
        return
    quoted = [block for before, block in text_blocks(page) if ': error: rename main' in block]
    if [errors[0]] != quoted:
        problems.append('docs/troubleshooting.md should quote the compiler\'s line for main instead of Main, once, as\n'
                        f'    {errors[0]}\nbut quotes {quoted}')


def check_event_scripts(source, problems):
    examples = source / 'docs' / 'examples'
    for path in sorted((source / 'docs').glob('*.md')):
        for before, block in text_blocks(path.read_text(encoding='utf-8')):
            for name in re.findall(r'`([a-z0-9-]+)\.events`', before):
                script = examples / f'{name}.events'
                if not script.is_file():
                    problems.append(f'{path.name} shows {name}.events, which docs/examples does not have')
                elif script.read_text(encoding='utf-8').rstrip('\n') != block:
                    problems.append(f'{path.name} shows {name}.events other than it is now; it is:\n'
                                    + script.read_text(encoding='utf-8'))


def main():
    source, compiler = Path(sys.argv[1]).resolve(), sys.argv[2]
    problems = []
    check_misnamed_main(source, compiler, problems)
    check_event_scripts(source, problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
