#!/usr/bin/env python3
"""The game in a real browser: headless Chromium, driven through chromedriver, plays the built site served on
127.0.0.1. What it proves, in order:
  - the page starts without console errors and draws its first frame;
  - level 1 is played to its completion by mouse clicks (one profile) and by finger touches (another);
  - after a reload, a browser restart on the same profile and a browser killed at once after the save was
    kept, the game is on level 2; a page's start deletes nothing from the store;
  - a second profile starts fresh, in the first of the browser's languages that the game speaks;
  - the sound starts only at the first press, and plays steadily on an audio worklet (on a script processor
    in a browser without worklets);
  - the day's coins buy a floor in the shop (pressed by touches: a touch counts once, or the shop's switch
    would turn twice), and the next game scene lays that floor;
  - a second tab of the game on the same profile waits for the first (they share one store), and starts with
    the first's last save when the first is closed at once after it;
  - a hidden page pauses the game and a shown one resumes and focuses it;
  - the face-down table looks as the desktop game's does at the same size (when --desktop is given);
  - the page reads the pictures the build painted; where they cannot be unpacked, come damaged or cut short,
    the game paints them, saying so once;
  - a host's compressed copies are sent (a first visit on a phone-like link and processor is measured from
    hosts with and without them, and without the painted pictures);
  - on a phone, by touch: a pinch, a drag and a long press move nothing of the page and open no menu; turned
    during a level, and with a notch, the canvas keeps inside the safe area at the screen's density and the
    level goes on; locked, the game pauses, draws nothing and is silent, and goes on when unlocked; the
    manifest gives a full-screen game with its name, icons and colour;
  - without WebGL the page says so instead of starting;
  - with the server gone the service worker still starts the game;
  - a full store drops that offline copy to keep the save.
Usage: browser_test.py --site build/web/site [--desktop build/release/app/desktop/wardrobe-pairs] [--out DIR]
"""

import argparse
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "web"))
import serve  # noqa: E402
from webdriver import Driver, WebDriverError  # noqa: E402

WIDTH, HEIGHT = 390, 844  # a phone held upright, in CSS pixels


# Notes every record the page deletes from IndexedDB, in window.wpStoreDeletes.
WATCH_STORE = """
window.wpStoreDeletes = [];
(function () {
  var remove = IDBObjectStore.prototype.delete;
  IDBObjectStore.prototype.delete = function (key) {
    window.wpStoreDeletes.push(String(key));
    return remove.apply(this, arguments);
  };
})();
"""


# Counts the page's requests for animation frames, in window.wpFrameRequests.
COUNT_FRAMES = """
window.wpFrameRequests = 0;
(function () {
  var request = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    window.wpFrameRequests++;
    return request.call(window, callback);
  };
})();
"""


# A browser without audio worklets, as older ones and pages not served over a secure connection are.
NO_WORKLET = "delete window.AudioWorkletNode;"

# The browser's storage full for the next write-back of the game's folder (the first readwrite transaction
# on its database is refused as a full store refuses it); then the save written again.
FULL_STORE = """
var real = IDBDatabase.prototype.transaction;
IDBDatabase.prototype.transaction = function (stores, mode) {
  if (mode === 'readwrite' && this.name === '/data') {
    IDBDatabase.prototype.transaction = real;
    throw new DOMException('the store is full', 'QuotaExceededError');
  }
  return real.apply(this, arguments);
};
FS.writeFile('/data/savedata.json', FS.readFile('/data/savedata.json'));
"""

# When the store's copy of the save was written, and when the page's; then what the service worker keeps.
STORED_SAVE = """
var done = arguments[0];
var open = indexedDB.open('/data');
open.onsuccess = function () {
  var get = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').get('/data/savedata.json');
  get.onsuccess = function () {
    caches.keys().then(function (names) {
      done([get.result.timestamp.getTime(), FS.stat('/data/savedata.json').mtime.getTime(), names]);
    });
  };
};
"""

# A browser that cannot unpack gzip in the page, as older ones: it does not fetch the painted pictures.
NO_UNPACKING = "delete window.DecompressionStream;"

# The painted pictures as `change` makes them of the bytes fetched (`b`, an ArrayBuffer).
SPOILT_ART = """
(function () {
  var real = window.fetch;
  window.fetch = function (url) {
    var answer = real.apply(this, arguments);
    if (String(url).indexOf('wardrobe-pairs.art') < 0) return answer;
    return answer.then(function (r) { return r.arrayBuffer(); })
                 .then(function (b) { return new Response(%s); });
  };
})();
"""
SPOILT_ARTS = (
    # unpacking fails half-way
    ("cut short", "b.slice(0, 4000)"),
    # unpacks (it is not packed at all), but the game finds no pictures in it
    ("damaged", "new TextEncoder().encode('WPART\\x02 and no pictures')"),
)


