#!/usr/bin/python3
"""Whole games on the page in headless Chromium, against the native program on the headless
runner: two people play a game to white's win by touch alone (drags from the boxes, double
taps, pieces carried and taken), and the page shows what the native program shows after the
same moves, at every quiet moment and with the winner's message at the end; and the computer
plays itself under a fixed seed (?seed=, as TESSEL_SEED on the desktop), and every position
the page shows is one of the native game's, in its order, to the same end, while the native
game's moves are those `tessel-engine selfplay --trace` prints for that seed.

The clocks count real time on the page and virtual time on the runner, so their digits are
left out of the comparisons; everything else must agree pixel for pixel.

usage: tests/web/games_test.py SITE-FOLDER TESSEL-RUN TESSEL-ENGINE [CHECK...]
  SITE-FOLDER    what scripts/web builds (build-web/site)
  TESSEL-RUN     the native headless runner (build-web/native/bin/tessel-run), beside its
                 language components
  TESSEL-ENGINE  the engine's command-line tool (build-web/native/bin/tessel-engine)
  CHECK          only these of touch, seed (both by default)

Needs python3-selenium, chromium and chromium-driver. Exits 0 when every check passes.
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test as page  # noqa: E402  (the page's helpers)
import services_test as services  # noqa: E402  (a browser with a store put in beforehand)

WIDTH, HEIGHT = 640, 240  # the screen CHROMIUM_FLAGS give the page
# The digits of both clocks (x0, y0, x1, y1, the ends left out), inside their frames.
CLOCKS = [(78, 68, 135, 92), (504, 68, 561, 92)]
NEW_GAME = (188, 13)     # the toolbar's button
DIALOG_OK = (398, 70)    # the new game dialog's OK in its caption
WHITE_BOX, BLACK_BOX = (106, 132), (532, 132)
MOVE_SECONDS = 0.7       # after each move, on the page and (virtually) on the runner
SEED = 1                 # its game ends after 32 plies, black winning
GAME_SECONDS = 60        # how long the page may take for the seed's game


def masked(shot):
    """The screen's pixels with the clocks' digits blanked."""
    width, height, rgb = shot
    pixels = bytearray(rgb)
    for x0, y0, x1, y1 in CLOCKS:
        for y in range(y0, y1):
            pixels[(y * width + x0) * 3:(y * width + x1) * 3] = bytes((x1 - x0) * 3)
    return width, height, bytes(pixels)


def point(a, b):
    """The screen pixel of the board's grid point (a, b) on the 640 × 240 screen."""
    return 239 + round(80 * a / 3), 52 + round(80 * b / 3)


def drag(start, end):
    return ("drag", [start, ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2 + 7), end])


def double_tap(a, b):
    return ("doubletap", point(a, b))


def slide(start, end):
    return drag(point(*start), point(*end))


def take(a, b):
    """White takes the black piece at (a, b): it carries it into its own box."""
    return drag(point(a, b), WHITE_BOX)


# White closes the outer square's four rows while placing, then opens and closes its left
# row three times; black, kept from rows and from white's way, loses its seventh piece.
# (The mills are the moves followed by a take; their rows blink until it.)
GAME = [
    drag(WHITE_BOX, point(0, 0)), double_tap(2, 2), double_tap(3, 0),
    drag(BLACK_BOX, point(4, 4)), double_tap(6, 0), take(2, 2),
    double_tap(1, 1), double_tap(0, 3), double_tap(5, 5), double_tap(0, 6), take(1, 1),
    double_tap(3, 2), double_tap(3, 6), double_tap(2, 4), double_tap(6, 6), take(5, 5),
    double_tap(4, 2), double_tap(6, 3), take(2, 4),
    double_tap(5, 1), double_tap(3, 1), double_tap(1, 5),
    slide((0, 3), (1, 3)), slide((4, 4), (3, 4)), slide((1, 3), (0, 3)), take(5, 1),
    slide((3, 4), (4, 4)), slide((0, 3), (1, 3)), slide((4, 4), (3, 4)),
    slide((1, 3), (0, 3)), take(1, 5),
    slide((3, 4), (4, 4)), slide((0, 3), (1, 3)), slide((4, 4), (3, 4)),
    slide((1, 3), (0, 3)), take(3, 4),
]


