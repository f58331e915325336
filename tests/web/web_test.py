"""The browser's game in Debian's headless Chromium, driven over the DevTools
protocol with real input events: the first start, a won 2-D game and its
Hall of Fame entry, a reload, the 4-D and 10-D levels, the language, saved
games byte for byte against the desktop's, a hostile file, and crisp pixels
at a device pixel ratio of 2. Prints one line per case and "N passed, N
failed" at the end; exits non-zero when a case failed.

    python3 web_test.py PAGE_FOLDER RESAVE_PROGRAM [--shots FOLDER] [--measure]
"""

import argparse
import base64
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, served  # noqa: E402

PLAYER_FOLDER = "/home/web_user/.local/share/kalventis"
STATE_OPENED = 0x1
STATE_FLAG = 0x2


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---------------------------------------------------------------- a saved game

class SavedGame:
    """The parts of a .sav file the test needs: the shape and every cell."""

    def __init__(self, text):
        lines = text.split("\n")
        check(lines[0] == "VERSION", f"not a saved game: {lines[:2]}")
        header = [int(v) for v in lines[3].split()]
        self.mode, self.level_id, self.cell_count, self.dims = header[0], header[1], header[3], header[6]
        self.bombs, self.exploded = header[7], header[9]
        self.sizes = []
        self.strides = []
        for d in range(10):
            size, stride, _ = (int(v) for v in lines[4 + d].split())
            self.sizes.append(size)
            self.strides.append(stride)
        self.cells = [tuple(int(v) for v in line.split()) for line in lines[14:14 + self.cell_count]]
        check(len(self.cells) == self.cell_count, "the cell lines are cut short")

    def coordinate(self, index):
        """1-based coordinates as the menu bar shows them."""
        return tuple((index // self.strides[d]) % self.sizes[d] + 1 for d in range(self.dims))

    def index(self, coordinate):
        return sum((c - 1) * self.strides[d] for d, c in enumerate(coordinate))

    def is_bomb(self, index):
        return self.cells[index][0] == -1

    def is_open(self, index):
        return bool(self.cells[index][1] & STATE_OPENED)

    def neighbours(self, index):
        base = self.coordinate(index)
        result = [()]
        for d in range(self.dims):
            result = [r + (base[d] + step,) for r in result for step in (-1, 0, 1)
                      if 1 <= base[d] + step <= self.sizes[d]]
        return [self.index(c) for c in result if c != base]


def same_game(a, b):
    """The same game in both files, byte for byte but for the clock's value
    (it runs on between two saves of a game in play)."""
    def without_clock(data):
        lines = data.split(b"\n")
        header = lines[3].split(b" ")
        header[2] = b"-"
        return lines[:3] + [b" ".join(header)] + lines[4:]
    return without_clock(a) == without_clock(b)


# ---------------------------------------------------------------- the page

class Game:
    def __init__(self, page, url):
        self.page = page
        self.url = url

    def js(self, expression):
        return self.page.evaluate(expression)

    def open(self, reload=False):
        self.page.call("Page.navigate", url=self.url)
        self.page.wait_for("!!(window.Module && Module.kalventis && Module.kalventis.framesPainted > 0)", 60,
                           "the first frame")

    def idle(self, timeout=30):
        """Until the program sleeps with nothing queued and its files are stored."""
        self.page.wait_for("Module.kalventis.queue.length === 0 && Module.playerStoreSynced()", timeout,
                           "the game to be idle")
        time.sleep(0.05)

    def dialogs(self):
        return self.js("Array.from(document.querySelectorAll('.kv-dialog')).map(d => d.innerText)")

    def wait_dialog(self, contains="", timeout=30):
        expression = ("Array.from(document.querySelectorAll('.kv-dialog')).some(d => d.innerText.includes(%r))"
                      % contains)
        self.page.wait_for(expression, timeout, f"a dialog with {contains!r}")

    def no_dialog(self, timeout=30):
        self.page.wait_for("!document.querySelector('.kv-backdrop')", timeout, "the modal dialog to close")

    def centre_of(self, selector_expression):
        box = self.js("(() => { const e = %s; if (!e) return null; const r = e.getBoundingClientRect();"
                      " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % selector_expression)
        check(box, f"nothing on the page for {selector_expression}")
        return box

    def mouse(self, kind, x, y, button="none", buttons=0):
        self.page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, buttons=buttons,
                       clickCount=1 if kind != "mouseMoved" else 0)

    def click_at(self, x, y, button="left"):
        bit = {"left": 1, "right": 2, "middle": 4}[button]
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, button, bit)
        self.mouse("mouseReleased", x, y, button, 0)

    def click_button(self, text):
        """A real click on the button of the topmost dialog with this text."""
        x, y = self.centre_of("Array.from(document.querySelectorAll('.kv-dialog button')).reverse()"
                              ".find(b => b.textContent === %r)" % text)
        self.click_at(x, y)

    # A caption as the test names it: the case and a closing "..." aside.
    SAME_CAPTION = "((a, b) => a.toLowerCase().replace(/(\\.\\.\\.|\u2026)$/, '') === b.toLowerCase())"

    def menu(self, *path):
        """Opens the menus along path with real clicks and chooses the last."""
        x, y = self.centre_of("Array.from(document.querySelectorAll('.kv-top')).find(t => %s("
                              "t.firstChild.textContent, %r))" % (self.SAME_CAPTION, path[0]))
        self.click_at(x, y)
        for caption in path[1:]:
            x, y = self.centre_of("Array.from(document.querySelectorAll('.kv-menu:not([hidden]) > .kv-item'))"
                                  ".find(i => %s(i.querySelector('.kv-label').textContent, %r))"
                                  % (self.SAME_CAPTION, caption))
            self.mouse("mouseMoved", x, y)
            if caption == path[-1]:
                self.click_at(x, y)

    def key(self, key, code, key_code, modifiers=0, text=None):
        params = dict(key=key, code=code, windowsVirtualKeyCode=key_code, modifiers=modifiers)
        self.page.call("Input.dispatchKeyEvent", type="rawKeyDown", **params)
        if text:
            self.page.call("Input.dispatchKeyEvent", type="char", text=text, **params)
        self.page.call("Input.dispatchKeyEvent", type="keyUp", **params)

    def type_text(self, text):
        self.page.call("Input.insertText", text=text)

    def canvas_rect(self):
        return self.js("(() => { const r = Module.kalventis.canvas.getBoundingClientRect();"
                       " return [r.left, r.top, r.width, r.height]; })()")

    def info(self):
        return self.js("document.querySelector('.kv-info').textContent")

    def hovered(self, x, y):
        """The cell's coordinates under this point of the page, from the menu bar."""
        self.mouse("mouseMoved", x, y)
        self.idle()
        text = self.info()
        if not text.startswith("["):
            return None
        return tuple(int(v) for v in text[1:text.index("]")].split(","))

    def cell_centres_2d(self):
        """Page points of every cell of a 2-D board, found by moving the
        pointer along one row and one column of the canvas."""
        left, top, width, height = self.canvas_rect()

        def spans(axis):
            found = {}
            fixed = None
            # A line through the board: the middle of the canvas crosses it.
            for step in range(int(width if axis == 0 else height) // 3):
                at = step * 3 + 1
                point = (left + at, top + height / 2 - 20) if axis == 0 else (left + width / 2, top + at)
                cell = self.hovered(*point)
                if cell:
                    found.setdefault(cell[axis], []).append(at)
                    fixed = cell
            return {k: (min(v) + max(v)) / 2 for k, v in found.items()}, fixed

        xs, _ = spans(0)
        ys, _ = spans(1)
        return {(x, y): (left + px, top + py) for x, px in xs.items() for y, py in ys.items()}

    def save_game(self, name):
        """Game > Save Game, the name, Save: returns the bytes the browser downloaded."""
        self.js("Module.kalventis.lastDownload = null")
        self.menu("Game", "Save Game")
        self.wait_dialog()
        self.js("document.querySelector('.kv-box-edit').select()")
        self.type_text(name)
        self.key("Enter", "Enter", 13)
        self.page.wait_for("!!Module.kalventis.lastDownload", 30, "the download")
        data = self.js("(() => { const b = Module.kalventis.lastDownload.bytes; let s = '';"
                       " for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));"
                       " return btoa(s); })()")
        return base64.b64decode(data)

    def load_game(self, path):
        """Game > Load Game, and the file given to the chooser as a player would."""
        self.menu("Game", "Load Game")
        self.page.wait_for("!!document.querySelector('.kv-file')", 30, "the file chooser")
        document = self.page.call("DOM.getDocument")
        node = self.page.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector=".kv-file")
        self.page.call("DOM.setFileInputFiles", files=[path], nodeId=node["nodeId"])

    def player_file(self, name):
        return self.js("(() => { try { return new TextDecoder().decode(FS.readFile(%r)); } catch (e) { return null; } })()"
                       % f"{PLAYER_FOLDER}/{name}")

    def settle(self):
        """After a failed case: every box and menu closed, as a player would."""
        for _ in range(5):
            if not self.js("!!document.querySelector('.kv-backdrop')"):
                break
            self.js("document.querySelector('.kv-backdrop .kv-dialog button, .kv-backdrop input').focus()")
            self.key("Escape", "Escape", 27)
            time.sleep(0.2)
        self.js("Module.kalventis.closeMenus()")

    def screenshot(self, path):
        shot = self.page.call("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))


# ---------------------------------------------------------------- the cases

class Cases:
    def __init__(self, game, resave, scratch, shots):
        self.game = game
        self.resave = resave
        self.scratch = scratch
        self.shots = shots

    def shot(self, name):
        if self.shots:
            self.game.screenshot(os.path.join(self.shots, name))

    def first_start_asks_language_and_tutorial(self):
        g = self.game
        g.open()
        g.wait_dialog("English")
        self.shot("first-launch-language.png")
        g.click_button("English")
        g.wait_dialog("tutorial")
        # The question answered from the keyboard: Tab to "No", Enter.
        g.key("Tab", "Tab", 9)
        g.key("Enter", "Enter", 13)
        g.no_dialog()
        g.idle()
        check(g.player_file("config/settings.cfg") is not None, "the settings were not stored")

    def wins_2d_easy_with_real_input(self):
        g = self.game
        g.menu("Game", "Start Level", "2D", "Easy")
        g.idle()
        game = SavedGame(g.save_game("before-win").decode())
        check(game.dims == 2 and game.sizes[:2] == [20, 10], f"not the 2-D Easy level: {game.sizes[:2]}")
        centres = g.cell_centres_2d()
        check(len(centres) == game.cell_count, f"found {len(centres)} of {game.cell_count} cells on the canvas")

        def at(index):
            return centres[game.coordinate(index)]

        bombs = [i for i in range(game.cell_count) if game.is_bomb(i)]
        # Right button: a flag on every bomb.
        for b in bombs:
            g.click_at(*at(b), "right")
        g.idle()
        flagged = SavedGame(g.save_game("flagged").decode())
        check(all(flagged.cells[b][1] & STATE_FLAG for b in bombs), "a right click set no flag")
        # Both buttons on an open number whose bombs are flagged: its closed
        # neighbours open.
        chord = next((i for i in range(game.cell_count) if game.is_open(i) and game.cells[i][0] > 0 and
                      any(not game.is_open(n) and not game.is_bomb(n) for n in game.neighbours(i))), None)
        if chord is not None:
            x, y = at(chord)
            g.mouse("mouseMoved", x, y)
            g.mouse("mousePressed", x, y, "left", 1)
            g.mouse("mousePressed", x, y, "right", 3)
            g.mouse("mouseReleased", x, y, "right", 1)
            g.mouse("mouseReleased", x, y, "left", 0)
            g.idle()
            after = SavedGame(g.save_game("chord").decode())
            check(all(after.is_open(n) for n in game.neighbours(chord) if not game.is_bomb(n)),
                  "both buttons on a satisfied number opened nothing")
            game = after
        # Left button: every other safe cell; the last one wins.
        for i in range(game.cell_count):
            if not game.is_bomb(i) and not game.is_open(i):
                g.click_at(*at(i))
                if g.js("!!document.querySelector('.kv-backdrop')"):
                    break
        g.wait_dialog("100%")
        self.shot("win-result.png")
        g.key("Enter", "Enter", 13)
        # The name into the Hall of Fame.
        g.page.wait_for("!!document.querySelector('.kv-dialog input')", 30, "the name dialog")
        self.shot("win-name-dialog.png")
        g.js("document.querySelector('.kv-dialog input').focus()")
        g.type_text("Webby")
        g.key("Enter", "Enter", 13)
        g.wait_dialog("Webby")
        self.shot("hall-of-fame.png")
        g.key("Enter", "Enter", 13)
        g.no_dialog()
        g.idle()
        check("Webby" in (g.player_file("config/highscore.cfg") or ""), "the Hall of Fame file lacks the name")

    def reload_keeps_hall_of_fame_and_game(self):
        g = self.game
        g.menu("Game", "Start Level", "2D", "Easy")
        g.idle()
        before = g.save_game("before-reload")
        g.open(reload=True)
        g.idle()
        check(not g.dialogs(), f"a reload asked again: {g.dialogs()}")
        after = g.save_game("after-reload")
        check(same_game(before, after), "the game after the reload is not the one before")
        g.menu("Game", "Hall of Fame")
        g.wait_dialog("Webby")
        g.click_button("OK")
        g.no_dialog()

    def statistics_count_the_won_game_and_reach_the_hall_of_fame(self):
        g = self.game
        # The won 2-D Easy game of the earlier case, after the reload too.
        g.menu("Game", "Statistics")
        g.wait_dialog("Mean time")
        rows = g.js("Array.from(document.querySelectorAll('.kv-dialog tbody tr'))"
                    ".map(r => Array.from(r.cells).map(c => c.textContent))")
        check(len(rows) == 16, f"not a row per level: {rows}")
        check(rows[0][:4] == ["2D Easy", "1", "1", "100%"], f"the won game is not counted: {rows[0]}")
        check(rows[1][1] == "0", f"a game counted twice or elsewhere: {rows[1]}")
        self.shot("statistics-en.png")
        g.click_button("Close")
        g.no_dialog()
        # The Hall of Fame's box leads there too; Escape ends it.
        g.menu("Game", "Hall of Fame")
        g.wait_dialog("Webby")
        g.click_button("Statistics...")
        g.wait_dialog("Best streak")
        g.key("Escape", "Escape", 27)
        g.no_dialog()

    def starts_4d_and_10d(self):
        g = self.game
        g.menu("Game", "Start Level", "4D", "Easy")
        g.idle(60)
        check(SavedGame(g.save_game("4d").decode()).dims == 4, "not a 4-D game")
        self.shot("board-4d-en.png")
        g.menu("Game", "Experimental", "10D (slow!)")
        g.idle(120)
        check(SavedGame(g.save_game("10d").decode()).dims == 10, "not a 10-D game")
        self.shot("board-10d-en.png")

    def switches_language(self):
        g = self.game
        g.menu("Options", "Language", "German (Deutsch)")
        g.idle()
        tops = g.js("Array.from(document.querySelectorAll('.kv-top')).map(t => t.firstChild.textContent)")
        check(tops[0] == "Spiel", f"the menus are not German: {tops}")
        g.menu("Spiel", "Spiel speichern")
        g.wait_dialog("Dateiname")
        g.click_button("Abbrechen")
        g.no_dialog()
        self.shot("board-10d-de.png")
        g.menu("Spiel", "Statistik")
        g.wait_dialog("Beste Serie")
        self.shot("statistics-de.png")
        g.click_button("Schließen")
        g.no_dialog()
        g.menu("Optionen", "Sprache", "English")
        g.idle()

    def saved_games_match_the_desktop(self):
        g = self.game
        g.menu("Game", "Start Level", "2D", "Easy")
        g.idle()
        browser_bytes = g.save_game("compare")
        saved = os.path.join(self.scratch, "browser.sav")
        with open(saved, "wb") as f:
            f.write(browser_bytes)
        desktop = os.path.join(self.scratch, "desktop.sav")
        subprocess.run([self.resave, saved, desktop], check=True, timeout=60)
        with open(desktop, "rb") as f:
            desktop_bytes = f.read()
        check(desktop_bytes == browser_bytes, "the desktop writes this game with other bytes")
        # And back: the desktop's file loads in the browser and saves the same.
        g.load_game(desktop)
        g.no_dialog()
        g.idle()
        check(same_game(g.save_game("again"), desktop_bytes), "the desktop's file came back with other bytes")

    def refuses_a_hostile_file(self):
        g = self.game
        before = g.save_game("before-hostile")
        hostile = os.path.join(self.scratch, "hostile.sav")
        with open(hostile, "wb") as f:
            f.write(b"VERSION\n1 15\nx\n2 -1 0 99999999 1 1 2 5 0 0 1\n" + b"\xff" * 300)
        g.load_game(hostile)
        g.wait_dialog("")
        message = g.dialogs()[-1]
        check("hostile.sav" in message or "load" in message.lower() or "read" in message.lower(),
              f"the refusal says nothing of the file: {message!r}")
        g.key("Enter", "Enter", 13)
        g.no_dialog()
        g.idle()
        check(same_game(g.save_game("after-hostile"), before), "the refused file changed the game")

    def crisp_at_device_pixel_ratio_2(self):
        g = self.game
        g.page.call("Emulation.setDeviceMetricsOverride", width=1280, height=900, deviceScaleFactor=2, mobile=False)
        g.open(reload=True)
        g.menu("Game", "Start Level", "2D", "Easy")
        g.idle()
        self.shot("board-2d-ratio2.png")
        canvas = g.js("[Module.kalventis.canvas.width, Module.kalventis.canvas.getBoundingClientRect().width]")
        check(abs(canvas[0] - 2 * canvas[1]) < 1, f"the canvas is not at device pixels: {canvas}")
        # The strip is drawn at a whole factor of 2: every 2 x 2 block of the
        # board is one colour.
        uneven = g.js("""(() => {
            const c = Module.kalventis.canvas, d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let uneven = 0;
            for (let y = 0; y + 1 < c.height - 40; y += 2)
              for (let x = 0; x + 1 < c.width; x += 2) {
                const a = (y * c.width + x) * 4;
                for (const b of [a + 4, a + c.width * 4, a + c.width * 4 + 4])
                  if (d[a] !== d[b] || d[a + 1] !== d[b + 1] || d[a + 2] !== d[b + 2]) { uneven++; break; }
              }
            return uneven;
        })()""")
        check(uneven == 0, f"{uneven} blocks of 2 x 2 device pixels are not one colour")
        g.page.call("Emulation.setDeviceMetricsOverride", width=1280, height=900, deviceScaleFactor=1, mobile=False)
        g.open(reload=True)

    def escape_saves_and_says_so(self):
        g = self.game
        g.idle()
        g.key("Escape", "Escape", 27)
        g.page.wait_for("!!document.getElementById('kalventis-ended')", 30, "the end of the game")
        text = g.js("document.getElementById('kalventis-ended').textContent")
        check(text == "Game saved; reload to continue", f"the page says {text!r}")
        g.page.wait_for("Module.playerStoreSynced()", 30, "the store")
        check(g.player_file("autosave.sav") is not None, "no autosave after Escape")


ORDER = [
    "first_start_asks_language_and_tutorial",
    "wins_2d_easy_with_real_input",
    "reload_keeps_hall_of_fame_and_game",
    "statistics_count_the_won_game_and_reach_the_hall_of_fame",
    "starts_4d_and_10d",
    "switches_language",
    "saved_games_match_the_desktop",
    "refuses_a_hostile_file",
    "crisp_at_device_pixel_ratio_2",
    "escape_saves_and_says_so",
]


def end_on_signal(number, frame):
    # The browser and the server are ended by the finally blocks on the way out.
    raise SystemExit(128 + number)


def main():
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, end_on_signal)
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("resave")
    parser.add_argument("--shots")
    parser.add_argument("--only", action="append")
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="kalventis-web-")
    passed = failed = 0
    browser = None
    try:
        with served(args.page) as url:
            browser = Browser(scratch)
            page = browser.desktop_page()
            page.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=scratch)
            cases = Cases(Game(page, url + "index.html"), os.path.abspath(args.resave), scratch, args.shots)
            for name in ORDER:
                if args.only and name not in args.only:
                    continue
                start = time.time()
                try:
                    getattr(cases, name)()
                    passed += 1
                    print(f"[ PASSED ] {name} ({time.time() - start:.1f} s)", flush=True)
                except Exception:
                    failed += 1
                    print(f"[ FAILED ] {name} ({time.time() - start:.1f} s)", flush=True)
                    traceback.print_exc()
                    for event in page.events:
                        if event["method"] == "Runtime.exceptionThrown":
                            print(event["params"]["exceptionDetails"])
                    if args.shots:
                        cases.shot(f"failed-{name}.png")
                    cases.game.settle()
    finally:
        if browser:
            browser.close()
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