class Failure(Exception):
    pass


class Site:
    """The built site on the game's static server on 127.0.0.1, on a thread of this process; with `link`,
    served as over that connection (Link); with `plain`, without its compressed copies, as a host that sends
    every file as it is."""

    def __init__(self, folder, link=None, plain=False):
        handler = functools.partial(Paced, link, plain, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()




class Link:
    """A connection's speed: every answer waits one round trip, and all answers share the bandwidth."""

    def __init__(self, bits_per_second, round_trip):
        self.rate = bits_per_second / 8
        self.round_trip = round_trip
        self.lock = threading.Lock()
        self.free_at = 0.0  # when the line has sent what it was given

    def send(self, size):
        """Waits until `size` more bytes have gone down the line."""
        with self.lock:
            self.free_at = max(self.free_at, time.monotonic()) + size / self.rate
            until = self.free_at
        time.sleep(max(0.0, until - time.monotonic()))


class Paced(serve.SiteHandler):
    def __init__(self, link, plain, *args, **kwargs):
        self.link = link
        self.plain = plain
        super().__init__(*args, **kwargs)

    def send_head(self):
        if self.plain:
            del self.headers["Accept-Encoding"]
        if self.link:
            time.sleep(self.link.round_trip)
        return super().send_head()

    def copyfile(self, source, target):
        if not self.link:
            return super().copyfile(source, target)
        try:
            while chunk := source.read(16384):
                self.link.send(len(chunk))
                target.write(chunk)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the browser went, or no longer wanted the rest

    def log_message(self, *args):
        pass


def step(text):
    print(f"browser test: {text}", flush=True)


def wait_for(what, predicate, timeout=60, every=0.1):
    deadline = time.time() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.time() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(every)


class Game:
    """The game in one browser window."""

    def __init__(self, browser):
        self.b = browser

    def state(self):
        text = self.b.run("return (window.Module && Module._wp_probe && window.wpFirstFrameMs !== undefined)"
                          " ? Module.UTF8ToString(Module._wp_probe()) : null")
        return json.loads(text) if text else None

    def started(self, timeout=60):
        state = wait_for("the game's first frame", self.state, timeout)
        self.check_console()
        return state

    def check_console(self):
        lines = self.b.console()
        self.b.lines.extend(lines)
        errors = [m for level, m in lines if level == "SEVERE"]
        if errors:
            raise Failure("console errors:\n  " + "\n  ".join(errors))

    def press_at(self, x, y, kind):
        self.b.press(x, y, kind)

    def press(self, name, kind="mouse", timeout=20):
        def find():
            s = self.state()
            for w in s["widgets"] if s else []:
                if w["name"] == name:
                    return w
            return None
        try:
            w = wait_for(f"the button '{name}'", find, timeout)
        except Failure as e:
            s = self.state() or {}
            raise Failure(f"{e}; the page shows {[w['name'] for w in s.get('widgets', [])]}") from None
        self.press_at(w["x"], w["y"], kind)

    def sound(self):
        """How the page plays its sound: kind, the context's state, samples played, blocks that came late."""
        return self.b.run("var a = Module.wpAudio; return a ? {kind: a.kind, state: a.context.state,"
                          " played: a.played, gaps: a.gaps, rate: a.context.sampleRate} : null")

    def check_sound(self, kind):
        """The sound runs as `kind`, and plays a second without a block coming late."""
        wait_for("the sound to start", lambda: (self.sound() or {}).get("kind") == kind, 10)
        before = self.sound()
        time.sleep(1)
        after = self.sound()
        played = (after["played"] - before["played"]) / after["rate"]
        if after["state"] != "running" or played < 0.5 or after["gaps"] != before["gaps"]:
            raise Failure(f"the sound does not play on steadily: {before} then, a second later, {after}")
        return after

    def saved_level(self):
        return self.state()["save"]["achievedLevel"]

    def storage_settled(self):
        wait_for("the data folder to reach IndexedDB", lambda: self.b.run("return Module.wpStorageIdle()"), 20)

    def play_level(self, kind):
        """Plays the level on the table to its completion, pair by pair, pressing where each card shows."""
        start = self.saved_level()
        wait_for("the memorizing to end", lambda: not self.state()["status"]["isMemorizing"], 30)
        for _ in range(40):
            s = self.state()
            if s["save"]["achievedLevel"] > start:
                return
            if s["status"]["isCheckingAnswer"] or s["status"]["isMemorizing"]:
                time.sleep(0.1)
                continue
            ratio, canvas = s["ratio"], s["page"]["canvas"]
            down = {}
            for c in s["level"]["cards"] if s["level"] else []:
                if c["active"] and not c["isOpen"]:
                    down.setdefault(c["code"], []).append(c)
            pair = next((cards for cards in down.values() if len(cards) >= 2), None)
            if pair is None:
                time.sleep(0.2)
                continue
            for card in pair[:2]:
                self.press_at(canvas["left"] + card["x"] / ratio, canvas["top"] + card["y"] / ratio, kind)
                time.sleep(0.05)
            wait_for("the pair to be judged", lambda: not self.state()["status"]["isCheckingAnswer"], 20)
            time.sleep(0.2)
        wait_for("the level's completion to be saved", lambda: self.saved_level() > start, 30)


def open_game(driver, profile, url, extra_args=(), script=None):
    """The game in a new browser on `profile`; `script` runs in the page before the page's own."""
    browser = driver.browser(profile, WIDTH, HEIGHT, extra_args=extra_args)
    browser.lines = []  # what its console said, for the report of a failure
    if script:
        browser.on_new_document(script)
    browser.open(url)
    return browser, Game(browser)


# A phone on a mobile connection, roughly: 9 Mbit/s down, 170 ms round trips, a processor 4 times slower.
PHONE_LINK = (9_000_000, 0.17)
PHONE_SLOWDOWN = 4


def first_visit(driver, profile, folder, plain, script=None):
    """A first visit on a phone's connection and processor: what the page downloaded (bytes as sent, and
    after decompression), when its first frame was drawn, after the navigation and after main, and how it
    came by its pictures; `plain`: from a host that sends no compressed copies; `script` runs in the page
    before the page's own."""
    site = Site(folder, Link(*PHONE_LINK), plain)
    b = driver.browser(profile, WIDTH, HEIGHT)
    try:
        b.lines = []
        b.call("POST", "/goog/cdp/execute", {"cmd": "Emulation.setCPUThrottlingRate",
                                              "params": {"rate": PHONE_SLOWDOWN}})
        if script:
            b.on_new_document(script)
        b.open(site.url)
        Game(b).started(120)
        return b.run("""
            var sent = 0, size = 0, files = {};
            performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
                .forEach(function (e) {
                    sent += e.encodedBodySize; size += e.decodedBodySize;
                    files[e.name.split('/').pop() || 'index.html'] = e.encodedBodySize;
                });
            return {sent: sent, size: size, files: files, page: window.wpFirstFramePageMs,
                    main: window.wpFirstFrameMs, art: Module.wpArt};""")
    finally:
        b.close()
        site.stop()


# What the hidden page does, noted by the page itself (a page cannot be looked at while hidden without being
# shown): the game's state and its sound's half a second and two and a half seconds after it was hidden.
WATCH_HIDDEN = """
window.wpHidden = [];
document.addEventListener('visibilitychange', function () {
  if (!document.hidden) return;
  var note = function () {
    var a = Module.wpAudio, page = JSON.parse(Module.UTF8ToString(Module._wp_probe())).page;
    wpHidden.push({paused: page.paused, frames: page.framesDrawn, sound: a ? a.context.state : null,
                   played: a ? a.played : 0});
  };
  setTimeout(note, 500);
  setTimeout(note, 2500);
});
"""


class Phone:
    """A phone's screen for browser `b`: `width` x `height` CSS pixels at `ratio` device pixels each, held upright
    or on its side, with the cut-outs' insets (CSS pixels) of the edges named; touch, and the page laid out as on
    a phone (its viewport settings honoured)."""

    def __init__(self, b):
        self.b = b

    def cdp(self, cmd, params=None):
        return self.b.call("POST", "/goog/cdp/execute", {"cmd": cmd, "params": params or {}})

    def screen(self, width, height, ratio, **insets):
        upright = height >= width
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary" if upright else "landscapePrimary",
                                  "angle": 0 if upright else 90}})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.cdp("Emulation.setSafeAreaInsetsOverride", {"insets": {
            edge: insets.get(edge, 0) for edge in ("top", "bottom", "left", "right")}})

    def fingers(self, kind, *points):
        self.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": n} for n, (x, y) in enumerate(points)]})

    def gesture(self, starts, step, count=10):
        """Fingers put down at `starts` and moved `count` times by their `step`, then lifted."""
        self.fingers("touchStart", *starts)
        for i in range(1, count + 1):
            self.fingers("touchMove", *((x + dx * i, y + dy * i) for (x, y), (dx, dy) in zip(starts, step)))
            time.sleep(0.016)
        self.fingers("touchEnd")

    def viewport(self):
        return self.b.run("return {scale: visualViewport.scale, x: visualViewport.offsetLeft + scrollX,"
                          " y: visualViewport.offsetTop + scrollY}")