def run_native(runner, steps, store, seed=None, record=False):
    """The native program's screenshots under the steps (name: (width, height, RGB)) over
    the registry text `store`, its record of moves (or None) and what it printed."""
    out = tempfile.mkdtemp(prefix="tessel-web-games-")
    try:
        script = os.path.join(out, "steps.tessel")
        with open(script, "w") as f:
            f.write("\n".join(steps) + "\n")
        registry = os.path.join(out, "registry")
        with open(registry, "wb") as f:
            f.write(bytes(ord(c) & 0xFF for c in store))
        env = dict(os.environ, TESSEL_LANG="en", TESSEL_REGISTRY=registry)
        env.pop("TESSEL_SEED", None)
        if seed is not None:
            env["TESSEL_SEED"] = str(seed)
        command = [runner, script, "--screen", "%dx%d" % (WIDTH, HEIGHT), "--out", out]
        if record:
            command += ["--record", os.path.join(out, "record")]
        printed = subprocess.run(command, env=env, check=False, stdout=subprocess.PIPE,
                                 text=True).stdout
        names = [s.split(" ", 1)[1] for s in steps if s.startswith("screenshot ")]
        # Screens that are the same file are read once.
        decoded, shots = {}, {}
        for name in names:
            data = open(os.path.join(out, name), "rb").read()
            digest = hashlib.sha256(data).digest()
            if digest not in decoded:
                decoded[digest] = page.read_png(os.path.join(out, name))
            shots[name] = decoded[digest]
        moves = None
        if record:
            with open(os.path.join(out, "record")) as f:
                moves = f.read().splitlines()
        return shots, moves, printed
    finally:
        shutil.rmtree(out, ignore_errors=True)


class Page:
    """The game on the page, touched as a finger touches it: CDP touch events at the CSS
    pixels of the page where the screen's pixels are shown."""

    def __init__(self, browser):
        self.driver = browser.driver

    def at(self, x, y):
        box = self.driver.execute_script(
            "return document.getElementById('screen').getBoundingClientRect().toJSON()")
        scale = box["width"] / WIDTH
        return {"x": box["left"] + (x + 0.5) * scale, "y": box["top"] + (y + 0.5) * scale}

    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [self.at(x, y)]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.touch("touchEnd")

    def play(self, action):
        kind, where = action
        if kind == "doubletap":
            self.tap(*where)
            self.tap(*where)
        else:
            self.touch("touchStart", *where[0])
            for x, y in where[1:]:
                self.touch("touchMove", x, y)
            self.touch("touchEnd")

    def shows(self, expected, what, seconds=page.SETTLE_SECONDS):
        """Whether the page comes to show the screen (clocks aside) within the time."""
        return page.wait_for(self.driver, expected, what, seconds, masked)


def runner_steps(action):
    kind, where = action
    if kind == "doubletap":
        return ["doubletap %d %d" % where]
    return (["press %d %d" % where[0]] + ["move %d %d" % p for p in where[1:]] +
            ["release %d %d" % where[-1]])


def start_game(browser, game_page, shots, checks, what):
    """Opens the page over its store and begins a new game by touch, as the runner did."""
    width, height = browser.open(browser.query)
    if not checks.expect((width, height) == (WIDTH, HEIGHT),
                         "%s: the page chose a %d × %d screen" % (what, width, height)):
        return False
    if not game_page.shows(shots["board.png"], "%s: the board after the splash" % what):
        checks.expect(False, "%s: the board after the splash" % what)
        return False
    game_page.tap(*NEW_GAME)
    if not game_page.shows(shots["dialog.png"], "%s: the new game dialog" % what):
        checks.expect(False, "%s: the new game dialog opened by a touch" % what)
        return False
    game_page.tap(*DIALOG_OK)
    return True


START = ["wait 6000", "screenshot board.png", "tap %d %d" % NEW_GAME, "wait 500",
         "screenshot dialog.png", "tap %d %d" % DIALOG_OK]


