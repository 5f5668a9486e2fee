#!/usr/bin/env python3
"""The golden replays of tests/golden played by another build of the game (the WebAssembly one
under node, the Windows one under Wine): each output must be the native expected output byte for
byte. Then the README's screenshot replay is played and its two pictures compared pixel for pixel
with those the native program makes of it (or, without a native program, with the README's copies
in docs/).

    python3 tests/golden/other_build.py [--native NATIVE_PROGRAM] -- COMMAND...

COMMAND starts the other build's program, e.g. `node --no-experimental-fetch scrollin_node.js`
or `wine scrollin.exe`.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import png_pixels  # noqa: E402

NATIVE = None
PROGRAM = []


def work_folder(work):
    """A fresh copy of the data folder in `work`, in portable mode as the native goldens were
    made: Windows needs the marker file beside it for that, elsewhere it is a stray file."""
    shutil.copytree(os.path.join(ROOT, "files"), os.path.join(work, "files"))
    open(os.path.join(work, "portable.txt"), "w").close()


def run_in_copy(replay, args):
    """Runs a replay headless in a fresh copy of the data folder (portable mode, as the native
    goldens were made); gives the output."""
    with tempfile.TemporaryDirectory() as work:
        work_folder(work)
        shutil.copy(replay, os.path.join(work, "in.replay"))
        result = subprocess.run(PROGRAM + ["--headless", "--replay", "in.replay", *args], cwd=work,
                                capture_output=True)
        if result.returncode != 0 or result.stderr:
            raise SystemExit(f"{replay}: status {result.returncode}\n{result.stderr.decode()}")
        return result.stdout


def options(replay):
    for line in open(replay):
        if line.startswith("# options:"):
            return line[len("# options:"):].split()
    return []


def screenshots(program):
    """The pixels of the README's two screenshots as `program` makes them."""
    with tempfile.TemporaryDirectory() as work:
        work_folder(work)
        shutil.copy(os.path.join(ROOT, "docs", "screenshots.replay"), work)
        subprocess.run(program + ["--headless", "--replay", "screenshots.replay", "--screenshot",
                                  "119:menu.png", "--screenshot", "400:play.png"], cwd=work,
                       check=True, capture_output=True)
        return {p: png_pixels.read(open(os.path.join(work, p), "rb").read())
                for p in ("menu.png", "play.png")}


def main():
    global NATIVE, PROGRAM
    args = sys.argv[1:]
    if "--" not in args:
        raise SystemExit(__doc__)
    split = args.index("--")
    PROGRAM = args[split + 1:]
    if args[:split][:1] == ["--native"]:
        NATIVE = [os.path.abspath(args[1])]
    if shutil.which(PROGRAM[0]) is None:
        print(f"SKIPPED: not installed: {PROGRAM[0]}")
        sys.exit(77)
    failed = []
    replays = sorted(glob.glob(os.path.join(ROOT, "tests", "golden", "*.replay")))
    if not replays:
        raise SystemExit("no golden replays found")
    for replay in replays:
        name = os.path.basename(replay)[:-len(".replay")]
        expected = open(replay[:-len(".replay")] + ".expected", "rb").read()
        out = run_in_copy(replay, options(replay))
        same = out == expected
        print(f"{name}: {'same' if same else 'DIFFERENT'} ({len(out)} bytes)")
        if not same:
            failed.append(name)

    ours = screenshots(PROGRAM)
    native = screenshots(NATIVE) if NATIVE else {
        p: png_pixels.read(open(os.path.join(ROOT, "docs", p), "rb").read()) for p in ours}
    for picture in ours:
        same = ours[picture] == native[picture]
        print(f"screenshot {picture}: {'same pixels' if same else 'DIFFERENT pixels'}")
        if not same:
            failed.append(picture)
    if failed:
        raise SystemExit(f"{PROGRAM[-1]} differs from the native build: " + ", ".join(failed))


if __name__ == "__main__":
    main()