def check_screen(game, width, height, ratio, insets):
    """The canvas fills the safe area of a `width` x `height` screen at `ratio` device pixels per CSS pixel, and
    every button and the table's cards lie inside it."""
    left, top = insets.get("left", 0), insets.get("top", 0)
    right, bottom = width - insets.get("right", 0), height - insets.get("bottom", 0)
    want = [left, top, right - left, bottom - top, round((right - left) * ratio), round((bottom - top) * ratio)]

    def canvas():
        return game.b.run("var c = document.querySelector('canvas'), r = c.getBoundingClientRect();"
                          " return [r.left, r.top, r.width, r.height, c.width, c.height]")
    try:
        wait_for("the canvas to follow the screen", lambda: [round(v) for v in canvas()] == want, 5)
    except Failure:
        raise Failure(f"on a {width} x {height} screen at {ratio}x with insets {insets} the canvas is "
                      f"{canvas()} (left, top, width, height; its pixels), not {want}") from None
    time.sleep(0.3)  # a frame or two for the layout
    s = game.state()
    boxes = [(w["name"], w["x"] - w["width"] / 2, w["y"] - w["height"] / 2, w["x"] + w["width"] / 2,
              w["y"] + w["height"] / 2) for w in s["widgets"]]
    c = s["page"]["canvas"]
    for n, card in enumerate(s["level"]["cards"] if s["level"] else []):
        if card["active"]:
            x, y = c["left"] + card["x"] / s["ratio"], c["top"] + card["y"] / s["ratio"]
            boxes.append((f"card {n}", x, y, x, y))
    outside = [b[0] for b in boxes if b[1] < left - 0.5 or b[2] < top - 0.5 or b[3] > right + 0.5 or
               b[4] > bottom + 0.5]
    if outside:
        raise Failure(f"on a {width} x {height} screen with insets {insets} these reach under a cut-out: "
                      f"{outside} ({boxes})")
    return s


