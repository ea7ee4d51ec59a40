#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""Every source file of the project says its licence in one line, and LICENSE holds the text.

Sources are C++, CMake, shell and Python files, the .in templates, and the scripts without an
extension that start with #!. Left out: the reference's example programs and the reference
tool's fixture, which are quoted whole where students read them; the Debian changelog, whose
format has no comments; and build folders.
"""
import os
import sys
from pathlib import Path

ROOT = Path(sys.argv[1])
LINE = 'SPDX-License-Identifier: Zlib'
QUOTED = ('docs/examples/', 'tests/reference_tool/fixture/', 'packaging/changelog.in')
SOURCES = ('.cpp', '.h', '.cmake', '.sh', '.py', '.in', '.yml', '.yaml')


def is_source(path, name):
    if name == 'CMakeLists.txt' or name == 'Dockerfile' or name.endswith(SOURCES):
        return True
    if '.' not in name:
        with open(path, 'rb') as file:
            return file.read(2) == b'#!'
    return False


missing = []
for folder, dirs, files in os.walk(ROOT):
    dirs[:] = [d for d in dirs if not d.startswith(('build', '.git'))]
    for name in files:
        path = Path(folder) / name
        shown = path.relative_to(ROOT).as_posix()
        if shown.startswith(QUOTED) or not is_source(path, name):
            continue
        head = path.read_text(encoding='utf-8', errors='replace').split('\n')[:3]
        if not any(LINE in line for line in head):
            missing.append(shown)

licence = (ROOT / 'LICENSE').read_text(encoding='utf-8') if (ROOT / 'LICENSE').is_file() else ''
if 'freely, subject to the following restrictions' not in licence:
    missing.insert(0, 'LICENSE: no zlib licence text')
for shown in missing:
    print(f'no "{LINE}" in its first lines: {shown}' if not shown.startswith('LICENSE:') else shown)
sys.exit(1 if missing else 0)
