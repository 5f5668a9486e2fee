#!/usr/bin/env python3
"""The Windows program as a player's machine starts it, under Wine: a GUI-subsystem program (no
console from Explorer) that still prints --version and --help to the console or pipe it was
started from, byte for byte as the native build does; and a run whose data, player folder (read,
never written by a replay), settings, replay and screenshot all live under a folder with
diacritics (as C:\\Users\\Hráč).

    python3 tests/windows/program_test.py WINDOWS_BUILD NATIVE_PROGRAM
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import png_pixels  # noqa: E402

IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
IMAGE_SUBSYSTEM_WINDOWS_CUI = 3


def subsystem(exe):
    data = open(exe, "rb").read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit(f"{exe}: not a PE file")
    # The optional header follows the 20-byte file header; Subsystem sits at offset 68 in it.
    return struct.unpack_from("<H", data, pe + 4 + 20 + 68)[0]


def run(command, cwd=None):
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    if result.returncode != 0:
        raise SystemExit(f"{command}: status {result.returncode}\n{result.stderr.decode()}")
    return result.stdout


def main():
    build, native = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    exe = os.path.join(build, "bin", "scrollin.exe")
    failed = []

    def check(what, ok):
        print(f"{what}: {'ok' if ok else 'FAILED'}")
        if not ok:
            failed.append(what)

    check("scrollin.exe is a GUI-subsystem program", subsystem(exe) == IMAGE_SUBSYSTEM_WINDOWS_GUI)
    check("the test programs are console programs",
          subsystem(os.path.join(build, "bin", "windows_tests.exe")) == IMAGE_SUBSYSTEM_WINDOWS_CUI)
    for args in (["--version"], ["--help", "--lang", "cs"], ["--help", "--lang", "en"]):
        check(f"{' '.join(args)} prints as the native build does",
              run(["wine", exe, *args]) == run([native, *args]))

    with tempfile.TemporaryDirectory() as tmp:
        home = os.path.join(tmp, "Hráč")
        data = os.path.join(home, "hra data")
        user = os.path.join(home, "uložené")
        shutil.copytree(os.path.join(ROOT, "files"), data)
        os.makedirs(user)
        # A record of a level the replay never reaches: read into the replay's own folder, and
        # the player's copy left as it was.
        record = os.path.join(user, "souradnice5.ini")
        with open(record, "w", encoding="utf-8") as f:
            f.write("[Rekord]\nDarky=3\n")
        with open(os.path.join(home, "nastavení.ini"), "w", encoding="utf-8") as f:
            f.write("[settings]\n")
        replay = os.path.join(ROOT, "tests", "golden", "save_load.replay")
        shutil.copy(replay, os.path.join(home, "záznam.replay"))
        args = ["--headless", "--replay", "záznam.replay", "--data", "hra data",
                "--user-dir", "uložené", "--settings", "nastavení.ini",
                "--screenshot", "400:snímek.png", "--events", "--dump"]
        out = run(["wine", exe, *args], cwd=home)
        expected = open(replay[:-len(".replay")] + ".expected", "rb").read()
        check("a replay under Hráč plays as the golden", out == expected)
        check("the player's folder under Hráč is left as it was",
              os.listdir(user) == ["souradnice5.ini"] and
              open(record, encoding="utf-8").read() == "[Rekord]\nDarky=3\n")
        picture = os.path.join(home, "snímek.png")
        check("its screenshot is written under Hráč", os.path.isfile(picture))
        if os.path.isfile(picture):
            native_home = os.path.join(tmp, "native")
            shutil.copytree(home, native_home, ignore=shutil.ignore_patterns("snímek.png"))
            run([native, *args], cwd=native_home)
            check("the screenshot's pixels are the native build's",
                  png_pixels.read(open(picture, "rb").read()) ==
                  png_pixels.read(open(os.path.join(native_home, "snímek.png"), "rb").read()))
    if failed:
        raise SystemExit("failed: " + ", ".join(failed))


if __name__ == "__main__":
    main()
