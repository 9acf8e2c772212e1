"""A small WebDriver client over chromedriver's HTTP interface, on Python's standard library alone: enough to
open pages in headless Chromium, run script in them, press with a mouse or a finger, read the console and take
screenshots."""

import base64
import json
import os
import signal
import socket
import subprocess
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def alive(pid):
    """Whether process `pid` still runs (a dead one waiting for its parent to collect it does not)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


class WebDriverError(RuntimeError):
    pass


class Driver:
    """One chromedriver process."""

    def __init__(self, chromedriver="chromedriver"):
        self.port = free_port()
        self.process = subprocess.Popen([chromedriver, f"--port={self.port}", "--allowed-ips=127.0.0.1"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        deadline = time.time() + 20
        while True:
            try:
                self.call("GET", "/status")
                break
            except (OSError, WebDriverError):
                if time.time() > deadline:
                    raise WebDriverError("chromedriver did not start")
                time.sleep(0.1)

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as e:
            detail = e.read().decode(errors="replace")
            raise WebDriverError(f"{method} {path}: {e.code} {detail[:600]}") from None

    def browser(self, profile, width=390, height=844, pixel_ratio=None, extra_args=()):
        return Browser(self, profile, width, height, pixel_ratio, extra_args)

    def quit(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Browser:
    """One headless Chromium on one profile folder, its viewport `width` × `height` CSS pixels; with
    `pixel_ratio`, a phone's screen of that many device pixels per CSS pixel, with touch."""

    def __init__(self, driver, profile, width, height, pixel_ratio=None, extra_args=()):
        self.driver = driver
        self.profile = profile
        args = ["--headless=new", f"--user-data-dir={profile}", f"--window-size={width},{height}",
                "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--mute-audio",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--no-first-run", "--no-default-browser-check", "--disable-dev-shm-usage"]
        args += list(extra_args)
        # The sandbox needs an unprivileged user; as root Chromium starts only without it.
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        options = {"args": args, "binary": "/usr/bin/chromium"}
        if pixel_ratio:
            options["mobileEmulation"] = {"deviceMetrics": {"width": width, "height": height,
                                                            "pixelRatio": pixel_ratio, "touch": True}}
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": options,
            "goog:loggingPrefs": {"browser": "ALL"},
        }}}
        value = driver.call("POST", "/session", caps)
        self.session = value["sessionId"]
        self.path = f"/session/{self.session}"
        if not pixel_ratio:
            self.set_viewport(width, height)

    def call(self, method, path="", body=None):
        return self.driver.call(method, self.path + path, body)

    def set_viewport(self, width, height):
        # The window's outer size is what can be set; grow it by what the frame takes.
        inner = self.run("return [window.innerWidth, window.innerHeight]")
        rect = self.call("GET", "/window/rect")
        self.call("POST", "/window/rect", {"width": rect["width"] + width - inner[0],
                                           "height": rect["height"] + height - inner[1]})

    def open(self, url):
        self.call("POST", "/url", {"url": url})

    def reload(self):
        self.call("POST", "/refresh", {})

    def run(self, script, *args):
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args):
        return self.call("POST", "/execute/async", {"script": script, "args": list(args)})

    def console(self):
        """The console lines since the last call: (level, message)."""
        entries = self.call("POST", "/se/log", {"type": "browser"}) or []
        return [(e.get("level"), e.get("message")) for e in entries]

    def screenshot(self, path):
        data = self.call("GET", "/screenshot")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def press(self, x, y, kind="mouse"):
        """A press and release at CSS pixel (x, y) of the viewport, by a mouse or by a finger."""
        source = {"type": "pointer", "id": kind, "parameters": {"pointerType": kind}, "actions": [
            {"type": "pointerMove", "duration": 0, "x": int(round(x)), "y": int(round(y)), "origin": "viewport"},
            {"type": "pointerDown", "button": 0},
            {"type": "pause", "duration": 30},
            {"type": "pointerUp", "button": 0},
        ]}
        self.call("POST", "/actions", {"actions": [source]})
        self.call("DELETE", "/actions")

    def on_new_document(self, script):
        """Runs `script` in every page this browser opens from now on, before the page's own scripts."""
        self.call("POST", "/goog/cdp/execute",
                  {"cmd": "Page.addScriptToEvaluateOnNewDocument", "params": {"source": script}})

    def kill(self):
        """Ends the browser the hard way, as a phone ends it or a crash does: SIGKILL to its main process,
        with no chance to close anything or to write anything back."""
        wanted = f"--user-data-dir={self.profile}".encode()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    argv = f.read().split(b"\0")
            except OSError:
                continue
            if wanted in argv and not any(a.startswith(b"--type=") for a in argv):
                os.kill(int(pid), signal.SIGKILL)
                deadline = time.time() + 10
                while alive(pid) and time.time() < deadline:
                    time.sleep(0.05)
                self.close()  # the session's end, for chromedriver
                return
        raise WebDriverError(f"no browser runs on the profile {self.profile}")

    def close(self):
        try:
            self.call("DELETE")
        except (WebDriverError, OSError):
            pass
