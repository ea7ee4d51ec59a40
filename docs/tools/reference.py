#!/usr/bin/env python3
# SPDX-License-Identifier: Zlib
"""The reference's examples and declarations, filled into docs/*.md from the real programs.

Between two marker lines in any docs/*.md file,
    <!-- example NAME -->          ... <!-- end example -->
    <!-- declaration NAME -->      ... <!-- end declaration -->
this tool puts docs/examples/NAME.cpp as it is, what the built program doc-NAME writes when it
runs in the terminal host (with NAME.input as its standard input, NAME.events as its mouse),
and the picture it draws (docs/pictures/NAME.png); or NAME's declaration from the public
headers, with its comment. Nothing else in the files changes.

usage: reference.py --write --build BUILD    rewrite docs/ from the built examples
       reference.py --check --build BUILD    fail, saying what differs, when docs/ is not what
                                             the examples give now, or a call has no section
Options for a docs tree elsewhere (the tool's own test): --docs DIR, --include DIR, --programs
DIR (where doc-NAME is built; BUILD/docs/examples by default), --jobs N.
Python 3 and its standard library only.
"""
import argparse
import concurrent.futures
import dataclasses
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / 'examples' / 'grading'))
from compare import Png, ReadError  # noqa: E402 (the kit's PNG reader, standard library only)
TIMEOUT = 30  # seconds for one example; they take a fraction of one
SETTINGS = {  # the terminal host, headless and the same on every run
    'VANTRY_HOST': 'terminal',
    'VANTRY_CLOCK': 'virtual',
    'VANTRY_ECHO_INPUT': '1',
    'VANTRY_SCREEN': '1440x900@96',
    'VANTRY_SEED': '1',  # the random numbers an example shows are those of every run
}
# Settings of the hosts and of Qt that would change what a program shows, never inherited.
UNSET = ('VANTRY_EVENTS', 'VANTRY_FRAMES', 'VANTRY_SNAPSHOT', 'VANTRY_TOOLKIT_LOG', 'VANTRY_SCROLLBACK',
         'QT_QPA_PLATFORM', 'QT_SCALE_FACTOR', 'QT_FONT_DPI', 'QT_SCREEN_SCALE_FACTORS', 'QT_ENABLE_HIGHDPI_SCALING')

OPENING = re.compile(r'^<!-- (example|declaration) ([A-Za-z0-9_.-]+) -->\s*$')
ANY_MARKER = re.compile(r'^<!-- (end )?(example|declaration)\b.*-->\s*$')
STATUS_LINE = '<!-- exit status {} -->'


@dataclasses.dataclass
class Run:
    """What one example gave: its transcript, exit status and picture (None: it drew nothing)."""
    transcript: bytes = b''
    status: int = 0
    picture: Path | None = None
    failure: str = ''  # why it gave nothing usable


@dataclasses.dataclass
class Problems:
    stale: list = dataclasses.field(default_factory=list)   # --write fixes these
    broken: list = dataclasses.field(default_factory=list)  # someone has to


# --- The public headers ----------------------------------------------------------------------

def strip_comment(line):
    """The code of a line without its // comment (the headers have no /* */ ones)."""
    code, quoted = [], None
    i = 0
    while i < len(line):
        c = line[i]
        if quoted:
            if c == '\\':
                code.append(line[i:i + 2])
                i += 2
                continue
            if c == quoted:
                quoted = None
        elif c in '"\'':
            quoted = c
        elif line.startswith('//', i):
            break
        code.append(c)
        i += 1
    return ''.join(code)


def read_declarations(include):
    """{name: [(header, lines)]} for the functions at file scope and the classes of the headers.

    A function's lines are its declaration with their comments; a class's are the comment just
    above it and the whole class."""
    found = {}
    headers = sorted(include.glob('*.h')) + sorted(include.glob('*/*.h'))
    for header in headers:
        lines = header.read_text(encoding='utf-8').splitlines()
        i = 0
        while i < len(lines):
            code = strip_comment(lines[i]).strip()
            if code.startswith('#'):  # the preprocessor, with its continued lines
                while lines[i].rstrip().endswith('\\') and i + 1 < len(lines):
                    i += 1
                i += 1
                continue
            if not code:
                i += 1
                continue
            start, depth, text = i, 0, ''
            while i < len(lines):
                part = strip_comment(lines[i])
                text += ' ' + part
                depth += part.count('{') - part.count('}')
                i += 1
                if depth == 0 and part.rstrip().endswith(';'):
                    break
            body = lines[start:i]
            words = re.match(r'\s*(class|struct)\s+([A-Za-z_]\w*)', text)
            if words:
                name = words.group(2)
                above = start
                while above > 0 and lines[above - 1].lstrip().startswith('//') and \
                        not lines[above - 1].lstrip().startswith('// ---'):
                    above -= 1
                body = lines[above:i]
            else:
                call = re.search(r'([A-Za-z_]\w*)\s*\(', text)
                if not call or re.match(r'\s*(using|namespace|typedef|template)\b', text):
                    continue
                name = call.group(1)
            found.setdefault(name, []).append((header, body))
    return found


