#!/usr/bin/env python3
"""The web build's figures, measured in one run:

  - the download: every file of the web folder, gzip -9 (what a static server sends);
  - page load to first frame in headless Chromium (the game's own log line, from
    performance.now() at its first present), over several fresh loads;
  - the frame time of level 1 in the browser and in the native build, the same scenario lines
    in both, one after the other (native: in a window on Xvfb, timed as a run with the frames
    minus one without, so start-up cancels out).

    web_figures.py WEB_DIR NATIVE_PLANKFALL [--loads N] [--frames N]

Figures only: nothing here passes or fails on a time.
"""

import argparse
import gzip
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import web_page_test as page  # noqa: E402  the server and WebDriver of the browser test

LEVEL_1 = [
    "load MainMenu",
    "wait 1",
    "click MainMenuManager/play",
    "wait 1.5",
]


def download_size(web):
    raw = packed = 0
    for f in sorted(web.iterdir()):
        data = f.read_bytes()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


def native_seconds(binary, frames, data_dir, size):
    script = "\n".join(LEVEL_1 + ([f"frames {frames}"] if frames else []) + ["quit"]) + "\n"
    start = time.monotonic()
    w, h = size
    subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {w + 64}x{h + 64}x24", binary,
                    "--size", f"{w}x{h}",
                    "--data-dir", data_dir, "--script", "-"], input=script.encode(),
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web", type=pathlib.Path)
    parser.add_argument("native")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--native-frames", type=int, default=1500)
    args = parser.parse_args()

    raw, packed = download_size(args.web)
    print(f"download: {raw / 1024:.0f} KiB as files, {packed / 1024:.0f} KiB gzip -9")

    with page.Browser(args.web) as browser:
        firsts = []
        for _ in range(args.loads):
            browser.fresh_load()
            t = browser.driver.run(
                "var t = window.plankfallTimes;"
                "return [t.runtimeUp | 0, t.mainStarts | 0, window.plankfallFirstFrameMs];")
            firsts.append(t[2])
            print(f"  load: runtime up (wasm compiled) {t[0]} ms, main() starts (data and save "
                  f"ready) {t[1]} ms, first frame {t[2]} ms")
        firsts.sort()
        print(f"first frame after page load (ms, {args.loads} loads, the first one cold): "
              f"{firsts} (median {firsts[len(firsts) // 2]})")
        page.play(browser.driver, LEVEL_1, "level 1")
        canvas = browser.driver.run("var c = document.getElementById('canvas');"
                                    "return [c.width, c.height];")
        ms = browser.driver.run(
            "var t = performance.now(); window.plankfall('frames ' + arguments[0]);"
            "return (performance.now() - t) / arguments[0];", args.frames)
        print(f"level 1 frame time in the browser: {ms:.2f} ms ({args.frames} frames, "
              f"a {canvas[0]}x{canvas[1]} canvas: 390x844 at 3 device pixels per CSS pixel)")

    # Start-up (Xvfb, the process, the boot) varies by a second or more on a busy machine: each
    # side is the fastest of three runs, and the frames are many.
    frames = args.native_frames
    with tempfile.TemporaryDirectory() as data:
        native_seconds(args.native, 0, data, canvas)  # a first run makes the save
        base = min(native_seconds(args.native, 0, data, canvas) for _ in range(3))
        full = min(native_seconds(args.native, frames, data, canvas) for _ in range(3))
    print(f"level 1 frame time native: {(full - base) * 1000 / frames:.2f} ms "
          f"({frames} frames, a {canvas[0]}x{canvas[1]} window on Xvfb)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