def browser_cpu(profile):
    """Seconds of processor time the browser on `profile` has used so far: its main process and every process
    it started (renderers, the GPU process, utilities)."""
    stats, ours = {}, set()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            stats[pid] = (fields[1], int(fields[11]) + int(fields[12]))
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv = f.read().split(b"\0")
            if f"--user-data-dir={profile}".encode() in argv and not any(a.startswith(b"--type=") for a in argv):
                ours.add(pid)
        except (OSError, IndexError, ValueError):
            pass
    grew = True
    while grew:
        children = {pid for pid, (parent, _) in stats.items() if parent in ours} - ours
        ours |= children
        grew = bool(children)
    return sum(stats[pid][1] for pid in ours if pid in stats) / os.sysconf("SC_CLK_TCK")


def phone_visit(driver, profile, url, out):
    """A phone's visit, by touch: gestures that belong to a page, not a game; the phone turned, with a notch,
    during a level; the phone locked and unlocked; what a home screen reads of the site."""
    b = driver.browser(profile, 390, 844, pixel_ratio=3)
    try:
        b.lines = []
        b.on_new_document(WATCH_HIDDEN)
        phone = Phone(b)
        phone.screen(390, 844, 3)
        b.open(url)
        game = Game(b)
        game.started()
        wait_for("the memorizing to end", lambda: not game.state()["status"]["isMemorizing"], 30)

        step("  pinching, dragging and a long press leave the page as it is")
        phone.gesture([(180, 300), (210, 300)], [(-12, 0), (12, 0)])  # two fingers apart: a zoom
        phone.gesture([(300, 390)], [(0, -15)])  # up: a scroll
        phone.gesture([(200, 250)], [(0, 15)])  # down from the top: a pull to refresh
        time.sleep(0.5)
        view = phone.viewport()
        menu = b.run("return document.querySelector('canvas').dispatchEvent(new MouseEvent('contextmenu',"
                     " {bubbles: true, cancelable: true, clientX: 195, clientY: 600}))")
        if view != {"scale": 1, "x": 0, "y": 0} or menu:
            raise Failure(f"the page moved under the fingers ({view}) or a long press "
                          f"{'opens' if menu else 'opens no'} the browser's menu")

        step("  a notch, and the phone turned during the level: the canvas keeps inside the safe area at the "
             "screen's density, and the level goes on")
        upright = {"top": 47, "bottom": 34}
        on_side = {"left": 47, "right": 47, "bottom": 21}
        phone.screen(390, 844, 3, **upright)
        s = check_screen(game, 390, 844, 3, upright)
        card = next(c for c in s["level"]["cards"] if c["active"] and not c["isOpen"])
        c = s["page"]["canvas"]
        game.press_at(c["left"] + card["x"] / s["ratio"], c["top"] + card["y"] / s["ratio"], "touch")
        wait_for("the card to open", lambda: [c["isOpen"] for c in game.state()["level"]["cards"]].count(True), 5)
        before = [(c["code"], c["isOpen"], c["active"]) for c in game.state()["level"]["cards"]]
        for width, height, ratio, insets, shot in ((844, 390, 3, on_side, "web-phone-on-its-side"),
                                                   (844, 340, 3, on_side, None),  # the browser's bars shown
                                                   (390, 844, 2, upright, "web-phone-upright")):
            phone.screen(width, height, ratio, **insets)
            s = check_screen(game, width, height, ratio, insets)
            now = [(c["code"], c["isOpen"], c["active"]) for c in s["level"]["cards"]]
            if now != before or s["save"]["achievedLevel"] != 0:
                raise Failure(f"turning the phone changed the table: {before} then {now}")
            if shot:
                b.screenshot(os.path.join(out, shot + ".png"))
        # The open card's partner closes the pair begun before the turns.
        partner = next(c for c in s["level"]["cards"] if c["code"] == card["code"] and not c["isOpen"])
        c = s["page"]["canvas"]
        game.press_at(c["left"] + partner["x"] / s["ratio"], c["top"] + partner["y"] / s["ratio"], "touch")
        wait_for("the pair to be taken", lambda: [c["active"] for c in game.state()["level"]["cards"]].count(False), 10)

        step("  the phone locked: the sound stops, the game pauses and draws nothing; unlocked, it goes on")
        game.check_sound("worklet")
        shown = browser_cpu(profile)
        time.sleep(3)
        shown = (browser_cpu(profile) - shown) / 3
        ours = b.call("GET", "/window")
        b.call("POST", "/window", {"handle": b.call("POST", "/window/new", {"type": "tab"})["handle"]})
        b.open("about:blank")
        time.sleep(0.5)
        hidden = browser_cpu(profile)
        time.sleep(3)
        hidden = (browser_cpu(profile) - hidden) / 3
        b.call("DELETE", "/window")
        b.call("POST", "/window", {"handle": ours})
        notes = b.run("return window.wpHidden")
        if (len(notes) != 2 or not all(n["paused"] and n["sound"] == "suspended" for n in notes) or
                notes[0]["played"] != notes[1]["played"] or notes[0]["frames"] != notes[1]["frames"]):
            raise Failure(f"the hidden page went on: {notes} (half a second, then two and a half seconds after)")
        wait_for("the game to go on", lambda: not game.state()["page"]["paused"], 10)
        game.check_sound("worklet")
        step(f"  processor time of the whole browser: {shown:.3f} s a second shown, during the level, {hidden:.3f} hidden")
        game.play_level("touch")
        game.check_console()

        step("  what a home screen reads of the site: a full-screen game with its name, icons and colour")
        manifest = phone.cdp("Page.getAppManifest")
        data = json.loads(manifest.get("data") or "{}")
        theme = b.run("return document.querySelector('meta[name=theme-color]').content")
        icons = data.get("icons", [])
        sizes = [b.run_async("""
            var done = arguments[1], image = new Image();
            image.onload = function () { done(image.naturalWidth + 'x' + image.naturalHeight); };
            image.onerror = function () { done(null); };
            image.src = arguments[0];""", icon["src"]) for icon in icons]
        kinds = {(icon.get("purpose"), icon.get("sizes")) for icon in icons}
        wanted = {(purpose, size) for purpose in ("any", "maskable") for size in ("192x192", "512x512")}
        if (manifest.get("errors") or data.get("display") != "fullscreen" or data.get("orientation") != "any" or
                data.get("name") != "Wardrobe Pairs" or data.get("theme_color") != theme or wanted - kinds or
                any(size != icon.get("sizes") for size, icon in zip(sizes, icons))):
            raise Failure(f"the manifest: {manifest.get('errors')}, {data} (page colour {theme}; icons {sizes})")
    finally:
        b.close()


