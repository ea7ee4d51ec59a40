#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""The library's layers point one way, and the platform ends where its folders say.

Every #include in the library's sources is checked against the table below: a part may include
its own files and those of the parts it lists, nothing else. Qt's headers appear only in the
back-end folders named qt/ (with X's, which only the window back end asks, and fontconfig's,
which only the text back end asks), GStreamer's only in sound/gst/. A back-end folder's
headers are its own part's: another part's back end reaches it through the interfaces above it,
never one back end into another. And what a source file uses of another file is declared in
that file's header, not again in the source file, where no compiler would see the two drift
apart.

usage: layers_test.py SOURCE-DIR
"""
import pathlib
import re
import sys

# Folder prefixes, most specific first, and the part each belongs to.
PARTS = [
    ('common/', 'common'),
    ('errors/', 'errors'),
    ('strings/', 'strings'),
    ('random/', 'random'),
    ('console/framework/', 'framework'),
    ('graphics/raster/', 'raster'),
    ('graphics/services/', 'drawing'),
    ('sound/gst/', 'media'),
    ('console/', 'console'),
    ('graphics/', 'graphics'),
    ('sound/', 'sound'),
    ('shell/', 'shell'),
    ('student/', 'student'),
]
# The public headers belong to the part that implements them.
PUBLIC = {'vantry/errors.h': 'errors', 'vantry/strings.h': 'strings', 'vantry/random.h': 'random',
          'vantry/console.h': 'console', 'vantry/graphics.h': 'graphics', 'vantry/sound.h': 'sound',
          'vantry.h': 'everything'}
# What each part may use besides itself, lowest layer first.
USES = {
    'common': set(),
    'errors': set(),
    'strings': {'errors'},
    'random': {'errors'},
    'framework': {'common'},
    'raster': set(),
    'drawing': {'common', 'framework', 'raster'},
    'media': {'common'},
    'console': {'common', 'errors', 'strings', 'framework'},
    'graphics': {'common', 'errors', 'strings', 'framework', 'drawing'},
    'sound': {'common', 'errors', 'strings', 'media'},
    'shell': {'common', 'errors', 'strings', 'random', 'framework', 'drawing', 'media', 'console', 'graphics', 'sound'},
    'student': {'everything'},
}
QT = re.compile(r'^Q[A-Za-z]*$|^Qt[A-Za-z]*/|^xcb/|^fontconfig/')
# The folders that hold a part's code over one outside library.
BACK_END = re.compile(r'/(qt|gst|dw)/')
# A function declared at namespace scope, without a body: "Type *Name(Args);".
DECLARATION = re.compile(r'^(?!return\b|using\b|typedef\b|static_assert\b|extern "C")[A-Za-z_][\w:<>,*& ]*?[\s*&]'
                         r'([A-Za-z_]\w*)\s*\([^=;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?;\s*(?://.*)?$')
GSTREAMER = re.compile(r'^(gst|glib|glib-object|gio)[/.]')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def part_of(path):
    for prefix, part in PARTS:
        if path.startswith(prefix):
            return part
    return None


def main():
    root = pathlib.Path(sys.argv[1])
    problems = []
    checked = 0
    for source in sorted(root.rglob('*')):
        if source.suffix not in ('.h', '.cpp') or not source.is_file():
            continue
        relative = source.relative_to(root).as_posix()
        part = part_of(relative)
        if part is None:
            continue  # Tests, benchmarks, examples, the build.
        checked += 1
        text = source.read_text()
        if source.suffix == '.cpp' and part != 'student':
            for number, line in enumerate(text.splitlines(), 1):
                declared = DECLARATION.match(line)
                # A declaration of the file's own function, ahead of its definition, is the file's business.
                if declared and not re.search(r'^[^\s/].*\b' + declared.group(1) + r'\s*\([^;]*$', text, re.M):
                    problems.append(f'{relative}:{number}: declares {declared.group(1)}, which another file '
                                    'defines: declare it in that file\'s header')
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, header = match.groups()
            where = f'{relative}:{number}: {part} includes {header}'
            if quote == '<':
                if QT.match(header) and '/qt/' not in relative:
                    problems.append(f'{where}: Qt, X or fontconfig outside a qt/ back-end folder')
                elif GSTREAMER.match(header) and not relative.startswith('sound/gst/'):
                    problems.append(f'{where}: GStreamer outside sound/gst/')
                elif header in PUBLIC:
                    used = PUBLIC[header]
                    if used != part and used not in USES[part]:
                        problems.append(f'{where}: {part} may not use {used}')
                continue
            used = part_of(header)
            if used is None:
                problems.append(f'{where}: not a library header')
            elif part == 'student':
                problems.append(f'{where}: a student program sees only the public headers')
            elif used != part and used not in USES[part]:
                problems.append(f'{where}: {part} may not use {used}')
            elif used != part and BACK_END.search(relative) and BACK_END.search(header):
                problems.append(f'{where}: a back-end header of {used}: use its interface')
    if checked == 0:
        print(f'no library sources under {root}')
        return 1
    if problems:
        print(f'{len(problems)} places cross the layers:')
        print('\n'.join('  ' + p for p in problems))
        return 1
    print(f'ok: {checked} files, every include points down or stays in its part')
    return 0


if __name__ == '__main__':
    sys.exit(main())
