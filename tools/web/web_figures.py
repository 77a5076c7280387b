#!/usr/bin/env python3
"""The web build's figures, measured in one run:

  - the download: every file of the web folder, gzip -9 (what a static server sends);
  - page load to first frame in headless Chromium (the game's own log line, from
    performance.now() at its first present), over several fresh loads;
  - the frame time of level 1 in the browser and in the native build, the same scenario lines
    and frames in both (native: in a window on Xvfb, timed as a run with the frames minus one
    without, so start-up cancels out).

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


def native_seconds(binary, frames, data_dir):
    script = "\n".join(LEVEL_1 + ([f"frames {frames}"] if frames else []) + ["quit"]) + "\n"
    start = time.monotonic()
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", binary, "--size", "390x844",
                    "--data-dir", data_dir, "--script", "-"], input=script.encode(),
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web", type=pathlib.Path)
    parser.add_argument("native")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--frames", type=int, default=300)
    args = parser.parse_args()

    raw, packed = download_size(args.web)
    print(f"download: {raw / 1024:.0f} KiB as files, {packed / 1024:.0f} KiB gzip -9")

    with page.Browser(args.web) as browser:
        firsts = []
        for _ in range(args.loads):
            browser.fresh_load()
            firsts.append(browser.driver.run("return window.plankfallFirstFrameMs;"))
        firsts.sort()
        print(f"first frame after page load (ms, {args.loads} fresh loads): {firsts} "
              f"(median {firsts[len(firsts) // 2]})")
        page.play(browser.driver, LEVEL_1, "level 1")
        ms = browser.driver.run(
            "var t = performance.now(); window.plankfall('frames ' + arguments[0]);"
            "return (performance.now() - t) / arguments[0];", args.frames)
        print(f"level 1 frame time in the browser: {ms:.2f} ms ({args.frames} frames, "
              f"390x844 at 3 device pixels per CSS pixel)")

    with tempfile.TemporaryDirectory() as data:
        native_seconds(args.native, 0, data)  # a first run makes the save and the caches
        base = native_seconds(args.native, 0, data)
        full = native_seconds(args.native, args.frames, data)
    print(f"level 1 frame time native: {(full - base) * 1000 / args.frames:.2f} ms "
          f"({args.frames} frames, a 390x844 window on Xvfb)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
