#!/usr/bin/env python3
"""Checks the source tree's include rules; prints each broken one and exits 1.

  - engine modules include each other without a cycle (core at the bottom);
  - engine/ never includes game/; game component folders never include game/scenes/;
  - the libraries that belong to one module appear nowhere else: SDL, cairo and HarfBuzz in
    engine/backend/sdl, Box2D in engine/physics, SQLite in engine/prefs;
  - no game header includes the whole JSON library (content readers use it in their .cpp
    files; a reader's signature needs only the forward header).

The compiler already refuses an include of a module a target does not link; this check covers
what the link graph cannot see: cycles, system headers and the game's own folders.

Usage: include_rules.py SOURCE_ROOT
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
CHECKED_TOPS = ("engine", "game", "app", "tools")

# Header prefix -> the only module folder allowed to include it.
LIBRARY_HOME = {
    "SDL": "engine/backend/sdl",
    "cairo": "engine/backend/sdl",
    "hb.h": "engine/backend/sdl",
    "hb-": "engine/backend/sdl",
    "librsvg": "engine/backend/sdl",
    "box2d/": "engine/physics",
    "sqlite3": "engine/prefs",
}

# Game headers that hold a designer's raw JSON value by value, for a reader further on.
RAW_JSON_HEADERS = {
    "game/flow/level_content.hpp",  # the board layout, read by the puzzle's layout reader
}


def module_of(path):
    """engine/<module> (engine/backend/<name> for backends), game/<folder>, or the top folder."""
    parts = path.split("/")
    if parts[0] == "engine" and len(parts) > 2:
        if parts[1] == "backend" and len(parts) > 3:
            return "engine/backend/" + parts[2]
        return "engine/" + parts[1]
    if parts[0] == "game" and len(parts) > 2:
        return "game/" + parts[1]
    return parts[0]


def source_files(root):
    for top in CHECKED_TOPS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".cpp", ".hpp", ".hpp.in")):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def includes(full):
    with open(full, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def find_cycle(graph):
    """One cycle of `graph` (module -> set of modules) as a list, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    problems = []
    engine_graph = {}
    witness = {}
    for rel, full in source_files(root):
        mod = module_of(rel)
        for number, inc in includes(full):
            where = f"{rel}:{number}"
            target = module_of(inc) if inc.startswith(("engine/", "game/")) else None
            if mod.startswith("engine") and inc.startswith("game/"):
                problems.append(f"{where}: the engine includes the game ({inc})")
            if (mod.startswith("game/") and mod != "game/scenes"
                    and inc.startswith("game/scenes/")):
                problems.append(f"{where}: a component folder includes a scene builder ({inc})")
            for prefix, home in LIBRARY_HOME.items():
                if inc.startswith(prefix) and mod != home:
                    problems.append(f"{where}: {inc} belongs to {home} only")
            if (mod.startswith("game") and rel.endswith(".hpp") and inc == "nlohmann/json.hpp"
                    and rel not in RAW_JSON_HEADERS):
                problems.append(f"{where}: a game header includes {inc}; keep JSON in the "
                                "reader's .cpp (a signature needs only <nlohmann/json_fwd.hpp>)")
            if target and target != mod and mod.startswith("engine/") and target.startswith("engine/"):
                engine_graph.setdefault(mod, set()).add(target)
                witness.setdefault((mod, target), where)
    cycle = find_cycle(engine_graph)
    if cycle:
        steps = [f"{a} -> {b} ({witness[(a, b)]})" for a, b in zip(cycle, cycle[1:])]
        problems.append("engine modules include each other in a circle: " + "; ".join(steps))
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    problems = check(argv[1])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
