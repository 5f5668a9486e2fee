// The page around the game: click to start (which also lets the browser play sound), the
// player's folder kept in the browser's storage, full screen on Alt+Enter, and a page of its own
// when the game has quit. scrollin.js (emscripten's loader) reads the Module object set up here.
"use strict";

(function () {
  const PLAYER_FOLDER = "/player";
  const startCover = document.getElementById("start");
  const playButton = document.getElementById("play");
  const status = document.getElementById("status");
  const thanks = document.getElementById("thanks");
  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  status.textContent = "Loading the game\u2026";

  // What the browser tests and the measurements read: the page's state, the frames the game
  // has shown and when the first one came (ms after the page began to load).
  const page = (window.scrollinPage = {
    state: "loading",
    frames: 0,
    firstFrameMs: null,
    syncs: 0,
    error: null,
  });

  // The game draws through a 2D context's putImageData (its window surface); counting the calls
  // counts its frames.
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas === canvas) {
      if (page.frames === 0) {
        page.firstFrameMs = performance.now();
        setTimeout(loadLateFiles);
      }
      page.frames++;
    }
    return putImageData.apply(this, args);
  };

  // The later levels' pictures (their own package, see cmake/web.cmake) come after the first
  // frame. Until they are there the game waits for any file of theirs it asks for.
  page.lateFiles = "waiting";
  const LATE_PACKAGE = "datafile_scrollin_late.data";
  function loadLateFiles() {
    if (page.lateFiles !== "waiting") return;
    page.lateFiles = "loading";
    const remove = Module.removeRunDependency;
    Module.removeRunDependency = (id) => {
      remove(id);
      if (id === LATE_PACKAGE) {
        page.lateFiles = "done";
        page.lateFilesMs = performance.now();
      }
    };
    const script = document.createElement("script");
    script.src = "scrollin_late.js";
    script.onerror = () => (page.lateFiles = "failed");
    document.body.appendChild(script);
    // A package whose download fails says so only by throwing: give up waiting after a while.
    setTimeout(() => {
      if (page.lateFiles === "loading") page.lateFiles = "failed";
    }, 60000);
  }

  // Copies the player's folder to the browser's storage. Writes that come while a copy runs
  // are taken by one more copy after it, so the last write is always stored.
  let syncing = false;
  let again = false;
  let afterSync = [];
  function storeFiles(done) {
    if (done) afterSync.push(done);
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error("scrollin: saving to the browser's storage failed", err);
      page.syncs++;
      if (again) {
        again = false;
        storeFiles();
        return;
      }
      const waiting = afterSync;
      afterSync = [];
      waiting.forEach((f) => f());
    });
  }

  function showThanks() {
    page.state = "ended";
    thanks.hidden = false;
    document.getElementById("again").focus();
  }

  const args = ["--data", "/files", "--user-dir", PLAYER_FOLDER, "--renderer", "surface"];
  // More arguments for the game (tests, measurements): ?args=--a%20b
  const extra = new URLSearchParams(location.search).get("args");
  if (extra) args.push(...extra.split(" ").filter((s) => s !== ""));

  // The game's menu picture under the cover while the game loads, in the language the game
  // will most likely choose: the one asked for, else the browser's (a language kept in the
  // player's settings is not known before the game's files are there).
  const asked = args.indexOf("--lang");
  const language = asked >= 0 ? args[asked + 1] : (navigator.language || "").slice(0, 2);
  // menu.jpg is the game's own language's, menu_<code>.jpg another's; a language the game does
  // not speak gets the English one, as in the game.
  const menuPictures = [@SCROLLIN_PAGE_MENUS@];
  const ownMenu = "menu_" + language + ".jpg";
  const menu =
    language === "cs" ? "menu.jpg" : menuPictures.includes(ownMenu) ? ownMenu : "menu_en.jpg";
  document.getElementById("frame").style.backgroundImage = "url(" + menu + ")";

  function start() {
    if (page.state !== "ready") return;
    page.state = "playing";
    startCover.hidden = true;
    canvas.focus();
    try {
      callMain(args);
    } catch (e) {
      // ASYNCIFY's unwinding and exit() arrive here as exceptions; anything else is a fault.
      if (!(e instanceof ExitStatus) && e !== "unwind") {
        page.error = String(e);
        throw e;
      }
    }
  }

  window.Module = {
    canvas: canvas,
    // Every file the game writes is announced here (the game's one write-and-rename helper).
    scrollinFilesWritten: () => storeFiles(),
    // Whether the game should wait for `path`: a later level's file not yet come.
    scrollinLateFile: (path) => {
      if (!/^\/files\/level[1-9]/i.test(path)) return false;
      loadLateFiles();
      return page.lateFiles === "loading";
    },
    preRun: [
      () => {
        FS.mkdir(PLAYER_FOLDER);
        FS.mount(IDBFS, {}, PLAYER_FOLDER);
        addRunDependency("scrollin-player-folder");
        FS.syncfs(true, (err) => {
          if (err) console.error("scrollin: reading the browser's storage failed", err);
          removeRunDependency("scrollin-player-folder");
        });
      },
    ],
    onRuntimeInitialized: () => {
      page.state = "ready";
      playButton.disabled = false;
      playButton.textContent = "Click to play";
      status.textContent = "";
      if (sessionStorage.getItem("scrollin-again")) {
        sessionStorage.removeItem("scrollin-again");
        start();
      }
    },
    onExit: () => storeFiles(showThanks),
    // Emscripten reports "Downloading data... (loaded/total)" while the data package comes.
    setStatus: (text) => {
      const parts = /\((\d+)\/(\d+)\)/.exec(text);
      if (parts && Number(parts[2]) > 0) {
        const percent = Math.min(100, Math.floor((100 * Number(parts[1])) / Number(parts[2])));
        status.textContent = `Loading the game's files\u2026 ${percent} %`;
      } else {
        status.textContent = text;
      }
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => {
      page.error = String(what);
      status.textContent = "The game stopped: " + what;
    },
  };

  playButton.addEventListener("click", start);
  document.getElementById("again").addEventListener("click", () => {
    // A finished program cannot be started again in the same page; a fresh page starts it at once.
    sessionStorage.setItem("scrollin-again", "1");
    location.reload();
  });

  // Alt+Enter: the browser's own full screen, the whole stage with the picture scaled to it.
  // The game does not see the keys (as in its window, where Alt+Enter is the window's business).
  window.addEventListener(
    "keydown",
    (e) => {
      if (e.key === "Enter" && e.altKey) {
        e.preventDefault();
        e.stopImmediatePropagation();
        if (e.repeat) return;
        if (document.fullscreenElement) document.exitFullscreen();
        else stage.requestFullscreen().catch(() => {});
      }
    },
    true
  );
  window.addEventListener(
    "keyup",
    (e) => {
      if (e.key === "Enter" && e.altKey) {
        e.preventDefault();
        e.stopImmediatePropagation();
      }
    },
    true
  );

  // The picture as large as the stage allows, 4:3 kept; whole pixels are not insisted on, the
  // canvas's pixelated rendering keeps the edges sharp.
  const frame = document.getElementById("frame");
  function fit() {
    const width = Math.max(160, Math.min(stage.clientWidth, (stage.clientHeight * 4) / 3));
    frame.style.width = Math.floor(width) + "px";
    frame.style.height = Math.floor((width * 3) / 4) + "px";
  }
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
  fit();

  // Belt and braces for a tab closed in the middle of a copy.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && page.state === "playing") storeFiles();
  });
})();
