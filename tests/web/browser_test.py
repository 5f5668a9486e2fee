#!/usr/bin/env python3
"""The web build in headless Chromium, driven over WebDriver (Debian's chromium-driver) with
nothing but Python's own urllib:

  - the served page loads and a click starts the game; its first menu frame, then a new game's
    first seconds, are compared with the native program's pictures of the same moments, on the
    pixels that are the same in every native picture of that moment (falling snow, crows and
    clouds move with time, which a browser does not keep to the tick);
  - the settings file the game writes when M switches the sound off is there after a reload (a
    save from the menu needs level 1 reached, which this test does not play to);
  - quitting from the menu leaves the "thanks for playing" state.

It prints the load time to the first menu frame and the frame rate while playing.

    python3 tests/web/browser_test.py [BUILD_DIR [NATIVE_PROGRAM]]
        (defaults: build/web, build/default/app/scrollin)
"""

import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_pixels  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web"))
NATIVE = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else
                         os.path.join(ROOT, "build", "default", "app", "scrollin"))
PAGE = os.path.join(BUILD, "app")
# Of the pixels that every native picture of a moment agrees on, this share must be the same in
# the browser: flakes and crows pass over some of them at other times than natively.
MATCH = 0.95
KEY_DOWN, KEY_ESC = "\ue015", "\ue00c"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        try:
            socket.create_connection(("127.0.0.1", port), 1).close()
            return
        except OSError:
            time.sleep(0.1)
    raise SystemExit(f"nothing listens on port {port}")