def declaration_block(entries):
    lines = [line for _, body in entries for line in body]
    if len(lines) == 1:  # the padding that lines comments up in the header, cut to two spaces
        lines = [re.sub(r';\s{2,}//', ';  //', lines[0])]
    return fenced('cpp', '\n'.join(lines))


# --- Running the examples --------------------------------------------------------------------

def fenced(language, text):
    """A code block that holds text as it is, backticks in it included."""
    longest = max((len(m) for m in re.findall(r'`+', text)), default=0)
    fence = '`' * max(3, longest + 1)
    return f'{fence}{language}\n{text}\n{fence}'


def run_example(name, examples, programs, scratch):
    program = programs / f'doc-{name}'
    source = examples / f'{name}.cpp'
    if not program.is_file():
        return Run(failure=f'doc-{name} is not built (looked for {program})')
    if program.stat().st_mtime < source.stat().st_mtime:
        return Run(failure=f'doc-{name} is older than {source.name}: build it again')
    folder = scratch / name
    folder.mkdir()
    env = {k: v for k, v in os.environ.items() if k not in UNSET}
    env.update(SETTINGS)
    runtime = folder / 'runtime'
    runtime.mkdir(mode=0o700)
    env['XDG_RUNTIME_DIR'] = str(runtime)
    # A sanitized build leaves the crashes of the examples that crash to Vantry's own reports.
    sanitizer = env.get('ASAN_OPTIONS', '')
    env['ASAN_OPTIONS'] = (sanitizer + ':' if sanitizer else '') + 'handle_segv=0:handle_sigfpe=0:handle_abort=0'
    # Relative names, from a folder of the run's own, so that no message holds a scratch path.
    env['VANTRY_SNAPSHOT'] = f'{name}.png'
    events = examples / f'{name}.events'
    if events.is_file():
        shutil.copyfile(events, folder / events.name)
        env['VANTRY_EVENTS'] = events.name
    given = examples / f'{name}.input'
    with open(given if given.is_file() else os.devnull, 'rb') as stdin:
        try:
            done = subprocess.run([str(program)], stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  cwd=folder, env=env, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return Run(failure=f'doc-{name} did not end within {TIMEOUT} seconds')
    status = done.returncode if done.returncode >= 0 else 128 - done.returncode
    picture = folder / f'{name}.png'
    return Run(done.stdout, status, picture if picture.is_file() else None)


def example_block(name, source_text, run, picture_link):
    parts = [fenced('cpp', source_text.rstrip('\n'))]
    if run.transcript:
        text = run.transcript.decode('utf-8', errors='replace')
        parts.append('Output:')
        parts.append(fenced('text', text[:-1] if text.endswith('\n') else text))
    if run.picture:
        parts.append(f'![{name}]({picture_link})')
    block = '\n\n'.join(parts)
    if run.status:
        block += '\n' + STATUS_LINE.format(run.status)
    return block


# --- Pictures, compared by their pixels ------------------------------------------------------

# Pixels that may differ in a picture that is still the one the page shows: another release's
# font rasteriser (Debian 13's Qt and FreeType against Debian 12's, where docs/ is made) places
# an antialiased edge of a glyph or two otherwise. A drawing that has changed differs in many more.
FEW_PIXELS = 16

# Examples that draw in the faces fontconfig stands in for other computers' font names, which
# another release's FreeType hints otherwise across whole words (Debian 13 moves Nimbus Sans's
# stems by a pixel): the share of their pixels that may differ. What they print, which names the
# faces, is still compared exactly.
MACHINE_FACES = {'font-stand-ins': 0.03}


def same_picture(a, b, share=0.0):
    """The same bytes, or the same pixels but for a few (or for share of them): the grading kit's
    reader decodes them."""
    if a.read_bytes() == b.read_bytes():
        return True
    try:
        pa, pb = Png(a), Png(b)
        if pa.size() != pb.size():
            return False
        ra, rb = pa.rgba(), pb.rgba()
        if ra == rb:
            return True
        differing, allowed = 0, max(FEW_PIXELS, int(share * len(ra) / 4))
        for at in range(0, len(ra), 4):
            if ra[at:at + 4] != rb[at:at + 4]:
                differing += 1
                if differing > allowed:
                    return False
        return True
    except ReadError:
        return False


# --- The docs files --------------------------------------------------------------------------

def parse_markers(path, text, problems, unpaired):
    """[(kind, name, first, last)]: the line numbers of each pair of markers, 0-based. The names
    of examples whose markers are broken go to unpaired: they are still run, and their
    pictures kept."""
    lines, pairs, i = text.split('\n'), [], 0
    while i < len(lines):
        opening = OPENING.match(lines[i])
        if not opening:
            if ANY_MARKER.match(lines[i]):
                problems.broken.append(f'{path}:{i + 1}: a marker without its pair: {lines[i].strip()}')
            i += 1
            continue
        kind, name = opening.groups()
        end = f'<!-- end {kind} -->'
        for j in range(i + 1, len(lines)):
            if lines[j].strip() == end:
                pairs.append((kind, name, i, j))
                i = j + 1
                break
            if OPENING.match(lines[j]):
                problems.broken.append(f'{path}:{i + 1}: <!-- {kind} {name} --> has no "{end}" before the next marker')
                unpaired.add(name)
                i = j
                break
        else:
            problems.broken.append(f'{path}:{i + 1}: <!-- {kind} {name} --> has no "{end}"')
            unpaired.add(name)
            i = len(lines)
    return pairs


def fill(text, pairs, block_for):
    lines = text.split('\n')
    for kind, name, first, last in reversed(pairs):
        block = block_for(kind, name)
        if block is not None:
            lines[first + 1:last] = block.split('\n')
    return '\n'.join(lines)


def short_diff(old, new, label):
    diff = list(difflib.unified_diff(old.split('\n'), new.split('\n'), f'{label} (now)',
                                     f'{label} (from the examples)', n=1, lineterm=''))
    shown = diff[:40]
    if len(diff) > len(shown):
        shown.append(f'... {len(diff) - len(shown)} more lines of difference')
    return '\n'.join('    ' + line for line in shown)


def headings(text):
    """The names in `backticks` of each ### heading."""
    names = set()
    for line in text.split('\n'):
        if line.startswith('### '):
            names.update(re.findall(r'`([A-Za-z_]\w*)', line))
    return names


def check_examples(docs, examples, markers, unpaired, declarations, problems):
    """The examples to run: those the markers place, and those of broken markers (whose
    pictures are kept). A marker naming a missing file, and a file nothing places, are errors."""
    placed = {name for pairs in markers.values() for kind, name, *_ in pairs if kind == 'example'}
    for path, pairs in markers.items():
        where = path.relative_to(docs.parent)
        for kind, name, first, _ in pairs:
            if kind == 'example' and not (examples / f'{name}.cpp').is_file():
                problems.broken.append(f'{where}:{first + 1}: no example {name} ({examples.relative_to(docs.parent)}/{name}.cpp)')
            if kind == 'declaration' and name not in declarations:
                problems.broken.append(f'{where}:{first + 1}: no declaration {name} in the headers')
    wanted = sorted(name for name in placed | unpaired if (examples / f'{name}.cpp').is_file())
    for source in sorted(examples.glob('*')) if examples.is_dir() else []:
        shown = source.relative_to(docs.parent)
        if source.suffix == '.cpp' and source.stem not in wanted:
            problems.broken.append(f'{shown}: no "<!-- example {source.stem} -->" places it')
        elif source.suffix in ('.input', '.events') and not source.with_suffix('.cpp').is_file():
            problems.broken.append(f'{shown}: there is no {source.stem}.cpp for it')
    return wanted


def check_pictures(docs, pictures, runs, write, problems):
    """Each picture drawn against the one recorded, by their pixels; with write, the recorded
    ones replaced where they differ and removed where no example draws them any more."""
    drawn = {name: run.picture for name, run in runs.items() if run.picture}
    kept = None  # where a picture that differs is kept, to look at
    for name, picture in sorted(drawn.items()):
        recorded = pictures / f'{name}.png'
        shown = recorded.relative_to(docs.parent)
        if not recorded.is_file():
            problems.stale.append(f'{shown} is missing: {name} draws a picture')
        elif not same_picture(recorded, picture, MACHINE_FACES.get(name, 0.0)):
            kept = kept or Path(tempfile.mkdtemp(prefix='vantry-reference-pictures-'))
            shutil.copyfile(picture, kept / picture.name)
            problems.stale.append(f'{shown}: picture differs from what {name} draws now ({kept / picture.name})')
        else:
            continue
        if write:
            pictures.mkdir(exist_ok=True)
            shutil.copyfile(picture, recorded)
    failed = {name for name, run in runs.items() if run.failure}
    for old in sorted(pictures.glob('*.png')) if pictures.is_dir() else []:
        if old.stem not in drawn and old.stem not in failed:
            problems.stale.append(f'{old.relative_to(docs.parent)}: no example draws it now')
            if write:
                old.unlink()


def check_sections(text, pairs, declarations):
    """What the reference lacks: a ### heading and a declaration marker for each public call."""
    public = list(declarations)  # in the headers' order
    named = headings(text)
    declared = {name for kind, name, *_ in pairs if kind == 'declaration'}
    missing = [name for name in public if name not in named]
    unplaced = [name for name in public if name in named and name not in declared]
    unknown = sorted(named - set(public))
    notes = []
    if missing:
        notes.append('no section for ' + ', '.join(missing) + ' in docs/reference.md (a ### `NAME` heading)')
    if unplaced:
        notes.append('no "<!-- declaration NAME -->" in docs/reference.md for ' + ', '.join(unplaced))
    if unknown:
        notes.append('docs/reference.md has a ### heading for ' + ', '.join(unknown) + ', which no header declares')
    return notes


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    action = parser.add_mutually_exclusive_group(required=True)
    action.add_argument('--write', action='store_true', help='rewrite docs/ from the examples')
    action.add_argument('--check', action='store_true', help='fail when docs/ differs from the examples')
    parser.add_argument('--build', required=True, type=Path, help='the build folder')
    parser.add_argument('--docs', type=Path, default=ROOT / 'docs')
    parser.add_argument('--include', type=Path, default=ROOT / 'include')
    parser.add_argument('--programs', type=Path, help='where doc-NAME is built (BUILD/docs/examples)')
    parser.add_argument('--jobs', type=int, default=4)
    args = parser.parse_args()
    docs, build = args.docs.resolve(), args.build.resolve()
    programs = (args.programs or build / 'docs' / 'examples').resolve()
    examples, pictures = docs / 'examples', docs / 'pictures'
    if docs == ROOT / 'docs' and not args.programs:
        command = f'cmake --build {args.build} --target reference'
    else:
        command = ' '.join([sys.executable, sys.argv[0], '--write', '--build', str(args.build), '--docs', str(args.docs),
                            '--include', str(args.include)] + (['--programs', str(args.programs)] if args.programs else []))

    problems = Problems()
    declarations = read_declarations(args.include.resolve())
    files = {path: path.read_text(encoding='utf-8') for path in sorted(docs.glob('*.md'))}
    unpaired = set()
    markers = {path: parse_markers(path.relative_to(docs.parent), text, problems, unpaired) for path, text in files.items()}
    wanted = check_examples(docs, examples, markers, unpaired, declarations, problems)

    with tempfile.TemporaryDirectory(prefix='vantry-reference-') as scratch_name:
        scratch = Path(scratch_name)
        with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
            runs = dict(zip(wanted, pool.map(lambda name: run_example(name, examples, programs, scratch), wanted)))
        problems.broken += [run.failure for run in runs.values() if run.failure]

        def block_for(path):
            def block(kind, name):
                if kind == 'declaration':
                    return declaration_block(declarations[name]) if name in declarations else None
                run = runs.get(name)
                if not run or run.failure:
                    return None  # left as it is
                source = (examples / f'{name}.cpp').read_text(encoding='utf-8')
                return example_block(name, source, run, os.path.relpath(pictures / f'{name}.png', path.parent))
            return block

        updated = {path: fill(text, markers[path], block_for(path)) for path, text in files.items()}
        for path, text in files.items():
            if updated[path] != text:
                shown = path.relative_to(docs.parent)
                problems.stale.append(f'{shown} differs from what the examples give now:\n' + short_diff(text, updated[path], shown))
        check_pictures(docs, pictures, runs, args.write, problems)

    notes = check_sections(files.get(docs / 'reference.md', ''), markers.get(docs / 'reference.md', []), declarations)
    if args.write:
        for path, text in updated.items():
            if text != files[path]:
                path.write_text(text, encoding='utf-8')
                print(f'reference.py: wrote {path.relative_to(docs.parent)}')
        for line in problems.broken + notes:  # a section still to write does not stop the writing
            print(f'reference.py: {line}', file=sys.stderr)
        return 1 if problems.broken else 0
    problems.broken += notes
    if not problems.stale and not problems.broken:
        print(f'docs/ is up to date: {len(runs)} examples, {len(files)} files')
        return 0
    for line in problems.stale + problems.broken:
        print(line)
    if problems.stale:
        print(f'To bring docs/ up to date: {command}')
    return 1


if __name__ == '__main__':
    sys.exit(main())
