#!/usr/bin/env python3
"""The web build in a real browser: serves build/web on 127.0.0.1, opens it in headless Chromium
(through chromedriver's WebDriver, from the standard library only) as a phone of 390 x 844 with
touch, checks its line breaking against the native scenario (tests/scenarios/line_breaks.txt),
plays level 1 with the scenario commands through window.plankfall(), reloads the page
and checks that the progress is still there, and saves screenshots.

    web_page_test.py WEB_DIR OUT_DIR

Exit 77 (skipped, saying why) when there is no browser or no web build. The web build takes
minutes to make from nothing, so it is tested when it is there (scripts/web makes it); with
PLANKFALL_WEB_TEST=1 this test makes it first (through scripts/web).
"""

import base64
import functools
import http.server
import json
import os
import pathlib
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

SKIP = 77
ROOT = pathlib.Path(__file__).resolve().parents[2]


def skip(why):
    print(f"web.page: skipped, {why}")
    sys.exit(SKIP)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class WebDriver:
    """The few W3C WebDriver calls this test needs."""

    def __init__(self, port):
        self.base = f"http://127.0.0.1:{port}"
        self.session = None

    def call(self, method, path, body=None, timeout=120):
        data = None if body is None else json.dumps(body).encode()
        url = self.base + (f"/session/{self.session}" if self.session else "") + path
        req = urllib.request.Request(url, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as r:
                return json.loads(r.read() or b"{}").get("value")
        except urllib.error.HTTPError as e:
            raise RuntimeError(f"WebDriver {method} {path}: {e.read().decode(errors='replace')}")

    def start(self, capabilities):
        value = self.call("POST", "/session", {"capabilities": {"alwaysMatch": capabilities}})
        self.session = value["sessionId"]

    def run(self, script, *args, timeout=300):
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)},
                         timeout=timeout)

    def go(self, url):
        self.call("POST", "/url", {"url": url})

    def screenshot(self, path):
        # On a loaded machine the renderer can miss chromedriver's 10 s for one frame.
        for attempt in range(3):
            try:
                path.write_bytes(base64.b64decode(self.call("GET", "/screenshot")))
                return
            except RuntimeError as e:
                if "timeout" not in str(e) or attempt == 2:
                    raise
                time.sleep(2)

    def quit(self):
        if self.session:
            try:
                self.call("DELETE", "", timeout=30)
            except Exception:
                pass