def desktop_shot(desktop, folder):
    """The desktop game's face-down table at the same size, offscreen."""
    script = os.path.join(folder, "face-down.play")
    with open(script, "w") as f:
        f.write("wait 6\nshot face-down\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([desktop, "--data-dir", os.path.join(folder, "desktop-data"), "--seed", "1",
                          "--window", f"{WIDTH}x{HEIGHT}", "--script", script, "--screenshot-dir", folder],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=120)
    if run.returncode != 0:
        # As the desktop's own screenshot tests: a machine without an OpenGL context skips the comparison.
        if "cannot open the game's window" in run.stderr:
            return None
        raise Failure(f"the desktop game could not take its picture: {run.stderr.strip()}")
    return os.path.join(folder, "face-down.png")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--desktop")
    parser.add_argument("--out", help="where the screenshots go (default: a temporary folder)")
    parser.add_argument("--chromedriver", default=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        print(f"browser test: no index.html in {args.site}; build the web preset first", file=sys.stderr)
        return 2
    work = tempfile.mkdtemp(prefix="wardrobe-pairs-browser-")
    out = args.out or work
    os.makedirs(out, exist_ok=True)
    site = Site(os.path.abspath(args.site))
    driver = Driver(args.chromedriver)
    browsers = []
    try:
        first, second = os.path.join(work, "profile-1"), os.path.join(work, "profile-2")

        def reopened_on_level_2(b, end, when):
            """Ends browser `b` by `end`, starts a new one on the first profile and checks the save kept level 2."""
            end()
            browsers.remove(b)
            b, game = open_game(driver, first, site.url)
            browsers.append(b)
            s = game.started()
            if s["save"]["achievedLevel"] != 1:
                raise Failure(f"{when} the saved level is {s['save']['achievedLevel']}, not 1")
            return b, game, s

        step(f"a fresh profile opens {site.url}")
        b, game = open_game(driver, first, site.url)
        browsers.append(b)
        s = game.started()
        step(f"first frame after {b.run('return window.wpFirstFrameMs'):.0f} ms")
        if b.run("return Module.wpArt") != "read":
            raise Failure(f"the page did not read the painted pictures: {b.run('return Module.wpArt')}")
        if s["save"]["achievedLevel"] != 0:
            raise Failure(f"a fresh profile starts on saved level {s['save']['achievedLevel']}, not 0")
        if s["page"]["language"] != "en":
            raise Failure(f"a browser in American English gets the texts in {s['page']['language']!r}")
        size = b.run("return [innerWidth, innerHeight, document.documentElement.scrollWidth,"
                     " document.documentElement.scrollHeight]")
        if size[2] > size[0] or size[3] > size[1]:
            raise Failure(f"the page scrolls: content {size[2]}x{size[3]} in a {size[0]}x{size[1]} viewport")

        step("the face-down table")
        wait_for("the memorizing to end", lambda: not game.state()["status"]["isMemorizing"], 30)
        time.sleep(0.5)
        web_shot = os.path.join(out, "web-face-down.png")
        b.screenshot(web_shot)
        desktop_picture = desktop_shot(args.desktop, out) if args.desktop else None
        if args.desktop and not desktop_picture:
            step("no OpenGL context for the desktop game here: the comparison is skipped")
        if desktop_picture:
            share, mean = png.difference(png.read(web_shot), png.read(desktop_picture))
            step(f"against the desktop's: {share:.1%} of pixels differ, mean difference {mean:.1f} of 255")
            if share > 0.04 or mean > 6:
                raise Failure(f"the face-down table differs from the desktop's: {share:.1%} of pixels, "
                              f"mean {mean:.1f} (pictures in {out})")

        if game.sound() is not None:
            raise Failure("the page made its sound before the player pressed anything")
        step("level 1 by mouse clicks")
        game.play_level("mouse")
        game.check_console()
        sound = game.check_sound("worklet")
        step(f"the sound plays on an audio worklet, {sound['gaps']} late blocks since it started")

        step("the browser ended the hard way as soon as the save is kept keeps level 2")
        game.storage_settled()
        b, game, s = reopened_on_level_2(b, b.kill, "after the browser was killed")

        step("a reload keeps level 2, and its start takes nothing out of the store")
        game.storage_settled()
        b.on_new_document(WATCH_STORE)
        b.reload()
        s = game.started()
        if s["save"]["achievedLevel"] != 1:
            raise Failure(f"after a reload the saved level is {s['save']['achievedLevel']}, not 1")
        label = json.dumps(s.get("levelText"))
        if "2" not in label:
            raise Failure(f"after a reload the level label reads {label}")
        game.storage_settled()
        taken = [p for p in b.run("return window.wpStoreDeletes") if ".tmp-" not in p]
        if taken:
            raise Failure(f"the page's start deleted {taken} from the store (a browser closed then loses them)")

        step("a browser closed at once after a start, and started again on the same profile, keeps level 2")
        b.reload()
        game.started()
        b, game, s = reopened_on_level_2(b, b.close, "after a browser restart")

        step("the day's coins buy a floor, by touches")
        wait_for("the memorizing to end", lambda: not game.state()["status"]["isMemorizing"], 30)
        # Past the first level the bonus dialog opens by itself; else its control opens it.
        time.sleep(1)
        if not game.state()["coins"]["dailyBonus"]["open"]:
            game.press("daily-bonus", "touch")
        wait_for("the bonus dialog", lambda: game.state()["coins"]["dailyBonus"]["open"], 10)
        time.sleep(1)  # it opens with a pop
        game.press("collect", "touch")
        wait_for("the day's coins", lambda: game.state()["save"]["coins"] >= 200, 10)
        game.press("shop", "touch")
        wait_for("the shop", lambda: game.state()["scene"] == "Skin", 10)
        game.press("toggle", "touch")
        wait_for("the floors' page", lambda: game.state()["shop"]["title"] == "BACKGROUND", 10)
        time.sleep(0.5)
        if game.state()["shop"]["title"] != "BACKGROUND":
            raise Failure("one touch on the shop's switch turned it more than once")
        game.press("buy:background:3", "touch")
        wait_for("the floor bought and equipped", lambda: game.state()["save"]["equipBackgroundId"] == 3, 10)
        game.press("back", "touch")
        wait_for("the table again", lambda: game.state()["scene"] == "Game", 10)
        floor = game.state()["shop"]["floor"]
        if floor.get("id") != 3:
            raise Failure(f"the game scene lays floor {floor}, not the bought floor 3")
        game.storage_settled()
        b.screenshot(os.path.join(out, "web-new-floor.png"))
        game.check_console()

        step("a second tab of the game waits for the first; the hidden first page pauses, shown again goes on")
        before = game.state()["page"]["timesHidden"]
        ours = b.call("GET", "/window")
        other = b.call("POST", "/window/new", {"type": "tab"})["handle"]
        b.call("POST", "/window", {"handle": other})
        b.open(site.url)
        said = wait_for("the second tab's message", lambda: b.run(
            "var m = document.getElementById('message'); return m && m.className == 'shown' ? m.textContent : ''"),
            20)
        if "already open" not in said or b.run("return window.wpFirstFrameMs !== undefined"):
            raise Failure(f"a second tab of the game did not wait for the first: {said!r}")
        b.call("DELETE", "/window")
        b.call("POST", "/window", {"handle": ours})
        page = wait_for("the game to go on", lambda: (lambda p: p if not p["paused"] else None)(
            game.state()["page"]), 10)
        if page["timesHidden"] != before + 1 or not page["focused"]:
            raise Failure(f"hiding the page once did not pause the game once: {page}")

        step("a second profile starts fresh in the first of its browser's languages the game speaks, and plays"
             " level 1 by touches")
        b2, game2 = open_game(driver, second, site.url, ["--accept-lang=xx,fr-CA,de"], NO_WORKLET)
        browsers.append(b2)
        s = game2.started()
        if s["save"]["achievedLevel"] != 0 or s["save"]["equipBackgroundId"] != 0:
            raise Failure("a second profile does not start fresh: " + json.dumps(s["save"]))
        if s["page"]["language"] != "fr" or "NIVEAU" not in json.dumps(s.get("levelText")):
            raise Failure(f"a browser asking for xx, fr-CA, de gets {s['page']['language']!r}: "
                          f"{json.dumps(s.get('levelText'))}")
        first_tab = b2.call("GET", "/window")
        waiting = b2.call("POST", "/window/new", {"type": "tab"})["handle"]
        b2.call("POST", "/window", {"handle": waiting})
        b2.on_new_document(NO_WORKLET)
        b2.open(site.url)
        b2.call("POST", "/window", {"handle": first_tab})
        game2.play_level("touch")
        game2.check_console()

        step("the tab closed at once after its save: the tab waiting for it starts with that save")
        b2.call("DELETE", "/window")
        b2.call("POST", "/window", {"handle": waiting})
        s = game2.started()
        if s["save"]["achievedLevel"] != 1:
            raise Failure(f"the waiting tab starts on saved level {s['save']['achievedLevel']}, not 1")
        game2.press_at(WIDTH / 2, HEIGHT / 2, "touch")
        game2.check_sound("script-processor")
        b2.close()
        browsers.remove(b2)

        step("a first visit on a phone's connection and processor, from hosts with and without compressed"
             " copies")
        visits = {}
        for n, (name, plain, script) in enumerate((("plain", True, None), ("compressed", False, None),
                                                    ("compressed, painting", False, NO_UNPACKING))):
            visit = first_visit(driver, os.path.join(work, f"profile-{n + 4}"), os.path.abspath(args.site),
                                plain, script)
            visits[name] = visit
            step(f"  {name}: downloaded {visit['sent'] / 1024:.0f} KB ({visit['size'] / 1024:.0f} KB unpacked: " +
                 ", ".join(f"{name} {size / 1024:.0f}" for name, size in sorted(visit["files"].items())) +
                 f"); first frame {visit['page']:.0f} ms after the navigation, {visit['main']:.0f} ms after main;"
                 f" pictures: {visit['art']}")
        if visits["compressed"]["sent"] > visits["plain"]["sent"] * 0.6:
            raise Failure(f"the compressed copies were not sent: {visits['compressed']['sent']} bytes "
                          f"downloaded, {visits['plain']['sent']} from a plain host")
        if visits["compressed"]["art"] != "read" or "wardrobe-pairs.art" in visits["compressed, painting"]["files"]:
            raise Failure(f"the painted pictures: {visits['compressed']['art']} where the page can unpack them, "
                          f"{visits['compressed, painting']['art']} where it cannot")

        for n, (spoilt, change) in enumerate(SPOILT_ARTS):
            step(f"painted pictures {spoilt} on the way: the game paints them, and says so once")
            b3, game3 = open_game(driver, os.path.join(work, f"profile-{n + 7}"), site.url,
                                  script=SPOILT_ART % change)
            browsers.append(b3)
            game3.started()
            said = [m for _, m in b3.lines + b3.console() if "paint" in m]
            if len(said) != 1 or b3.run("return Module.wpArt") == "waiting":
                raise Failure(f"with the pictures {spoilt} the page said {said} ({b3.run('return Module.wpArt')})")
            b3.close()
            browsers.remove(b3)

        step("a phone whose screen is the game's default size (360 x 640 CSS pixels, twice as dense) draws"
             " the whole table")
        b3 = driver.browser(os.path.join(work, "profile-default-size"), 360, 640, pixel_ratio=2)
        browsers.append(b3)
        b3.lines = []
        b3.on_new_document(COUNT_FRAMES)
        b3.open(site.url)
        game3 = Game(b3)
        game3.started()
        size = b3.run("var c = document.querySelector('canvas'); return [c.width, c.height]")
        if size != [720, 1280]:
            raise Failure(f"a 360 x 640 phone at 2 device pixels per CSS pixel draws into a {size} canvas")

        step("a page at rest asks the browser for few frames (in two seconds, fewer than one second takes)")
        drawn = lambda: game3.state()["page"]["framesDrawn"]  # noqa: E731
        wait_for("the table to come to rest", lambda: (lambda a: time.sleep(1) or drawn() == a)(drawn()), 30)
        before = b3.run("return window.wpFrameRequests")
        time.sleep(2)
        asked = b3.run("return window.wpFrameRequests") - before
        if asked > 60:
            raise Failure(f"at rest the page asked for {asked} frames in 2 seconds")
        b3.close()
        browsers.remove(b3)

        step("a phone, by touch")
        phone_visit(driver, os.path.join(work, "profile-phone"), site.url, out)

        step("without WebGL the page says what is missing")
        b3 = driver.browser(os.path.join(work, "profile-3"), WIDTH, HEIGHT, extra_args=["--disable-3d-apis"])
        browsers.append(b3)
        b3.lines = []
        b3.open(site.url)
        said = wait_for("the page's message", lambda: b3.run(
            "var m = document.getElementById('message'); return m && m.className == 'shown' ? m.textContent : ''"),
            20)
        if "WebGL 2" not in said:
            raise Failure(f"without WebGL the page says: {said!r}")
        b3.close()
        browsers.remove(b3)

        step("offline: the service worker starts the game with the server gone")
        wait_for("the service worker to keep the site",
                 lambda: b.run("return !!navigator.serviceWorker.controller"), 30)
        site.stop()
        site = None
        b.reload()
        s = game.started()
        if s["save"]["achievedLevel"] != 1:
            raise Failure("offline the game does not start on level 2")
        b.screenshot(os.path.join(out, "web-offline.png"))

        step("a full store: the page drops its offline copy of the site, and keeps the save")
        game.storage_settled()
        b.console()
        b.run(FULL_STORE)
        game.storage_settled()
        stored, written, kept = b.run_async(STORED_SAVE)
        said = [m for _, m in b.console() if "storage:" in m]
        if stored != written or kept or len(said) != 1 or "offline copy" not in said[0]:
            raise Failure(f"with the store full, the save kept is from {stored} (the page's from {written}), "
                          f"the service worker keeps {kept}, and the page said {said}")
        step(f"all held; screenshots in {out}")
        return 0
    except (Failure, WebDriverError, subprocess.SubprocessError) as e:
        print(f"browser test: FAILED: {e}", file=sys.stderr)
        for b in browsers:
            try:
                b.lines.extend(b.console())
            except WebDriverError:
                pass
            print("browser test: its console said:\n  " + "\n  ".join(m for _, m in b.lines[-30:]),
                  file=sys.stderr)
        return 1
    finally:
        for b in browsers:
            b.close()
        driver.quit()
        if site:
            site.stop()
        # The browsers' profiles go (tens of MB each); the pictures stay.
        for name in os.listdir(work):
            if name.startswith("profile-"):
                shutil.rmtree(os.path.join(work, name), ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
