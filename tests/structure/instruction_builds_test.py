#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""The raster routines' builds for wider instructions define nothing the rest of the library links to
but their tables of entry points.

Such a file is compiled for instructions that not every processor has, and reached only through
its table once the processor has been asked. Any other function it defines for the linker to see
(an inline function or template from a header, kept out of line) could be the copy the linker
keeps for the whole library, and stop a processor without those instructions wherever it is called.

usage: instruction_builds_test.py OBJECT;OBJECT;...  (the raster part's objects)
"""
import re
import subprocess
import sys

BUILDS = {'spans_avx2.cpp': {'vantry::gfx::raster::kAvx2Spans'}}
# Data the sanitizers add beside a table (AddressSanitizer's marker of one definition): no code.
SANITIZER_DATA = re.compile(r'^__odr_asan[._]')


def main():
    objects = [o for o in sys.argv[1].split(';') if o]
    problems, checked = [], 0
    for source, allowed in BUILDS.items():
        found = [o for o in objects if re.search(re.escape(source) + r'\.o$', o)]
        if len(found) != 1:
            problems.append(f'{source}: {len(found)} objects among {len(objects)}')
            continue
        checked += 1
        listing = subprocess.run(['nm', '--demangle', '--defined-only', found[0]], capture_output=True, text=True,
                                 check=True).stdout
        for line in listing.splitlines():
            fields = line.split(maxsplit=2)
            if len(fields) < 3:
                continue
            kind, name = fields[1], fields[2]
            if kind.islower() and kind not in 'vwu':
                continue  # The file's own.
            if kind in 'BDR' and SANITIZER_DATA.match(name):
                continue
            if name not in allowed:
                problems.append(f'{source}: defines {name} ({kind}) for the linker')
    if problems:
        print('\n'.join(problems))
        return 1
    print(f'ok: {checked} builds define only their tables')
    return 0


if __name__ == '__main__':
    sys.exit(main())
