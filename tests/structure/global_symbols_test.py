#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""The library defines no global name of its own beyond what its public headers declare.

A student's program shares one global namespace with the library: a function the library
defined there under some internal name would be silently replaced by a student's function of
that name. So every name the built library defines must be declared in include/, or live in
the library's own namespace (vantry::), or be an out-of-line copy of someone else's inline code
(templates and inline functions of the standard library and Qt), which the linker merges.

usage: global_symbols_test.py LIBRARY INCLUDE-DIR
"""
import pathlib
import re
import subprocess
import sys

# Prefixes the compiler puts before the entity a symbol belongs to.
SPECIAL = re.compile(r'^(?:typeinfo name for|typeinfo for|vtable for|VTT for|construction vtable for .*? in|'
                     r'guard variable for|non-virtual thunk to|virtual thunk to|covariant return thunk to|'
                     r'reference temporary #\d+ for|TLS init function for|TLS wrapper function for) ')
# Whose inline code a vague-linkage (weak) copy may come from.
OUTSIDE = re.compile(r'^(?:std|__gnu_cxx|__cxxabiv1|Q[A-Za-z0-9_]*|qt_[A-Za-z0-9_]*|q[A-Z][A-Za-z0-9_]*)$')
WEAK_TYPES = set('WVvwu')
# The C and C++ runtimes' entries the library takes the place of: to say where a throw, a failed
# assert or a division by zero happened, and to end a program by quick_exit in the console as by
# exit. The names are the implementation's, which no program defines.
REPLACED = {'__cxa_throw', '__assert_fail', '__ubsan_handle_divrem_overflow', '__ubsan_handle_divrem_overflow_abort',
            'quick_exit'}


def public_names(include_dir):
    names = set()
    for header in pathlib.Path(include_dir).rglob('*.h'):
        for line in header.read_text().splitlines():
            code = line.split('//', 1)[0]
            names.update(re.findall(r'\b([A-Za-z_]\w*)\s*\(', code))
            names.update(re.findall(r'\bclass\s+([A-Za-z_]\w*)', code))
    return names


def entity(name):
    """What a demangled symbol names, without what the compiler and templates put before it:
    'typeinfo for a::b', 'void a::f<int>(int)' -> 'a::b', 'a::f<int>(int)'."""
    name = SPECIAL.sub('', name)
    if name.startswith('operator'):
        return name
    depth, start = 0, 0
    for i, c in enumerate(name):
        if c in '<(':
            if c == '(' and depth == 0:
                break
            depth += 1
        elif c in '>)':
            depth -= 1
        elif c == ' ' and depth == 0:
            start = i + 1  # A template function's return type ends here.
    return name[start:]


def outermost(name):
    """The first component of a demangled name: 'a::b<c>::d(int)' -> 'a'."""
    name = entity(name)
    for i, c in enumerate(name):
        if c in '<([ ' or name.startswith('::', i):
            return name[:i]
    return name


def mangled_outermost(mangled):
    """The first component of a nested name c++filt could not read: '_ZN11QMetaObject...'."""
    match = re.match(r'_ZN(?:[KVr]*)(\d+)', mangled)
    if not match:
        return ''
    length = int(match.group(1))
    return mangled[match.end():match.end() + length]


def from_outside(mangled, name):
    """A weak copy of someone else's inline code: the standard library's, Qt's, or a type's
    typeinfo that belongs to no namespace (function types such as void ())."""
    if mangled.startswith('DW.ref.'):
        return True
    if name == mangled and mangled.startswith('_Z'):
        return bool(OUTSIDE.match(mangled_outermost(mangled)))
    first = outermost(name)
    if first == '' or OUTSIDE.match(first):
        return True
    # Qt's inline operators on its own types, such as operator+(QByteArray const&, char).
    return first.startswith('operator') and re.search(r'\bQ[A-Z]\w*', name) is not None


def main():
    library, include_dir = sys.argv[1], sys.argv[2]
    listing = subprocess.run(['nm', '--defined-only', '--extern-only', '-P', library],
                             check=True, capture_output=True, text=True).stdout
    symbols = []
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) >= 2 and not line.endswith(':'):
            # AddressSanitizer pairs each global with an indicator named after it.
            symbols.append((re.sub(r'^__odr_asan[._]', '', fields[0]), fields[1]))
    demangled = subprocess.run(['c++filt'], input='\n'.join(s for s, _ in symbols), check=True,
                               capture_output=True, text=True).stdout.splitlines()
    public = public_names(include_dir)
    stray = set()
    for (mangled, kind), name in zip(symbols, demangled):
        first = outermost(name)
        if first == 'vantry' or first in public or name in REPLACED:
            continue
        if kind in WEAK_TYPES and from_outside(mangled, name):
            continue
        stray.add(f'{kind} {name}')
    if stray:
        print(f'{len(stray)} global names defined by {library} but not declared in {include_dir}:')
        for entry in sorted(stray):
            print('  ' + entry)
        return 1
    print(f'ok: every global name in {library} is public or in namespace vantry')
    return 0


if __name__ == '__main__':
    sys.exit(main())