def wait_for(driver, expression, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if driver.run(f"return !!({expression});"):
            return
        time.sleep(0.1)
    log = driver.run("return (window.plankfallLog || []).slice(-30).join('\\n');")
    raise AssertionError(f"{what}: not within {seconds} s; the page's last lines:\n{log}")


def play(driver, lines, what):
    """Runs scenario lines on the page; fails naming `what` unless they pass."""
    out = driver.run("var out = window.plankfall(arguments[0]);"
                     "return [window.plankfall.code, out];", "\n".join(lines))
    code, text = out
    if code != 0:
        raise AssertionError(f"{what}: the scenario ended with {code}:\n{text}")
    return text


class Browser:
    """build/web served on 127.0.0.1 and open in headless Chromium as a phone (390 x 844 CSS
    pixels, three device pixels each, touch)."""

    def __init__(self, web, width=390, height=844, mobile=True):
        self.web, self.width, self.height, self.mobile = web, width, height, mobile

    def __enter__(self):
        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(QuietHandler, directory=str(self.web)))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.page = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"
        port = free_port()
        self.profile = tempfile.mkdtemp(prefix="plankfall-web-")
        self.proc = subprocess.Popen([shutil.which("chromedriver"), f"--port={port}"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.driver = WebDriver(port)
        for _ in range(100):
            try:
                self.driver.call("GET", "/status", timeout=2)
                break
            except Exception:
                time.sleep(0.1)
        options = {
            "binary": shutil.which("chromium"),
            "args": ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                     "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                     f"--user-data-dir={self.profile}"],
        }
        if self.mobile:
            options["mobileEmulation"] = {
                "deviceMetrics": {"width": self.width, "height": self.height, "pixelRatio": 3.0,
                                  "touch": True},
                "userAgent": "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 "
                             "(KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
            }
        else:
            options["args"].append(f"--window-size={self.width},{self.height}")
        self.driver.start({"browserName": "chrome", "goog:chromeOptions": options,
                           "goog:loggingPrefs": {"browser": "ALL"}})
        return self

    def fresh_load(self):
        """Opens the page anew and waits until the game runs."""
        self.driver.go(self.page)
        wait_for(self.driver, "window.plankfallReady", 120, "the game starting")

    def __exit__(self, *exc):
        self.driver.quit()
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        self.server.shutdown()
        shutil.rmtree(self.profile, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    web, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    if not shutil.which("chromium") or not shutil.which("chromedriver"):
        skip("no chromium or chromedriver (scripts/setup installs chromium and chromium-driver)")
    if os.environ.get("PLANKFALL_WEB_TEST") == "1":
        if not shutil.which("emcc"):
            skip("no emcc (scripts/setup installs emscripten)")
        subprocess.run([str(ROOT / "scripts" / "web")], check=True)
    if not (web / "index.html").is_file() or not (web / "plankfall.wasm").is_file():
        how = "" if shutil.which("emcc") else ", with emscripten, which is not installed"
        skip(f"no web build at {web} (scripts/web makes it{how}; PLANKFALL_WEB_TEST=1 makes it "
             "here first)")
    out.mkdir(parents=True, exist_ok=True)

    with Browser(web) as browser:
        driver = browser.driver
        browser.fresh_load()
        first_frame = driver.run("return window.plankfallFirstFrameMs;")
        size = driver.run("var c = document.getElementById('canvas');"
                          "return [c.width, c.height, c.clientWidth, c.clientHeight,"
                          " window.plankfallStorageRefused()];")
        print(f"web.page: started; first frame {first_frame} ms after the page began loading; "
              f"canvas {size[0]}x{size[1]} for {size[2]}x{size[3]} CSS px")
        # The canvas fills the phone's view, drawn at its device pixels.
        assert size[2:4] == [390, 844], f"the canvas does not fill the view: {size}"
        assert size[0] >= 390 * 2, f"the canvas is not drawn at the screen's density: {size}"
        assert not size[4], "the browser refused storage in a normal profile"

        # --- line breaking: the native scenario's expectations hold in the browser build ---
        scenario = ROOT / "tests" / "scenarios" / "line_breaks.txt"
        lines = [l for l in scenario.read_text(encoding="utf-8").splitlines()
                 if l.strip() and not l.startswith("#")]
        play(driver, lines, "line breaking (tests/scenarios/line_breaks.txt)")
        print(f"web.page: {len(lines)} line-breaking checks give the native breaks")

        # --- level 1, both parts, with the scenario commands ---
        play(driver, [
            "load MainMenu",
            "wait 1",
            'expect scene "MainMenu"',
            'expect text:MainMenuManager/play/level "Level 1"',
            "click MainMenuManager/play",
            "wait 1",
            'expect scene "Gameplay"',
            "frames 1",
            "expect level 1",
            'expect part "normal"',
            "solve",
            "wait 2",
            'expect part "hard"',
            "wait 2",
            "solve",
            "wait 2.5",
            "expect completed true",
        ], "level 1")
        driver.screenshot(out / "web_level1_done.png")
        # The game's own flushes copied the save to the browser's storage.
        wait_for(driver, "window.plankfallSyncs > 0 && !window.plankfallSyncing()", 30,
                 "the save reaching the browser's storage")
        level_pref = play(driver, ["print pref:NormalLevelNumber"], "reading the level").strip()
        print(f"web.page: level 1 won; {level_pref}")

        # --- reload: the progress is still there ---
        browser.fresh_load()
        after = play(driver, ["print pref:NormalLevelNumber"], "reading the level again").strip()
        assert after == level_pref, f"the progress was lost on reload: {level_pref} -> {after}"
        play(driver, [
            "load MainMenu",
            "wait 1",
            'expect text:MainMenuManager/play/level "Level 2"',
        ], "the main menu after reloading")
        driver.screenshot(out / "web_menu_after_reload.png")
        print(f"web.page: after the reload the menu offers level 2 ({after}); screenshots in {out}")

        # --- a browser that refuses storage: one clear message, and the game plays on ---
        driver.call("POST", "/goog/cdp/execute", {
            "cmd": "Page.addScriptToEvaluateOnNewDocument",
            "params": {"source": "Object.defineProperty(window, 'indexedDB', {value: undefined});"}})
        browser.fresh_load()
        notice = driver.run("var n = document.getElementById('notice');"
                            "return [getComputedStyle(n).display, n.textContent,"
                            " window.plankfallStorageRefused()];")
        assert notice[0] == "block" and notice[2], f"no message when storage is refused: {notice}"
        assert "progress will be lost" in notice[1], notice[1]
        play(driver, ["pref int Probe 1", "pref flush", "expect pref:Probe 1",
                      "load MainMenu", "wait 0.5", 'expect scene "MainMenu"'],
             "playing on without storage")
        assert driver.run("return document.querySelectorAll('#notice span').length;") == 1
        print("web.page: without storage the page says so once and the game plays on")
    return 0


if __name__ == "__main__":
    sys.exit(main())
