"""Measures the browser's game in Debian's headless Chromium: the page load
to the first frame, the served files after gzip -9, the renderer's CPU while
the 10-D board sits still under a still pointer, and a click's time to its
frame on that board. Prints the figures beside their targets; it fails
nothing (the targets belong to this script, not to a test).

    python3 measure_web.py PAGE_FOLDER
"""

import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, served  # noqa: E402
from web_test import Game  # noqa: E402


def served_sizes(folder):
    total = packed = 0
    lines = []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        small = len(gzip.compress(data, 9))
        total += len(data)
        packed += small
        lines.append(f"  {name}: {len(data) / 1024:.0f} KiB, {small / 1024:.0f} KiB after gzip -9")
    return total, packed, lines


def cpu_seconds(pids):
    ticks = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return ticks / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--idle-seconds", type=float, default=20)
    args = parser.parse_args()
    total, packed, lines = served_sizes(args.page)
    print(f"served files: {total / 1024 / 1024:.2f} MiB, {packed / 1024 / 1024:.2f} MiB after gzip -9 (target < 2 MB)")
    print("\n".join(lines))

    scratch = tempfile.mkdtemp(prefix="kalventis-measure-")
    browser = None
    try:
        with served(args.page) as url:
            browser = Browser(scratch)
            page = browser.desktop_page()
            game = Game(page, url + "index.html")
            game.open()
            first_visit = game.js("Module.kalventis.firstFrameMs")
            game.wait_dialog("English")
            game.click_button("English")
            game.wait_dialog("tutorial")
            game.click_button("No")
            game.no_dialog()
            game.idle()
            loads = []
            for _ in range(5):
                game.open(reload=True)
                game.idle()
                loads.append(game.js("Module.kalventis.firstFrameMs"))
            print(f"page load to first frame: first visit {first_visit:.0f} ms; "
                  f"returning player median {statistics.median(loads):.0f} ms of {len(loads)} "
                  f"(min {min(loads):.0f}, max {max(loads):.0f}) (target < 1000 ms)")

            game.menu("Game", "Experimental", "10D (slow!)")
            game.idle(180)
            left, top, width, height = game.canvas_rect()

            def input_to_frame(act):
                """act's last input event to the end of the frame it caused;
                None when it changed nothing on the board."""
                act()
                try:
                    page.wait_for("Module.kalventis.lastFrameMs > Module.kalventis.lastInputMs", 0.5, "the frame")
                except TimeoutError:
                    return None
                took = game.js("Module.kalventis.lastFrameMs - Module.kalventis.lastInputMs")
                game.settle()
                game.idle()
                return took

            moves, clicks = [], []
            for k in range(48):
                px = left + width * (0.05 + 0.9 * ((k * 7) % 48) / 48)
                py = top + height * (0.05 + 0.85 * ((k * 11) % 48) / 48)
                took = input_to_frame(lambda: game.mouse("mouseMoved", px, py))
                if took is not None:
                    moves.append(took)
                button = "left" if k % 2 else "right"
                took = input_to_frame(lambda: game.click_at(px, py, button))
                if took is not None:
                    clicks.append(took)
            for name, times in (("a click's release", clicks), ("a pointer move to another cell", moves)):
                if times:
                    print(f"{name} to the end of its frame's putImageData on the 10-D board: median "
                          f"{statistics.median(times):.1f} ms, max {max(times):.1f} ms over {len(times)} "
                          f"(target < 16 ms)")

            # A game in play with the pointer resting over the board: the
            # clock's second is the only change.
            game.mouse("mouseMoved", left + width / 2, top + height / 2)
            game.idle()
            time.sleep(2)
            pids = browser.renderer_pids()
            frames_before = game.js("Module.kalventis.framesPainted")
            start_cpu, start = cpu_seconds(pids), time.time()
            time.sleep(args.idle_seconds)
            used, spent = cpu_seconds(pids) - start_cpu, time.time() - start
            frames = game.js("Module.kalventis.framesPainted") - frames_before
            print(f"idle on the 10-D board in play, pointer still: {len(pids)} renderer process(es) "
                  f"{100 * used / spent:.2f} % of a core over {spent:.0f} s, {frames} frames painted "
                  f"(target < 1 %)")
    finally:
        if browser:
            browser.close()
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
