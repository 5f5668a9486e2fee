#!/usr/bin/env python3
"""Fails when a folder includes a header of a folder its layer may not use.

The game's layers: game <- level <- editor <- present <- shell; platform serves present and
shell (and knows the rules' plain types); only platform includes SDL and the media libraries. The replay
machinery (replay/) sits on top of the shell, and the program entry (app/) on top of both; the
support library (stand-ins for tests and tools) on the rules only, and no production folder
includes it.

  check_layers.py SOURCE_DIR            check, naming every include that breaks a rule
  check_layers.py SOURCE_DIR --table    print how often each folder includes each other one
"""
import re
import sys
from pathlib import Path

# What each production folder may include besides itself.
MAY_USE = {
    "game": set(),
    "level": {"game"},
    "editor": {"game", "level"},
    "platform": {"game"},
    "present": {"game", "level", "editor", "platform"},
    "shell": {"game", "level", "editor", "present", "platform"},
    "replay": {"game", "level", "editor", "present", "platform", "shell"},
    "app": {"game", "level", "editor", "present", "platform", "shell", "replay"},
    "support": {"game"},
}
# Folders of programs and checks: they may use every layer, but none of them may be included by
# a production folder, which MAY_USE already says.
OTHERS = ["tools", "tests", "bench", "fuzz"]
# The headers of SDL and the media libraries that only platform/ may include.
SYSTEM_MEDIA = re.compile(r'^(SDL2?/|SDL[_.]|turbojpeg\.h$|png\.h$|fontconfig/)')
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def includes(root):
    """(folder, file, included path, quoted) for every #include of every C++ file."""
    for folder in list(MAY_USE) + OTHERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h", ".inc") or "build" in path.parts[len(root.parts):]:
                continue
            for name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                yield folder, path.relative_to(root), name


def target_folder(root, name):
    # The system calls below SDL (platform/os/) serve every layer, as the standard library does.
    if name.startswith("platform/os/"):
        return None
    first = name.split("/", 1)[0]
    if "/" in name and (root / first).is_dir() and (root / name).is_file():
        return first
    return None


def check(root):
    faults = []
    for folder, path, name in includes(root):
        # Tools, tests and benchmarks may call SDL beside platform/ to hold it up against SDL's own.
        if SYSTEM_MEDIA.match(name) and folder not in ("platform", "tools", "tests", "bench"):
            faults.append(f"{path}: includes {name}; only platform/ talks to SDL and the media "
                          "libraries")
        target = target_folder(root, name)
        if folder in MAY_USE and target and target != folder and target not in MAY_USE[folder]:
            faults.append(f"{path}: includes {name}; {folder}/ may use only "
                          f"{', '.join(sorted(MAY_USE[folder])) or 'itself'}")
    return faults


def table(root):
    folders = list(MAY_USE) + OTHERS
    counts = {}
    for folder, _, name in includes(root):
        target = target_folder(root, name)
        if SYSTEM_MEDIA.match(name):
            target = "SDL etc."
        if target:
            counts[(folder, target)] = counts.get((folder, target), 0) + 1
    columns = folders + ["SDL etc."]
    lines = ["| includes -> | " + " | ".join(columns) + " |",
             "|---" * (len(columns) + 1) + "|"]
    for folder in folders:
        if not (root / folder).is_dir():
            continue
        cells = [str(counts.get((folder, c), "")) for c in columns]
        lines.append(f"| {folder} | " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main():
    root = Path(sys.argv[1]).resolve()
    if "--table" in sys.argv[2:]:
        print(table(root))
        return 0
    faults = check(root)
    for fault in faults:
        print(fault)
    if not faults and not any(True for _ in includes(root)):
        print(f"no sources found under {root}")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
