#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""What docs/ quotes by hand, held against where it comes from.

The reference tool fills in the examples' code, output and pictures; some things the pages quote
are not an example's output, and are checked here instead:
  - the compiler's line for a program that defines main instead of Main, and the lines for a
    function that can end without its return value, Main (as vantry-compile says it) and another,
    as docs/troubleshooting.md shows them: compiled here with the header alone, each program
    stops with one error, the line the page quotes;
  - each event script shown in a ```text block right after a paragraph that names `NAME.events`:
    it must be docs/examples/NAME.events as it is;
  - the figure of every color name (docs/examples/figure-color-names.cpp): a swatch for each name
    the library defines at the start, the web's (graphics/color_names.cpp) and its own eleven
    (graphics/colors.cpp), each once, and no other; its bold ones are the eleven.

usage: docs_quoted_test.py SOURCE_DIR CXX
Python 3 and its standard library only.
"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

# The programs the page quotes the compiler about, each with the start of the error it quotes:
# main on line 4; Main's closing brace on line 6; Sign's on line 11.
MISNAMED = '#include <iostream>\n#include <vantry.h>\n\nint main() {\n    return 0;\n}\n'
NO_RETURN = '#include <iostream>\n#include <vantry.h>\n\nint Main() {\n    std::cout << "Hello" << std::endl;\n}\n'
SIGN = ('#include <iostream>\n#include <vantry.h>\n\nint Sign(int n) {\n    if (n < 0) {\n        return -1;\n    }\n'
        '    if (n > 0) {\n        return 1;\n    }\n}\n\nint Main() {\n    std::cout << Sign(5) << std::endl;\n'
        '    return 0;\n}\n')
QUOTED = [(MISNAMED, ': error: rename main', 'main instead of Main'),
          (NO_RETURN, ': error: Main must', 'a Main without return 0;'),
          (SIGN, ': error: control reaches', 'a function that can end without its value')]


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


def check_build_errors(source, compiler, problems):
    page = (source / 'docs' / 'troubleshooting.md').read_text(encoding='utf-8')
    blocks = text_blocks(page)
    for program_text, start, what in QUOTED:
        with tempfile.TemporaryDirectory() as scratch:
            program = Path(scratch) / 'hello.cpp'
            program.write_text(program_text, encoding='utf-8')
            command = [str(source / 'cmake' / 'vantry-compile'), compiler, '-std=c++20', '-DVANTRY_RUNS_MAIN',
                       '-I', str(source / 'include'), '-c', program.name, '-o', os.devnull]
            done = subprocess.run(command, cwd=scratch, capture_output=True, text=True)
        errors = [line for line in done.stderr.split('\n') if ': error: ' in line]
        if done.returncode == 0 or len(errors) != 1:
            problems.append(f'{what} should stop the build with one error; the compiler said:\n{done.stderr}')
            continue
        quoted = [block for before, block in blocks if start in block]
        if [errors[0]] != quoted:
            problems.append(f'docs/troubleshooting.md should quote the compiler\'s line for {what}, once, as\n'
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


def quoted_names(text):
    return re.findall(r'"([^"]+)"', text)


def array_names(text, array):
    """The strings of the C++ array `array[] = { ... };` in text."""
    found = re.search(re.escape(array) + r'\[\] = \{(.*?)\};', text, re.S)
    return quoted_names(found.group(1)) if found else []


def check_color_names(source, problems):
    web = quoted_names(''.join(re.findall(r'^\s*\{"[^"]+"', (source / 'graphics' / 'color_names.cpp').read_text(),
                                          re.M)))
    own = re.findall(r'^\s*DefineColor\("([^"]+)"', (source / 'graphics' / 'colors.cpp').read_text(), re.M)
    figure = (source / 'docs' / 'examples' / 'figure-color-names.cpp').read_text(encoding='utf-8')
    shown, bold = array_names(figure, 'names'), array_names(figure, 'eleven')
    if len(web) != 148 or len(own) != 11:
        problems.append(f'read {len(web)} web colors and {len(own)} of the library\'s own: the sources have changed shape')
    missing = sorted(set(web + own) - set(shown))
    extra = sorted(set(shown) - set(web + own))
    twice = sorted({name for name in shown if shown.count(name) > 1})
    if missing or extra or twice:
        problems.append(f'figure-color-names.cpp should show every color name once: missing {missing}, '
                        f'not a color {extra}, twice {twice}')
    if sorted(bold) != sorted(own):
        problems.append(f'figure-color-names.cpp puts {bold} in bold, not the library\'s own {own}')


def main():
    source, compiler = Path(sys.argv[1]).resolve(), sys.argv[2]
    problems = []
    check_build_errors(source, compiler, problems)
    check_event_scripts(source, problems)
    check_color_names(source, problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
