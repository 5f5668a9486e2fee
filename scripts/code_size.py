#!/usr/bin/env python3
"""The largest C++ files and functions of the game's own folders, for judging where the tree
needs splitting. A function is a brace block opened at namespace level (or in a class body) by a
line with a parenthesis; lambdas and blocks inside it count towards it. A rough measure: lines
from the opening line to the closing brace, comments and blank lines included.

  scripts/code_size.py [--count N] [FOLDER...]   (default: every production folder)
"""
import re
import sys
from pathlib import Path

FOLDERS = ["game", "level", "platform", "present", "shell", "replay", "app", "support"]
OPENS_SCOPE = re.compile(r'^\s*(namespace\b|(class|struct|union|enum)\b[^;(]*$|extern\s+"C")')


def strip(line):
    line = re.sub(r'"(\\.|[^"\\])*"', '""', line)
    line = re.sub(r"'(\\.|[^'\\])*'", "''", line)
    return line.split("//", 1)[0]


def functions(path):
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    depth = 0
    scopes = []  # depths at which a namespace or class body opened
    current = None  # (name, first line, depth at open)
    head = ""
    for number, raw in enumerate(lines, 1):
        line = strip(raw)
        if current is None:
            head = (head + " " + line.strip())[-300:] if line.strip() else head
        for char in line:
            if char == "{":
                if current is None and (depth == 0 or depth in scopes):
                    if OPENS_SCOPE.match(head.strip()) or "(" not in head:
                        scopes.append(depth + 1)
                    else:
                        name = re.findall(r"([~\w:]+)\s*\(", head)
                        current = (name[0] if name else "?", number, depth + 1)
                depth += 1
            elif char == "}":
                if current is not None and depth == current[2]:
                    yield current[0], current[1], number - current[1] + 1
                    current = None
                if depth in scopes:
                    scopes.remove(depth)
                depth -= 1
                head = ""
            elif char == ";" and current is None:
                head = ""


def main():
    args = sys.argv[1:]
    count = 15
    if args[:1] == ["--count"]:
        count = int(args[1])
        args = args[2:]
    root = Path(__file__).resolve().parent.parent
    folders = args or FOLDERS
    files = sorted(p for f in folders for p in (root / f).rglob("*")
                   if p.suffix in (".cpp", ".h") and p.is_file())
    sizes = sorted(((len(p.read_text(errors="replace").splitlines()), p) for p in files),
                   reverse=True)
    print(f"Largest files ({', '.join(folders)}):")
    for size, p in sizes[:count]:
        print(f"  {size:5d}  {p.relative_to(root)}")
    found = sorted(((n, f"{p.relative_to(root)}:{first} {name}")
                    for p in files for name, first, n in functions(p)), reverse=True)
    print("Largest functions:")
    for n, where in found[:count]:
        print(f"  {n:5d}  {where}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
