#!/usr/bin/env python3
"""The golden replays of tests/golden played by the WebAssembly build under node: each output must
be the native expected output byte for byte. Then the README's screenshot replay is played and its
two pictures compared pixel for pixel with those the native program makes of it (or, without a
native program, with the README's copies in docs/).

    python3 tests/web/node_goldens.py [BUILD_DIR [NATIVE_PROGRAM]]     (default: build/web)
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_pixels  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web"))
PROGRAM = os.path.join(BUILD, "app", "scrollin_node.js")
# node 20's fetch() breaks the loader of emscripten 3.1.6.
NODE = ["node", "--no-experimental-fetch", PROGRAM]
NATIVE = [os.path.abspath(sys.argv[2])] if len(sys.argv) > 2 else None


def run_in_copy(replay, args):
    """Runs a replay headless in a fresh copy of the data folder (portable mode, as the native
    goldens were made); gives the output."""
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(os.path.join(ROOT, "files"), os.path.join(work, "files"))
        shutil.copy(replay, os.path.join(work, "in.replay"))
        result = subprocess.run(NODE + ["--headless", "--replay", "in.replay", *args], cwd=work,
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
        shutil.copytree(os.path.join(ROOT, "files"), os.path.join(work, "files"))
        shutil.copy(os.path.join(ROOT, "docs", "screenshots.replay"), work)
        subprocess.run(program + ["--headless", "--replay", "screenshots.replay", "--screenshot",
                                  "119:menu.png", "--screenshot", "400:play.png"], cwd=work,
                       check=True, capture_output=True)
        return {p: png_pixels.read(open(os.path.join(work, p), "rb").read())
                for p in ("menu.png", "play.png")}


def main():
    if shutil.which("node") is None:
        print("SKIPPED: not installed: node")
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

    ours = screenshots(NODE)
    native = screenshots(NATIVE) if NATIVE else {
        p: png_pixels.read(open(os.path.join(ROOT, "docs", p), "rb").read()) for p in ours}
    for picture in ours:
        same = ours[picture] == native[picture]
        print(f"screenshot {picture}: {'same pixels' if same else 'DIFFERENT pixels'}")
        if not same:
            failed.append(picture)
    if failed:
        raise SystemExit("the web build differs from the native one: " + ", ".join(failed))


if __name__ == "__main__":
    main()