class Browser:
    def __init__(self, driver_port, profile):
        self.base = f"http://127.0.0.1:{driver_port}"
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {
                "binary": shutil.which("chromium") or "/usr/bin/chromium",
                "args": ["--headless=new", "--no-sandbox", "--disable-gpu", "--mute-audio",
                         "--window-size=900,760", f"--user-data-dir={profile}",
                         "--disable-dev-shm-usage"],
            },
        }}}
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        if method == "POST" and data is None:
            data = b"{}"
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as reply:
                return json.loads(reply.read())["value"]
        except urllib.error.HTTPError as e:
            raise SystemExit(f"WebDriver {method} {path}: {e.read().decode()[:2000]}")

    def s(self, method, path, body=None):
        return self.call(method, f"/session/{self.session}{path}", body)

    def go(self, url):
        self.s("POST", "/url", {"url": url})

    def js(self, script, *args):
        return self.s("POST", "/execute/sync", {"script": script, "args": list(args)})

    def wait(self, script, what, timeout=90):
        end = time.time() + timeout
        while time.time() < end:
            value = self.js(script)
            if value:
                return value
            time.sleep(0.1)
        error = self.js("return window.scrollinPage && window.scrollinPage.error")
        raise SystemExit(f"timed out waiting for {what}" + (f" (page error: {error})" if error else ""))

    def click(self, css):
        element = self.s("POST", "/element", {"using": "css selector", "value": css})
        element_id = list(element.values())[0]
        self.s("POST", f"/element/{element_id}/click")

    def tap(self, key, hold=0.15):
        """A key pressed, held for `hold` seconds (some game ticks) and released."""
        self.s("POST", "/actions", {"actions": [{
            "type": "key", "id": "keyboard",
            "actions": [{"type": "keyDown", "value": key}, {"type": "pause", "duration": int(hold * 1000)},
                        {"type": "keyUp", "value": key}, {"type": "pause", "duration": 150}],
        }]})

    def canvas(self):
        url = self.js("return document.getElementById('canvas').toDataURL('image/png');")
        return png_pixels.read(base64.b64decode(url.split(",", 1)[1]))

    def keep_view(self, name):
        """With SCROLLIN_WEB_SHOTS=DIR, keeps the browser's view (the whole page) as DIR/name.png,
        for a person to look at."""
        folder = os.environ.get("SCROLLIN_WEB_SHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, name + ".png"), "wb") as f:
                f.write(base64.b64decode(self.s("GET", "/screenshot")))

    def close(self):
        self.call("DELETE", f"/session/{self.session}")


def native_pictures(lines, ticks):
    """The native program's pictures at `ticks` of a replay of `lines` (tick, item)."""
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(os.path.join(ROOT, "files"), os.path.join(work, "files"))
        body = "".join(f"{t} {item}\n" for t, item in lines + [(max(ticks) + 1, "end")])
        with open(os.path.join(work, "in.replay"), "w") as f:
            f.write(f"scrollin-replay 1\nseed 1\n{body}")
        shots = []
        for t in ticks:
            shots += ["--screenshot", f"{t}:{t}.png"]
        subprocess.run([NATIVE, "--headless", "--replay", "in.replay", *shots], cwd=work, check=True,
                       capture_output=True)
        return [png_pixels.read(open(os.path.join(work, f"{t}.png"), "rb").read()) for t in ticks]


def compare(name, picture, natives):
    """The share of the steady pixels (the same in every native picture) that the browser's
    picture has too."""
    width, height, ours = picture
    if (width, height) != natives[0][:2]:
        raise SystemExit(f"{name}: the canvas is {width}x{height}, the game's picture {natives[0][:2]}")
    pixels = [n[2] for n in natives]
    steady = same = 0
    cells = {}  # where the differences are, in 40-pixel squares, for the message
    for i in range(0, width * height * 3, 3):
        first = pixels[0][i:i + 3]
        if all(p[i:i + 3] == first for p in pixels[1:]):
            steady += 1
            if ours[i:i + 3] == first:
                same += 1
            else:
                cell = (i // 3 % width // 40, i // 3 // width // 40)
                cells[cell] = cells.get(cell, 0) + 1
    share = same / steady
    print(f"{name}: {same} of {steady} steady pixels as natively ({share:.2%})")
    if steady < width * height // 2 or share < MATCH:
        worst = sorted(cells.items(), key=lambda c: -c[1])[:8]
        print("  most differences at (x, y) of 40-pixel squares: " +
              ", ".join(f"{x * 40},{y * 40}: {n}" for (x, y), n in worst))
        raise SystemExit(f"{name}: the browser's picture is not the native one")


def measure_loads(browser, url, loads=5):
    """Prints the time from navigation to the first menu frame over several fresh loads, the game
    started as soon as it is ready (the page's own way of starting again, without a click's
    round trip through WebDriver), and when the later levels' pictures had come."""
    times = []
    late = []
    for _ in range(loads):
        browser.js("sessionStorage.setItem('scrollin-again', '1');")
        browser.go(url)
        times.append(browser.wait("return window.scrollinPage.firstFrameMs", "the first menu frame"))
        late.append(browser.wait("const p = window.scrollinPage; return p.lateFiles === 'done' && "
                                 "p.lateFilesMs", "the later levels' pictures"))
    names = sorted(os.listdir(os.path.join(ROOT, "files")))
    late_folders = [n for n in names if n.startswith("level") and n != "level0"]
    for folder in late_folders:
        wanted = sorted(os.listdir(os.path.join(ROOT, "files", folder)))
        there = browser.js(f"return FS.readdir('/files/{folder}').filter((n) => n[0] !== '.').sort();")
        if there != wanted:
            raise SystemExit(f"/files/{folder} in the browser holds {there}, not {wanted}")
    middle = sorted(times)[len(times) // 2]
    print(f"load time to the first menu frame, started at once: median {middle:.0f} ms "
          f"({', '.join(f'{t:.0f}' for t in times)}); the later levels' pictures there at "
          f"{', '.join(f'{t:.0f}' for t in late)} ms")


def main():
    missing = [tool for tool in ("chromium", "chromedriver") if shutil.which(tool) is None]
    if missing:
        print("SKIPPED: not installed: " + " ".join(missing))
        sys.exit(77)
    for path in (os.path.join(PAGE, "index.html"), os.path.join(PAGE, "scrollin.wasm"), NATIVE):
        if not os.path.exists(path):
            raise SystemExit(f"{path} is missing: build it first")
    # Many moments, so that what moves slowly (the lens's glow, clouds) is left out too.

    page_port, driver_port = free_port(), free_port()
    profile = tempfile.mkdtemp(prefix="scrollin-chromium-")
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve.py"), PAGE, str(page_port)],
                              stdout=subprocess.DEVNULL)
    driver = subprocess.Popen(["chromedriver", f"--port={driver_port}"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    browser = None
    try:
        wait_port(page_port)
        wait_port(driver_port)
        browser = Browser(driver_port, profile)
        # The game speaks the browser's language unless told; the native pictures are Czech.
        url = f"http://127.0.0.1:{page_port}/?args=--lang%20cs"
        browser.go(url)
        browser.wait("return window.scrollinPage.state === 'ready'", "the page to load")
        browser.keep_view("1-start")
        browser.click("#play")
        first = browser.wait("return window.scrollinPage.firstFrameMs", "the first menu frame")
        print(f"load time to the first menu frame: {first:.0f} ms (page, click and start-up)")
        # The lens and the readout follow the pointer: the native pictures are made with the
        # pointer where the browser's is, in the game's pixels as SDL reckons them.
        browser.js("""window.scrollinPointer = null;
            document.getElementById('canvas').addEventListener('mousemove', (e) => {
              const r = e.target.getBoundingClientRect();
              window.scrollinPointer = [Math.floor((e.clientX - Math.floor(r.left)) * 640 / r.width),
                                        Math.floor((e.clientY - Math.floor(r.top)) * 480 / r.height)];
            });""")
        browser.s("POST", "/actions", {"actions": [{"type": "pointer", "id": "mouse", "actions": [
            {"type": "pointerMove", "x": 200, "y": 200, "origin": "viewport"},
            {"type": "pointerMove", "x": 300, "y": 250, "origin": "viewport"}]}]})
        x, y = browser.wait("return window.scrollinPointer", "the pointer over the canvas")
        mouse = [(0, f"mouse {x} {y}")]
        menu_natives = native_pictures(mouse, list(range(10, 200, 20)))
        new_game = mouse + [(0, "K down"), (2, "K -"), (3, "K b2"), (4, "K -")]
        play_natives = native_pictures(new_game, list(range(20, 200, 20)))
        time.sleep(1.5)
        browser.keep_view("2-menu")
        compare("menu", browser.canvas(), menu_natives)

        browser.tap(KEY_DOWN)
        browser.tap("x")
        time.sleep(1.5)
        browser.keep_view("3-play")
        compare("new game", browser.canvas(), play_natives)
        frames = browser.js("return window.scrollinPage.frames")
        time.sleep(5)
        frames = browser.js("return window.scrollinPage.frames") - frames
        print(f"frame rate while playing: {frames / 5:.1f} frames/s (frames shown in 5 s)")

        # Esc to the menu (its cursor stays on "new game"), two down to "save", choose it: at
        # level 0 the game refuses with a box (nothing to save yet), closed with Enter.
        browser.tap(KEY_ESC)
        browser.tap(KEY_DOWN)
        browser.tap(KEY_DOWN)
        browser.tap("x")
        time.sleep(0.5)
        browser.keep_view("4-save-refused")
        browser.tap("\ue007")
        # M switches the sound off, and the game writes that into its settings file in the
        # player's folder; the page copies the folder to the browser's storage.
        read_settings = """
            try { return FS.readFile('/player/settings.ini', {encoding: 'utf8'}); }
            catch (e) { return null; }"""
        syncs = browser.js("return window.scrollinPage.syncs")
        browser.tap("m")
        browser.wait(f"return window.scrollinPage.syncs > {syncs}",
                     "the browser's storage to be written")
        saved = browser.js(read_settings)
        if not saved or "sound=off" not in saved:
            raise SystemExit(f"M did not write the sound switch to the settings file: {saved!r}")
        time.sleep(0.5)

        browser.go(url)
        browser.wait("return window.scrollinPage.state === 'ready'", "the page to load again")
        after = browser.js(read_settings)
        if after != saved:
            raise SystemExit(f"the game's settings file did not survive the reload: {after!r}")
        print(f"the settings file the game wrote survived the reload ({len(saved)} bytes)")

        # The new page: start, then the last item, "quit".
        browser.click("#play")
        browser.wait("return window.scrollinPage.frames > 0", "the menu after the reload")
        time.sleep(0.5)
        for _ in range(5):  # from "continue" to "quit"
            browser.tap(KEY_DOWN)
        browser.tap("x")
        state = browser.wait("return window.scrollinPage.state === 'ended' && "
                             "!document.getElementById('thanks').hidden", "the thanks page", 30)
        browser.keep_view("5-thanks")
        print(f"quitting shows the thanks page: {state}")
        measure_loads(browser, url)
    finally:
        if browser:
            browser.close()
        driver.terminate()
        server.terminate()
        driver.wait()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
