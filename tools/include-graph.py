#!/usr/bin/env python3
"""Include graph against link graph.

For every library of src/ (one per folder; engine/backend_sdl is its own),
every test executable of tests/ and the benchmark executable, print the layers
its files include and the layers it links, and flag every difference:

  - a layer included but not linked (the include builds only because some
    other library drags the layer in),
  - a layer linked but never included (a dependency that is not there),
  - for libraries, a layer linked PRIVATE although one of the folder's headers
    includes it (whoever includes that header needs it too), or linked PUBLIC
    although only the folder's .cpp files include it.

Test fixtures (headers under tests/) count for the executables that include
them. Only our own layers are compared; system and third-party libraries are
left out. Exit status 1 when anything is flagged.

Usage: tools/include-graph.py [--repo DIR] [--quiet]
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SRC_EXT = ('.cpp', '.h', '.hpp', '.inl')


def layer_of_src_path(rel):
    """Layer (library) of a path under src/: 'engine/backend_sdl/x.h' -> 'engine_sdl'."""
    parts = rel.split('/')
    if parts[0] == 'engine' and len(parts) > 1 and parts[1] == 'backend_sdl':
        return 'engine_sdl'
    return parts[0]


def files_under(root, skip=()):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if os.path.join(dirpath, d) not in skip)
        for f in sorted(filenames):
            if f.endswith(SRC_EXT):
                yield os.path.join(dirpath, f)


def includes_of(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return INCLUDE.findall(f.read())


class Resolver:
    def __init__(self, repo):
        self.src = os.path.join(repo, 'src')
        self.tests = os.path.join(repo, 'tests')

    def layers(self, path, test_local, seen=None):
        """Layers a file includes. Headers of tests/ (when test_local) are followed,
        since what they include is what their includer needs."""
        seen = set() if seen is None else seen
        out = set()
        here = os.path.dirname(path)
        for inc in includes_of(path):
            if test_local:
                # tests/ is on the test executables' include path before src/,
                # and quoted includes look beside the including file first.
                for cand in (os.path.join(here, inc), os.path.join(self.tests, inc)):
                    cand = os.path.normpath(cand)
                    if os.path.isfile(cand) and cand.startswith(self.tests + os.sep):
                        if cand not in seen:
                            seen.add(cand)
                            out |= self.layers(cand, True, seen)
                        break
                else:
                    if os.path.isfile(os.path.join(self.src, inc)):
                        out.add(layer_of_src_path(inc))
                continue
            if os.path.isfile(os.path.join(self.src, inc)):
                out.add(layer_of_src_path(inc))
            elif os.path.isfile(os.path.join(here, inc)):
                rel = os.path.relpath(os.path.join(here, inc), self.src)
                out.add(layer_of_src_path(rel))
        return out


def strip_comments(text):
    return re.sub(r'#[^\n]*', '', text)


def calls(text, name):
    """Argument lists (split on whitespace) of every call of `name(...)`."""
    for m in re.finditer(r'\b' + re.escape(name) + r'\s*\(([^)]*)\)', text):
        yield m.group(1).split()


def layer_of_target(t):
    if t.startswith('fontanal_') and t != 'fontanal_warnings':
        return t[len('fontanal_'):]
    return None


def split_links(args):
    """{'PUBLIC': set, 'PRIVATE': set, 'INTERFACE': set} of our layers."""
    out = {'PUBLIC': set(), 'PRIVATE': set(), 'INTERFACE': set()}
    mode = 'PUBLIC'
    for a in args:
        if a in out:
            mode = a
            continue
        lay = layer_of_target(a)
        if lay:
            out[mode].add(lay)
    return out


def read(path):
    with open(path, encoding='utf-8') as f:
        return strip_comments(f.read())


def library_links(repo):
    """Layer -> visibility -> set of layers, from src/CMakeLists.txt and src/app."""
    links = {}
    src_cmake = read(os.path.join(repo, 'src', 'CMakeLists.txt'))
    app_cmake = read(os.path.join(repo, 'src', 'app', 'CMakeLists.txt'))
    for text in (src_cmake, app_cmake):
        for args in calls(text, 'target_link_libraries'):
            lay = layer_of_target(args[0]) if args else None
            if not lay or '$' in args[0]:
                continue
            got = split_links(args[1:])
            cur = links.setdefault(lay, {'PUBLIC': set(), 'PRIVATE': set(), 'INTERFACE': set()})
            for k in cur:
                cur[k] |= got[k]
        for args in calls(text, 'fontanal_game_library'):
            if args and not args[0].startswith('$'):
                links[args[0]] = split_links(args[1:])
    return links


def test_links(repo):
    text = read(os.path.join(repo, 'tests', 'CMakeLists.txt'))
    out = {}
    for args in calls(text, 'fontanal_tests'):
        if args and not args[0].startswith('$'):
            got = split_links(args[1:])
            out[args[0]] = got['PUBLIC'] | got['PRIVATE'] | got['INTERFACE']
    return out


def bench_links(repo):
    text = read(os.path.join(repo, 'bench', 'CMakeLists.txt'))
    for args in calls(text, 'target_link_libraries'):
        if args and args[0] == 'fontanal_bench':
            got = split_links(args[1:])
            return got['PUBLIC'] | got['PRIVATE'] | got['INTERFACE']
    return set()


def fmt(s):
    return ' '.join(sorted(s)) if s else '-'


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--repo', default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument('--quiet', action='store_true', help='print only the differences')
    opt = ap.parse_args()
    repo = opt.repo
    res = Resolver(repo)
    src = res.src
    problems = 0

    # Libraries: one per src folder, engine/backend_sdl apart from engine.
    folders = {}
    sdl_dir = os.path.join(src, 'engine', 'backend_sdl')
    for name in sorted(os.listdir(src)):
        d = os.path.join(src, name)
        if os.path.isdir(d):
            folders[name] = list(files_under(d, skip={sdl_dir}))
    if os.path.isdir(sdl_dir):
        folders['engine_sdl'] = list(files_under(sdl_dir))
    links = library_links(repo)

    print('libraries (src/): includes | links   [H = a header includes it]')
    for lay, files in folders.items():
        in_header, in_cpp = set(), set()
        for f in files:
            # app/main.cpp is the executable, not the library
            if lay == 'app' and os.path.basename(f) == 'main.cpp':
                continue
            got = res.layers(f, False) - {lay}
            (in_header if f.endswith(('.h', '.hpp', '.inl')) else in_cpp).update(got)
        inc = in_header | in_cpp
        lk = links.get(lay, {'PUBLIC': set(), 'PRIVATE': set(), 'INTERFACE': set()})
        linked = lk['PUBLIC'] | lk['PRIVATE'] | lk['INTERFACE']
        flags = []
        for m in sorted(inc - linked):
            flags.append(f'includes {m} but does not link it')
        for m in sorted(linked - inc):
            flags.append(f'links {m} but never includes it')
        for m in sorted(in_header & lk['PRIVATE']):
            flags.append(f'{m} is PRIVATE but a header includes it (make it PUBLIC)')
        for m in sorted((lk['PUBLIC'] | lk['INTERFACE']) - in_header):
            if m in inc:
                flags.append(f'{m} is PUBLIC but only .cpp files include it (make it PRIVATE)')
        shown = ' '.join(sorted((m + ('(H)' if m in in_header else '')) for m in inc)) or '-'
        pub = fmt(lk['PUBLIC'] | lk['INTERFACE'])
        if not opt.quiet or flags:
            print(f'  {lay:10} includes: {shown}')
            print(f'  {"":10} links:    PUBLIC {pub}; PRIVATE {fmt(lk["PRIVATE"])}')
        for fl in flags:
            print(f'  {"":10} !! {fl}')
        problems += len(flags)

    # Executables: the tests of each folder and the benchmarks.
    def executable(name, files, linked):
        nonlocal problems
        inc = set()
        for f in files:
            inc |= res.layers(f, True)
        flags = [f'includes {m} but does not link it' for m in sorted(inc - linked)]
        flags += [f'links {m} but never includes it' for m in sorted(linked - inc)]
        if not opt.quiet or flags:
            print(f'  {name:16} includes: {fmt(inc)}')
            print(f'  {"":16} links:    {fmt(linked)}')
        for fl in flags:
            print(f'  {"":16} !! {fl}')
        problems += len(flags)

    # The game's executable: main.cpp alone, on the app library.
    app_text = read(os.path.join(repo, 'src', 'app', 'CMakeLists.txt'))
    main_links = set()
    for args in calls(app_text, 'target_link_libraries'):
        if args and args[0] == 'fontanal':
            got = split_links(args[1:])
            main_links = got['PUBLIC'] | got['PRIVATE'] | got['INTERFACE']
    main_cpp = os.path.join(src, 'app', 'main.cpp')
    if os.path.isfile(main_cpp):
        print('game executable (src/app/main.cpp): includes | links')
        executable('fontanal', [main_cpp], main_links)

    print('tests (tests/<folder>): includes | links')
    tl = test_links(repo)
    for folder in sorted(tl):
        d = os.path.join(res.tests, folder)
        files = [f for f in files_under(d) if f.endswith('.cpp')] if os.path.isdir(d) else []
        executable('test_' + folder, files, tl[folder])

    bench_dir = os.path.join(repo, 'bench')
    if os.path.isdir(bench_dir):
        print('bench: includes | links')
        files = [f for f in files_under(bench_dir) if f.endswith('.cpp')]
        executable('fontanal_bench', files, bench_links(repo))

    print(f'{problems} difference(s)' if problems else 'include graph and link graph agree')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
