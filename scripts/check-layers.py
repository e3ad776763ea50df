#!/usr/bin/env python3
"""Checks that the folders of src/ form layers.

Reads every `#include "..."` of src/, resolves it as the compiler does (next to
the including file first, then from src/, the one include root the targets
share) and draws the graph between the top-level folders of src/. Fails when
that graph has a cycle, naming the include lines that close it, when a file
outside the scene builders and the composition root includes app/scenes/, and
when one outside the backend and the composition root includes platform/sdl/.

  scripts/check-layers.py            check; print the folder graph on failure
  scripts/check-layers.py --graph    also print the graph (edge list with counts)
"""
import argparse
import collections
import os
import re
import sys

SRC = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# The scene builders, and the composition root that registers them.
SCENES = "app/scenes/"
MAY_INCLUDE_SCENES = ("app/scenes/", "launcher/", "main.cpp", "WebMain.cpp")
# The SDL backend is wired in by the composition root alone, the one target
# that links it; the game library stays free of it.
BACKEND = "platform/sdl/"
MAY_INCLUDE_BACKEND = ("platform/sdl/", "platform/web/", "launcher/", "main.cpp", "WebMain.cpp")


def top_folder(rel):
    """The layer a file of src/ belongs to: its top-level folder, or "." for src/ itself."""
    head, _, rest = rel.partition("/")
    return head if rest else "."


def resolve(src, including, target):
    """The file of src/ an include names (relative to src/), or None when it is not in src/."""
    for base in (os.path.dirname(os.path.join(src, including)), src):
        path = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(path):
            rel = os.path.relpath(path, src)
            return None if rel.startswith("..") else rel.replace(os.sep, "/")
    return None


def read_includes(src):
    """Every include of src/ that names a file of src/: (file, line number, text, included file)."""
    found = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_EXTENSIONS):
                continue
            rel = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        target = resolve(src, rel, m.group(1))
                        if target:
                            found.append((rel, number, line.strip(), target))
    return found


def strongly_connected(nodes, edges):
    """Tarjan's components of the folder graph, each a sorted list; only those that hold a cycle."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                result.append(sorted(component))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return result


def shortest_cycle(start, members, edges):
    """A shortest cycle through `start` that stays inside one component, as a folder list."""
    previous = {start: None}
    queue = collections.deque([start])
    while queue:
        v = queue.popleft()
        for w in sorted(edges[v]):
            if w not in members:
                continue
            if w == start:
                path = [v]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if w not in previous:
                previous[w] = v
                queue.append(w)
    return None


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", default=SRC, help="the source folder to check (default: this clone's src/)")
    parser.add_argument("--graph", action="store_true", help="print the folder graph")
    parser.add_argument("--all", action="store_true", help="name every include line of a cycle, not the first few")
    args = parser.parse_args(argv)

    includes = read_includes(args.src)
    lines = collections.defaultdict(list)  # (from, to) -> include lines
    nodes = set()
    for rel, number, text, target in includes:
        a, b = top_folder(rel), top_folder(target)
        nodes.update((a, b))
        if a != b:
            lines[(a, b)].append(f"src/{rel}:{number}: {text}")
    edges = collections.defaultdict(set)
    for a, b in lines:
        edges[a].add(b)

    def print_graph(out):
        print(f"folder include graph of src/ ({len(lines)} edges; count = include lines):", file=out)
        for (a, b), found in sorted(lines.items()):
            back = " (both ways)" if (b, a) in lines else ""
            print(f"  {a} -> {b}  {len(found)}{back}", file=out)
        pairs = sorted({tuple(sorted(p)) for p in lines if (p[1], p[0]) in lines})
        print(f"pairs that include each other: {len(pairs)}"
              + ("" if not pairs else ": " + ", ".join(f"{a}<->{b}" for a, b in pairs)), file=out)
        if not components:
            # Each folder on the first level above everything it includes.
            level = {}

            def depth(v):
                if v not in level:
                    level[v] = 1 + max((depth(w) for w in edges[v]), default=-1)
                return level[v]

            for v in nodes:
                depth(v)
            print("layers, top first:", file=out)
            for n in sorted(set(level.values()), reverse=True):
                print(f"  {n}: " + ", ".join(sorted(v for v in nodes if level[v] == n)), file=out)

    failures = []
    components = strongly_connected(nodes, edges)
    for members in components:
        failures.append(f"cycle among {len(members)} folders: {', '.join(members)}")
        shown = 3 if not args.all else None
        # Every pair of folders that include each other, then a shortest cycle
        # through each folder that is in no such pair, each named once.
        cycles = [[a, b, a] for a in members for b in members if a < b and b in edges[a] and a in edges[b]]
        paired = {v for cycle in cycles for v in cycle}
        cycles += [shortest_cycle(v, set(members), edges) for v in members if v not in paired]
        seen = set()
        for cycle in cycles:
            key = frozenset(zip(cycle, cycle[1:]))
            if key in seen:
                continue
            seen.add(key)
            failures.append("  " + " -> ".join(cycle) + ", closed by:")
            for a, b in zip(cycle, cycle[1:]):
                found = lines[(a, b)]
                for line in found[:shown]:
                    failures.append(f"    {line}")
                if shown is not None and len(found) > shown:
                    failures.append(f"    ... and {len(found) - shown} more {a} -> {b} (--all names them)")

    scene_users = [(rel, number, text) for rel, number, text, target in includes
                   if target.startswith(SCENES) and not rel.startswith(MAY_INCLUDE_SCENES)]
    if scene_users:
        failures.append("only the scene builders and the composition root include app/scenes/:")
        failures.extend(f"  src/{rel}:{number}: {text}" for rel, number, text in scene_users)

    backend_users = [(rel, number, text) for rel, number, text, target in includes
                     if target.startswith(BACKEND) and not rel.startswith(MAY_INCLUDE_BACKEND)]
    if backend_users:
        failures.append("only the backend and the composition root include platform/sdl/:")
        failures.extend(f"  src/{rel}:{number}: {text}" for rel, number, text in backend_users)

    if args.graph or failures:
        print_graph(sys.stdout if not failures else sys.stderr)
    if failures:
        print("\n".join(failures), file=sys.stderr)
        print("check-layers: FAILED", file=sys.stderr)
        return 1
    print(f"check-layers: {len(nodes)} folders of src/, {len(includes)} includes, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
