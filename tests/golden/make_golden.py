#!/usr/bin/env python3
"""Writes the golden replays of tests/golden and their expected outputs.

The replays are built from the route finder's routes of the two shipped layouts and a few menu
moves; each is then run headless by the real program in a scratch folder holding a copy of
files/, and its output kept as the expected one. Run it again after a deliberate change of the
game's behaviour and look at the diff before committing:

    python3 tests/golden/make_golden.py [BUILD_DIR]     (default: build/default)

The game starts each level with its swinging platforms wherever the last frame left them and with
the vertical speed of the last frame; the route finder is told both.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GOLDEN = os.path.join(ROOT, "tests", "golden")
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "default"))
SCROLLIN = os.path.join(BUILD, "app", "scrollin")
ROUTE = os.path.join(BUILD, "tools", "route", "route")
SEED = 20261214

# The menu: press down (the cursor moves from "continue" to "new game" at the press), release,
# then choose with X. Tick 4 is the first game tick.
NEW_GAME = [(0, "K down"), (2, "K -"), (3, "K b2"), (4, "K -")]
FIRST_GAME_TICK = 4


def route_frames(layout, speed, swing):
    out = subprocess.run([ROUTE, os.path.join(ROOT, "files", layout), "--speed", speed, "--swing",
                          str(swing)], check=True, capture_output=True, text=True)
    frames = []
    for token in out.stdout.strip().splitlines()[-1].split():
        count, keys = re.fullmatch(r"(\d+)(RJ|LJ|R|L|J|-)", token).groups()
        states = [name for flag, name in (("J", "up"), ("L", "left"), ("R", "right")) if flag in keys]
        frames += [",".join(states) or "-"] * int(count)
    return frames


def swing_updates(offset, back):
    """How many swing updates from the start (offset 0, moving right) give this swing."""
    state = (0, False)
    for n in range(200):
        if state == (offset, back):
            return n
        off, turning = state
        if not turning:
            off += 2
        if off == 100:
            turning = True
        if turning:
            off -= 2
        if off < 2:
            turning = False
        state = (off, turning)
    raise SystemExit(f"no swing state {offset}, {back}")


def text(lines, args=()):
    body = "".join(f"{tick} {item}\n" for tick, item in lines)
    # The options the expected output was made with; the golden test reads them from here.
    options = f"# options: {' '.join(args)}\n" if args else ""
    return f"scrollin-replay 1\nseed {SEED}\n{options}{body}"


def run(lines, *args):
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(os.path.join(ROOT, "files"), os.path.join(work, "files"))
        with open(os.path.join(work, "in.replay"), "w") as f:
            f.write(text(lines))
        result = subprocess.run([SCROLLIN, "--headless", "--replay", "in.replay", *args], cwd=work,
                                check=True, capture_output=True, text=True)
        return result.stdout


def trace(lines, fields):
    """tick -> dict of the traced fields, plus 'timer'."""
    rows = {}
    for line in run(lines, "--trace", ",".join(fields)).splitlines():
        pairs = dict(p.split("=", 1) for p in line.split())
        rows[int(pairs["tick"])] = pairs
    return rows


def first(rows, after, test):
    for tick in sorted(rows):
        if tick >= after and test(rows[tick]):
            return tick
    raise SystemExit(f"nothing found after tick {after}")


def play_level(lines, start, layout):
    """Appends the route of `layout` from the first game tick `start` of a level, found for the
    swing and vertical speed that the level starts with; returns the lines, the tick in which
    the level was finished and the first game tick of the next level."""
    rows = trace(list(lines) + [(start, "end")],
                 ["SwingOffset", "SwingBack", "VerticalSpeed", "Jumping", "PlayerY"])
    before = rows[start - 1]
    if before["Jumping"] != "0" or before["PlayerY"] != "415":
        raise SystemExit(f"the level does not start standing on the pad: {before}")
    frames = route_frames(layout, before["VerticalSpeed"],
                          swing_updates(int(before["SwingOffset"]), before["SwingBack"] == "1"))
    out = list(lines)
    last = None
    for i, states in enumerate(frames):
        if states != last:
            out.append((start + i, f"K {states}"))
            last = states
    out.append((start + len(frames), "K -"))
    rows = trace(out + [(start + len(frames) + 200, "end")], ["LevelDone", "Health", "Dead"])
    done = first(rows, start, lambda r: r["LevelDone"] == "1")
    if any(rows[t]["Dead"] == "1" for t in rows if start <= t <= done):
        raise SystemExit("the player died on the route")
    # The summary, three restart ticks, then the next level's first game tick.
    next_start = first(rows, done + 1, lambda r: r["timer"] == "game")
    return out, done, next_start


def write(name, lines, *args):
    with open(os.path.join(GOLDEN, name + ".replay"), "w") as f:
        f.write(text(lines, args))
    with open(os.path.join(GOLDEN, name + ".expected"), "w") as f:
        f.write(run(lines, *args))
    print(f"{name}: {len(lines)} lines, last tick {lines[-1][0]}")


def main():
    for program in (SCROLLIN, ROUTE):
        if not os.access(program, os.X_OK):
            raise SystemExit(f"build {program} first")
    os.makedirs(GOLDEN, exist_ok=True)
    # Level 0 along its route, to the first frame of level 1.
    level0, done0, start1 = play_level(NEW_GAME, FIRST_GAME_TICK, "souradnice0.ini")
    write("level0_route", level0 + [(start1 + 1, "end")], "--events", "--dump")

    # On through level 1 (the layout of levels 1 to 5), to the first frame of level 2.
    level1, done1, start2 = play_level(level0, start1, "souradnice1.ini")
    write("level1_route", level1 + [(start2 + 1, "end")], "--events", "--dump")

    # Game over by falling out: walk right off the start pad into the gap below, then the same
    # level is built again after the restart count.
    fall = NEW_GAME + [(FIRST_GAME_TICK, "K right")]
    rows = trace(fall + [(FIRST_GAME_TICK + 400, "end")], ["Dead", "PlayerY"])
    dead = first(rows, FIRST_GAME_TICK, lambda r: r["Dead"] == "1")
    fall = fall + [(dead, "K -")]
    rows = trace(fall + [(dead + 200, "end")], ["Dead"])
    rebuilt = first(rows, dead + 1, lambda r: r["timer"] == "game")
    write("fall_out", fall + [(rebuilt + 1, "end")], "--events", "--dump")

    # The menu's cursor: down held alone (a move at the press, the first repeat 12 ticks later,
    # then every third tick through the divider), then keyboard and controller up pressed
    # together (a move each), then keyboard up against controller down.
    divider = [(0, "K down"), (19, "K -"), (21, "K up"), (21, "J up"), (23, "K -"), (23, "J -"),
               (25, "K up"), (25, "J down"), (27, "K -"), (27, "J -"), (29, "end")]
    write("menu_divider", divider, "--trace", "MenuCursorY,MenuDelay", "--events")

    # Choosing acts once per press: three taps of down to "save", which on level 0 answers with
    # a message box, X held through the box and after it is closed (no second box), released
    # and pressed again (the box again), then the Enter of Alt+Enter held down (no box).
    choose = []
    for t in range(0, 6, 2):
        choose += [(t, "K down"), (t + 1, "K -")]
    choose += [(8, "K b2"), (10, "close"), (14, "K -"), (15, "K b2"), (17, "close"), (18, "K -"),
               (20, "key alt+enter"), (20, "K b2"), (24, "K -"), (26, "end")]
    write("menu_choose", choose, "--trace", "MenuCursorY", "--events")

    # Save at level 1, start a new game (level 0), then load: level 1 is built again with the
    # saved numbers. New game and load each end a run in progress, so each asks first: yes. Esc leaves play for the menu, whose cursor is still on "new game". The
    # cursor is moved by taps; each choice comes at a fixed tick after the Esc, so the menu's
    # snow takes the same random numbers however the cursor is steered.
    t = start1 + 5
    save = level0[:-1] + [(t, "key esc")]
    save = taps(save, t + 1, "K down", 2)                  # to "save"
    save += [(t + 8, "K b2"), (t + 9, "K -")]             # chosen in one tick: saved once
    save = taps(save, t + 10, "K up", 2)                   # to "new game"
    save += [(t + 17, "K b2"), (t + 17, "answer yes"), (t + 18, "K -")]  # new game: level 0
    save += [(t + 37, "key esc")]
    save = taps(save, t + 38, "K down", 1)                 # to "load"
    save += [(t + 42, "K b2"), (t + 42, "answer yes"), (t + 43, "K -"), (t + 47, "end")]  # load
    write("save_load", save, "--events", "--dump")

    # The settings screen: four taps to "Nastavení" and X; sound switched off with right; down to
    # the jump row, X, and W pressed becomes the jump key; Esc back to the menu, three taps up to
    # "new game". In play the keyboard is given as keys held: W jumps, K (the old jump key) no
    # longer does, L still walks.
    keys = taps([], 0, "K down", 4) + [(8, "K b2"), (9, "K -")]
    keys = taps(keys, 10, "K down", 1) + [(12, "K right"), (13, "K -")]   # sound off
    keys = taps(keys, 14, "K down", 7) + [(28, "K b2"), (29, "K -")]     # the jump row waits
    keys += [(30, "key w"), (31, "key esc")]
    keys = taps(keys, 32, "K up", 3) + [(38, "K b2"), (39, "K -")]       # new game
    keys += [(40, "P w"), (42, "P -"), (70, "P k"), (72, "P -"), (100, "P l"), (110, "P -"),
             (120, "end")]
    write("settings_keys", keys, "--trace", "MenuCursorY,PlayerX,PlayerY", "--events")

    # A recording's `bind` line: the keys it was played with, so that its `P` lines read the same
    # anywhere. D walks right, W jumps.
    bound = [(0, "bind left=a right=d jump=w crouch=s throw=f")] + NEW_GAME
    bound += [(FIRST_GAME_TICK, "P d"), (FIRST_GAME_TICK + 10, "P d,w"),
              (FIRST_GAME_TICK + 12, "P -"), (FIRST_GAME_TICK + 40, "end")]
    write("bind_keys", bound, "--trace", "PlayerX,PlayerY", "--events")


def taps(lines, start, key, count):
    """`count` taps of `key` in the menu from tick `start`: pressed for a tick, released for one;
    each moves the cursor one item."""
    for i in range(count):
        lines = lines + [(start + 2 * i, key), (start + 2 * i + 1, "K -")]
    return lines


if __name__ == "__main__":
    main()