def check_touch(server, runner, checks):
    """Two people play a whole game by touch; the page agrees with the native program after
    every move whose row does not blink, and ends with white's win."""
    store = services.registry_text({"SoundOn": 0, "AutoPlay": 1, "Animation": 0},
                                   players=(0, 0))
    steps = START + ["wait 500"]
    for i, action in enumerate(GAME):
        steps += runner_steps(action) + ["wait %d" % (MOVE_SECONDS * 1000),
                                         "screenshot move%02d.png" % i]
    shots, _, printed = run_native(runner, steps, store)
    last = "move%02d.png" % (len(GAME) - 1)
    checks.expect('message box "The Tessel": White has won.' in printed,
                  "touch: the native game ends with white's win:\n" + printed)
    browser = services.Browser(server)
    browser.query = ""
    game_page = Page(browser)
    try:
        browser.store(store)
        if not start_game(browser, game_page, shots, checks, "touch"):
            return
        time.sleep(0.5)
        for i, action in enumerate(GAME):
            game_page.play(action)
            time.sleep(MOVE_SECONDS)
            if i + 1 < len(GAME) and GAME[i + 1][1][-1] == WHITE_BOX:
                continue  # a closed row blinks until the take
            name = "move%02d.png" % i
            spot = action[1] if action[0] == "doubletap" else action[1][-1]
            what = "touch: after move %d (a %s to %d,%d)" % ((i + 1, action[0]) + spot)
            if not checks.expect(game_page.shows(shots[name], what, 5 if name != last
                                                 else page.SETTLE_SECONDS), what):
                return
        for e in browser.errors():
            checks.expect(False, "touch: console error: %s" % e)
    finally:
        browser.quit()


def check_seed(server, runner, engine, checks):
    """The computer plays itself under a fixed seed: the page goes through the native game's
    positions, in its order, to its end; the native game is selfplay's for that seed."""
    store = services.registry_text({"SoundOn": 0, "AutoPlay": 1, "Animation": 0},
                                   players=(1, 1))
    frames = ["frame%03d.png" % i for i in range(int(GAME_SECONDS * 1000 / 100) // 2)]
    steps = START + [s for name in frames for s in ("wait 100", "screenshot " + name)]
    shots, moves, _ = run_native(runner, steps, store, seed=SEED, record=True)

    # The native game is the one selfplay plays for the seed.
    trace = subprocess.run([engine, "selfplay", "--seed", str(SEED), "--trace"], check=False,
                           stdout=subprocess.PIPE, text=True).stdout.splitlines()
    trace = [line for line in trace if line.startswith("  ply ") or line.startswith("game ")]
    checks.expect(moves and moves == trace,
                  "seed: the runner's moves are selfplay's for seed %d:\n%s\nnot\n%s" %
                  (SEED, "\n".join(moves or []), "\n".join(trace)))

    # The positions of the native game, each once, in order.
    positions, index = [], {}
    for name in frames:
        screen = masked(shots[name])
        if not positions or positions[-1] != screen:
            positions.append(screen)
            index.setdefault(screen, len(positions) - 1)
    end = positions[-1]

    browser = services.Browser(server)
    browser.query = "?seed=%d" % SEED
    game_page = Page(browser)
    try:
        browser.store(store)
        if not start_game(browser, game_page, shots, checks, "seed"):
            return
        seen, strangers, last = [], 0, None
        deadline = time.monotonic() + GAME_SECONDS
        while time.monotonic() < deadline:
            screen = masked(page.canvas_pixels(browser.driver))
            if screen != last:
                last = screen
                if screen in index:
                    seen.append(index[screen])
                else:
                    strangers += 1
                if screen == end:
                    break
            time.sleep(0.05)
        checks.expect(last == end, "seed: the page's game did not end as the native one")
        checks.expect(strangers == 0,
                      "seed: the page showed %d positions the native game never had" % strangers)
        checks.expect(seen == sorted(seen),
                      "seed: the page's positions came in another order: %r" % seen)
        # Most positions are seen on the way: the comparison covers the whole game.
        checks.expect(len(set(seen)) * 2 >= len(positions),
                      "seed: the page showed only %d of the native game's %d positions" %
                      (len(set(seen)), len(positions)))
        print("seed %d: the page showed %d of the native game's %d positions" %
              (SEED, len(set(seen)), len(positions)))
        for e in browser.errors():
            checks.expect(False, "seed: console error: %s" % e)
    finally:
        browser.quit()


def main():
    every = {
        "touch": lambda server, runner, engine, checks: check_touch(server, runner, checks),
        "seed": check_seed,
    }
    return services.run_checks(__doc__, every, 2, "whole games on the page")


if __name__ == "__main__":
    sys.exit(main())
