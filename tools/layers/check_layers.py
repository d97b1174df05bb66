#!/usr/bin/env python3
"""Checks who may include whom (docs/architecture.md, "Layers"); lists every breach.

Usage: check_layers.py [ROOT]   exit status 1 when a rule is broken.
"""
import pathlib
import re
import sys

# Device and physics libraries, and the one engine folder that may include each.
LIBRARIES = {
    "SDL": "src/engine/sdl",
    "AL": "src/engine/sdl",
    "box2d": "src/engine/physics",
}
# Engine folders that only entry points and tests may include: the front ends.
FRONT_ENDS = ("engine/sdl", "engine/web")
# The game folders. No two of them may include each other, directly or round a loop.
GAME_FOLDERS = ["physics", "player", "items", "dialogue", "audio", "combat", "scenery", "flow"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCES = ("src", "tests", "bench", "tools")


def library_of(header):
    first = re.split(r"[/.]", header, maxsplit=1)[0]
    for name in LIBRARIES:
        if first == name or (name == "SDL" and first.startswith("SDL")):
            return name
    return None


def includes(path):
    return INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace"))


def check(root):
    root = pathlib.Path(root)
    files = [p for d in SOURCES for p in (root / d).rglob("*") if p.suffix in (".h", ".cpp")]
    # Engine headers that include a library themselves pass it on to whoever includes them.
    exposing = {
        p.relative_to(root / "src").as_posix()
        for p in files
        if p.suffix == ".h" and any(kind == "<" and library_of(h) for kind, h in includes(p))
    }
    # A new folder under src/ must be placed first, or its includes would go unchecked.
    problems = [
        f"src/{d.name}/: a folder the layer check does not know; add it to GAME_FOLDERS"
        for d in sorted((root / "src").glob("*/"))
        if d.is_dir() and d.name not in GAME_FOLDERS + ["engine", "app"]
    ]
    game_includes = []  # (folder, included folder, where) between game folders
    for path in files:
        rel = path.relative_to(root).as_posix()
        folder = rel.split("/")[1] if rel.startswith("src/") else None
        in_engine = rel.startswith("src/engine/")
        for kind, header in includes(path):
            where = f"{rel}: includes {header}"
            library = library_of(header) if kind == "<" else None
            if library and not rel.startswith(LIBRARIES[library] + "/"):
                problems.append(f"{where}: only {LIBRARIES[library]}/ may include {library}")
            if kind != '"':
                continue
            target = header.split("/")[0]
            if in_engine and target in GAME_FOLDERS + ["app"]:
                problems.append(f"{where}: the engine never includes game code")
            if in_engine and header.startswith(FRONT_ENDS) and not rel.startswith(("src/engine/sdl/", "src/engine/web/")):
                problems.append(f"{where}: the engine's core never includes a front end")
            if folder not in GAME_FOLDERS:
                continue
            if header.startswith(FRONT_ENDS):
                problems.append(f"{where}: game code never includes a front end")
            if header in exposing:
                problems.append(f"{where}: that header exposes a library to game code")
            if target in GAME_FOLDERS and target != folder:
                game_includes.append((folder, target, where))
    return problems + loop_problems(game_includes)


def reaches(edges, start, goal):
    """A path of folders from start to goal along edges (folder -> folders), or None."""
    paths = [[start]]
    seen = {start}
    while paths:
        path = paths.pop(0)
        if path[-1] == goal:
            return path
        for step in sorted(edges.get(path[-1], ())):
            if step not in seen:
                seen.add(step)
                paths.append(path + [step])
    return None


def loop_problems(game_includes):
    """Every include between game folders that lies on a loop of folders including each other."""
    edges = {}
    for folder, target, _ in game_includes:
        edges.setdefault(folder, set()).add(target)
    problems = []
    for folder, target, where in game_includes:
        back = reaches(edges, target, folder)
        if back:
            loop = " -> ".join([folder] + back)
            problems.append(f"{where}: game folders include each other ({loop})")
    return problems


def main():
    problems = check(sys.argv[1] if len(sys.argv) > 1 else ".")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layers of docs/architecture.md", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
