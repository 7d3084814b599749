#!/usr/bin/env python3
"""Fails on an #include "..." that points up or sideways against the layer order.

The layers, bottom first: engine, services, timer, battle, skills, shop, ai, frontend, app.
A file may include its own layer and the layers below it. Inside engine/, the backends
(engine/sdl, engine/headless, engine/web) are reachable only from app/, from themselves and from
the tests and benchmarks; the rest of engine/ includes none of them. A test under tests/<layer>/
may include that layer and below, and the test folders of those layers; tests/sdl is the window
backend's suite and draws the game's scenes, so it stands with app/.

Usage: check_layers.py [ROOT]   (ROOT: the source tree, default: the folder above tools/)
Prints one line per offending include, "file:line: ...", and exits 1 when there is any.
"""
import os
import re
import sys

LAYERS = ["engine", "services", "timer", "battle", "skills", "shop", "ai", "frontend", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
BACKENDS = ("sdl", "headless", "web")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def unit_of(path):
    """(layer, backend) of a path relative to the root, or None when no layer owns it."""
    parts = path.split("/")
    if parts[0] == "tests" and len(parts) > 2:
        layer = "app" if parts[1] == "sdl" else parts[1]
        return (layer, "tests") if layer in RANK else None
    if parts[0] == "bench":
        return ("app", "tests")
    if parts[0] in RANK:
        backend = parts[1] if parts[0] == "engine" and len(parts) > 2 and parts[1] in BACKENDS else None
        return (parts[0], backend)
    return None


def target_of(include, including_dir, root):
    """The root-relative path an include names, as the compiler would find it."""
    beside = os.path.normpath(os.path.join(including_dir, include))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    return os.path.normpath(include)


def problem(source, target):
    """Why `source` may not include `target` (root-relative paths), or None."""
    here, there = unit_of(source), unit_of(target)
    if there is None:
        return None
    (layer, kind), (to_layer, to_kind) = here, there
    if to_kind == "tests":
        if kind != "tests":
            return "includes a test file"
        if RANK[to_layer] > RANK[layer]:
            return f"points up: tests of {layer} include tests of {to_layer}"
        return None
    if RANK[to_layer] > RANK[layer]:
        return f"points up: {layer} includes {to_layer}"
    if to_kind in BACKENDS:
        allowed = layer == "app" or kind == "tests" or kind == to_kind
        if not allowed:
            where = f"engine/{kind}" if kind in BACKENDS else layer
            return f"reaches a backend: {where} includes engine/{to_kind}"
    return None


def check(root):
    faults = []
    for top in LAYERS + ["tests", "bench"]:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                full = os.path.join(folder, name)
                source = os.path.relpath(full, root).replace(os.sep, "/")
                if unit_of(source) is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = target_of(m.group(1), os.path.dirname(source), root)
                        why = problem(source, target.replace(os.sep, "/"))
                        if why:
                            faults.append(f'{source}:{number}: #include "{m.group(1)}" {why}')
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
