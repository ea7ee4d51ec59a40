#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""docs/tools/reference.py on a docs tree of its own (fixture/): --write fills the markers with
the programs' code, output and pictures and the headers' declarations; --check passes on what
--write gave, and for each way docs/ can go wrong it fails, saying what and where, and names the
command that brings docs/ up to date when --write can.

usage: reference_tool_test.py REFERENCE.PY FIXTURE PROGRAMS
"""
import importlib.util
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

TOOL, FIXTURE, PROGRAMS = (Path(arg).resolve() for arg in sys.argv[1:4])
del sys.argv[1:4]

spec = importlib.util.spec_from_file_location('reference', TOOL)
reference = importlib.util.module_from_spec(spec)
spec.loader.exec_module(reference)


def png(width, height, depth_color, rows):
    """A PNG of these rows, each filtered with no filter and packed hard: other bytes, same pixels."""
    depth, color, palette = depth_color

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    header = struct.pack('>IIBBBBB', width, height, depth, color, 0, 0, 0)
    raw = b''.join(b'\0' + row for row in rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + (chunk(b'PLTE', palette) if palette else b'')
            + chunk(b'IDAT', zlib.compress(raw, 1)) + chunk(b'IEND', b''))


def edit(path, old, new, keep_time=False):
    """Replaces old by new in the file; keep_time: as if the program had been built since."""
    times = os.stat(path)
    text = path.read_text()
    assert old in text, f'{old!r} not in {path}'
    path.write_text(text.replace(old, new, 1))
    if keep_time:
        os.utime(path, ns=(times.st_atime_ns, times.st_mtime_ns))


def cut(path, first, last):
    """Takes out the text from first to the next last, both included."""
    text = path.read_text()
    start = text.index(first)
    path.write_text(text[:start] + text[text.index(last, start) + len(last):])


def append(path, text):
    with open(path, 'a') as file:
        file.write(text)


def rgba_rows(path):
    """(width, height, rows) of a PNG's pixels, four bytes each, as the tool reads them."""
    picture = reference.Png(path)
    (width, height), rgba = picture.size(), picture.rgba()
    return width, height, [rgba[y * width * 4:(y + 1) * width * 4] for y in range(height)]


def repack(path):
    width, height, rows = rgba_rows(path)
    path.write_bytes(png(width, height, (8, 6, b''), rows))


def darken(path, pixels=None):
    """Black pixels: all of them, or the first few of the top row."""
    width, height, rows = rgba_rows(path)
    if pixels is None:
        rows = [bytes(len(row)) for row in rows]
    else:
        rows[0] = bytes(4 * pixels) + rows[0][4 * pixels:]
    path.write_bytes(png(width, height, (8, 6, b''), rows))


# name, what changes (given the tree's root), what --check must say ([] when it must pass), and
# whether --write brings docs/ up to date again.
CASES = [
    ('edited example', lambda r: edit(r / 'docs/examples/fixture-greet.cpp', '"Hello, "', '"Hi, "', keep_time=True),
     ['docs/reference.md differs', '-    std::cout << "Hello, "', '+    std::cout << "Hi, "'], True),
    ('example newer than its program', lambda r: os.utime(r / 'docs/examples/fixture-greet.cpp'),
     ['doc-fixture-greet is older than fixture-greet.cpp'], False),
    ('changed input', lambda r: (r / 'docs/examples/fixture-greet.input').write_text('Grace\n'),
     ['docs/reference.md differs', '+What is your name? Grace', '+Hello, Grace!'], True),
    ('output edited by hand', lambda r: edit(r / 'docs/troubleshooting.md', 'A click at x = 1', 'A click at x = 2'),
     ['docs/troubleshooting.md differs', '-A click at x = 2', '+A click at x = 1'], True),
    ('declaration edited by hand', lambda r: edit(r / 'docs/reference.md', '// Ends the program.', '// Ends it.'),
     ['docs/reference.md differs', '+[[noreturn]] void Stop(std::string why);  // Ends the program.'], True),
    ('header comment changed', lambda r: edit(r / 'include/vantry/demo.h', '// Keeps msg.', '// Keeps a copy of msg.'),
     ['docs/reference.md differs', '+    DemoError(std::string msg);  // Keeps a copy of msg.'], True),
    ('stale picture', lambda r: darken(r / 'docs/pictures/fixture-square.png'),
     ['docs/pictures/fixture-square.png: picture differs from what fixture-square draws now'], True),
    ('same pixels, other bytes', lambda r: repack(r / 'docs/pictures/fixture-square.png'), [], True),
    ('a few pixels otherwise, as another font rasteriser draws', lambda r: darken(r / 'docs/pictures/fixture-square.png', 16),
     [], True),
    ('one pixel more than a rasteriser moves', lambda r: darken(r / 'docs/pictures/fixture-square.png', 17),
     ['docs/pictures/fixture-square.png: picture differs from what fixture-square draws now'], True),
    ('missing picture', lambda r: (r / 'docs/pictures/fixture-clicks.png').unlink(),
     ['docs/pictures/fixture-clicks.png is missing'], True),
    ('picture of no example', lambda r: shutil.copyfile(r / 'docs/pictures/fixture-square.png', r / 'docs/pictures/gone.png'),
     ['docs/pictures/gone.png: no example draws it now'], True),
    ('missing section', lambda r: append(r / 'include/vantry/demo.h', 'bool IsDone();  // Whether it is.\n'),
     ['no section for IsDone in docs/reference.md'], False),
    ('section without its declaration', lambda r: cut(r / 'docs/reference.md', '<!-- declaration DrawSquare -->', '<!-- end declaration -->\n'),
     ['no "<!-- declaration NAME -->" in docs/reference.md for DrawSquare'], False),
    ('heading for no call', lambda r: append(r / 'docs/reference.md', '\n### `DrawSqare`\n'),
     ['### heading for DrawSqare, which no header declares'], False),
    ('unknown example', lambda r: append(r / 'docs/reference.md', '\n<!-- example fixture-nosuch -->\n<!-- end example -->\n'),
     ['docs/reference.md:', 'no example fixture-nosuch (docs/examples/fixture-nosuch.cpp)'], False),
    ('unknown declaration', lambda r: append(r / 'docs/reference.md', '\n<!-- declaration NotACall -->\n<!-- end declaration -->\n'),
     ['no declaration NotACall in the headers'], False),
    ('marker without its end', lambda r: edit(r / 'docs/troubleshooting.md', '<!-- end example -->', ''),
     ['docs/troubleshooting.md:3: <!-- example fixture-clicks --> has no "<!-- end example -->"'], False),
    ('input of no example', lambda r: shutil.copyfile(r / 'docs/examples/fixture-greet.input', r / 'docs/examples/fixture-gret.input'),
     ['docs/examples/fixture-gret.input: there is no fixture-gret.cpp for it'], False),
    ('example placed nowhere', lambda r: shutil.copyfile(r / 'docs/examples/fixture-square.cpp', r / 'docs/examples/fixture-spare.cpp'),
     ['docs/examples/fixture-spare.cpp: no "<!-- example fixture-spare -->" places it'], False),
]


class ReferenceTool(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp(prefix='reference-tool-'))
        self.addCleanup(shutil.rmtree, self.root)
        shutil.copytree(FIXTURE, self.root, dirs_exist_ok=True)  # with the sources' times
        for source in (self.root / 'docs/examples').glob('*.cpp'):  # older than the programs
            os.utime(source, ns=(0, (PROGRAMS / f'doc-{source.stem}').stat().st_mtime_ns - 10**9))
        written = self.tool('--write')
        self.assertEqual(written.returncode, 0, written.stdout + written.stderr)

    def tool(self, action):
        return subprocess.run([sys.executable, str(TOOL), action, '--build', str(PROGRAMS), '--docs', str(self.root / 'docs'),
                               '--include', str(self.root / 'include'), '--programs', str(PROGRAMS), '--jobs', '4'],
                              capture_output=True, text=True, timeout=240)

    def test_written_tree(self):
        text = (self.root / 'docs/reference.md').read_text()
        trouble = (self.root / 'docs/troubleshooting.md').read_text()
        for expected in [
            'Text outside the markers stays as it is.\n',
            '<!-- declaration Main -->\n```cpp\nint Main();  // You write this.\n```\n<!-- end declaration -->',
            '```cpp\n// What goes wrong, as a class.\nclass DemoError {\npublic:\n    DemoError(std::string msg);  // Keeps msg.\n};\n```',
            '```cpp\n[[noreturn]] void Stop(std::string why);  // Ends the program.\n```',
            '```cpp\nvoid DrawSquare(double x, double y,\n                double size);                // A square, the pen at its corner.\n```',
            '<!-- example fixture-greet -->\n```cpp\n#include <iostream>\n',
            'Output:\n\n```text\nWhat is your name? Ada\nHello, Ada!\n'
            'Your number: Error: StringToInteger called on illegal number 7 and more\n  at fixture-greet.cpp:10 in Main\n```\n<!-- exit status 1 -->\n<!-- end example -->',
            '    return 0;\n}\n```\n\n![fixture-square](pictures/fixture-square.png)\n<!-- end example -->',
        ]:
            self.assertIn(expected, text)
        self.assertNotIn('Output:', text.split('<!-- example fixture-square -->')[1])
        self.assertIn('A click at x = 1\nError: WaitForMouseDown: no press left in the event script fixture-clicks.events\n',
                      trouble)
        self.assertEqual(sorted(p.name for p in (self.root / 'docs/pictures').iterdir()),
                         ['fixture-clicks.png', 'fixture-square.png'])
        self.assertEqual(reference.Png(self.root / 'docs/pictures/fixture-square.png').size(), (192, 96))
        checked = self.tool('--check')
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_check(self):
        for name, change, says, writable in CASES:
            with self.subTest(name):
                self.setUp()
                change(self.root)
                checked = self.tool('--check')
                self.assertEqual(checked.returncode, 1 if says else 0, checked.stdout + checked.stderr)
                for fragment in says:
                    self.assertIn(fragment, checked.stdout)
                if says:
                    self.assertEqual('To bring docs/ up to date:' in checked.stdout, writable, checked.stdout)
                if writable:
                    self.tool('--write')
                    again = self.tool('--check')
                    self.assertEqual(again.returncode, 0, again.stdout)


if __name__ == '__main__':
    unittest.main(verbosity=2)
