#!/usr/bin/python3
"""The browser build in headless Chromium: the page loads without a console error, and the
screen on its canvas is, pixel for pixel, what the native program shows on the headless
runner at the same screen size, after the splash and after a tap that opens the first menu
(which the stylus's way from the page to the screen must hit); in the language the browser
prefers (English), and in the one the address asks for (?lang=de). A setting changed on the
page is kept when the page is left, as the native program keeps it when its session ends,
and the page starts again with its server gone (its service worker keeps it). The help
button opens the help file of the language in the panel over the game. Turned upright as a
phone or a tablet is, the page shows the portrait screen for it as the native program shows
it, each screen pixel whole device pixels.

usage: tests/web/page_test.py SITE-FOLDER TESSEL-RUN
  SITE-FOLDER  what scripts/web builds (build-web/site)
  TESSEL-RUN   the native headless runner (build-dev/bin/tessel-run), beside its language
               components

Needs python3-selenium, chromium and chromium-driver. Exits 0 when every check passes.
"""
import importlib.machinery
import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from support import canvas_pixels, read_png  # noqa: E402,F401  (the others take them here)

CHROMIUM_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                  "--disable-component-update", "--no-first-run", "--window-size=1000,600",
                  "--lang=en-US", "--force-device-scale-factor=1"]
SETTLE_SECONDS = 20  # how long the page may take to show what the runner showed


def runner_screens(runner, language, width, height, steps, names, registry=""):
    """The screenshots the native program takes under the runner's steps, with its settings
    in the file `registry` (none: "")."""
    out = tempfile.mkdtemp(prefix="tessel-web-test-")
    script = os.path.join(out, "steps.tessel")
    with open(script, "w") as f:
        f.write("\n".join(steps) + "\n")
    env = dict(os.environ, TESSEL_LANG=language, TESSEL_REGISTRY=registry)
    subprocess.run([runner, script, "--screen", "%dx%d" % (width, height), "--out", out],
                   env=env, check=False, stdout=subprocess.DEVNULL)
    return {name: read_png(os.path.join(out, name)) for name in names}


def differing(a, b):
    if a[:2] != b[:2]:
        return -1
    return sum(1 for i in range(0, len(a[2]), 3) if a[2][i:i + 3] != b[2][i:i + 3])


def wait_for(driver, expected, what, seconds=SETTLE_SECONDS, mask=lambda shot: shot):
    """Whether the page comes to show the screen within the time; `mask` blanks what the
    comparison leaves out (both sides alike)."""
    expected = mask(expected)
    deadline = time.monotonic() + seconds
    while True:
        shown = mask(canvas_pixels(driver))
        diff = differing(shown, expected)
        if diff == 0:
            return True
        if time.monotonic() > deadline:
            print("FAIL %s: %s pixels differ from the native program's" %
                  (what, "the screen sizes" if diff < 0 else diff))
            return False
        time.sleep(0.25)


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load_serve_script():
    """scripts/web-serve, the site's own server (its policy header and types)."""
    path = os.path.join(ROOT, "scripts", "web-serve")
    loader = importlib.machinery.SourceFileLoader("web_serve", path)
    spec = importlib.util.spec_from_loader("web_serve", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


web_serve = load_serve_script()


def serve(folder, handler=None):
    """The folder served on a free port of 127.0.0.1 as scripts/web-serve serves the site,
    quietly, until shutdown(); `handler` (a web_serve.QuietHandler) may serve more."""
    server = web_serve.server(folder, 0, quiet=True, handler=handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# The page's address after the site's, and the language the native program is run in.
CASES = [("", "en"), ("?lang=de", "de")]


def check_page(driver, address, runner, language):
    """The failures of one load of the page, and the native program's screens."""
    failures = 0
    driver.get(address)
    # The screen the page chose, once the program has drawn.
    deadline = time.monotonic() + SETTLE_SECONDS
    while driver.execute_script("return document.getElementById('status') !== null"):
        if time.monotonic() > deadline:
            break
        time.sleep(0.25)
    time.sleep(0.5)
    width, height, _ = canvas_pixels(driver)
    screens = runner_screens(
        runner, language, width, height,
        ["wait 6000", "screenshot board.png", "tap 30 9", "wait 500", "screenshot menu.png"],
        ["board.png", "menu.png"])
    if not wait_for(driver, screens["board.png"], "the board after the splash"):
        failures += 1
    # The stylus: a tap on the first menu's title, through the canvas's place and scale.
    canvas = driver.find_element("id", "screen")
    box = driver.execute_script("return arguments[0].getBoundingClientRect().toJSON()", canvas)
    scale = box["width"] / width
    ActionChains(driver).move_to_element_with_offset(
        canvas, int((30.5 * scale) - box["width"] / 2),
        int((9.5 * scale) - box["height"] / 2)).click().perform()
    if not wait_for(driver, screens["menu.png"], "the menu opened by a tap"):
        failures += 1
    return failures + console_errors(driver), screens


def canvas_factor(driver):
    """The canvas's device pixels per screen pixel across and down, whether its place starts
    on whole device pixels (as near as the browser's layout, in 1/64 CSS pixel, can say it),
    and that place in device pixels."""
    return driver.execute_script("""
        const c = document.getElementById('screen');
        const box = c.getBoundingClientRect();
        const ratio = window.devicePixelRatio;
        const whole = (v) => Math.abs(v * ratio - Math.round(v * ratio)) <= ratio / 64 + 1e-6;
        return [box.width * ratio / c.width, box.height * ratio / c.height,
                whole(box.left) && whole(box.top),
                [box.left * ratio, box.top * ratio]];""")


# A phone held upright and a tablet held upright: CSS size, device pixels per CSS pixel, the
# screen the page must choose and its device pixels per screen pixel (a screen pixel never
# smaller than a CSS pixel; on the tablet 240 × 320 at 6 would cover as much as 480 × 640
# at 3, and the larger screen holds the whole command band).
TURNS = [("phone", 360, 740, 3, (240, 320), 4), ("tablet", 768, 1024, 2, (480, 640), 3)]


def check_turned(driver, address, runner, language):
    """A page turned upright, as a phone or a tablet is turned: the program takes the
    portrait screen for it, as the desktop's window does when it is made tall, placed at
    whole device pixels, and shows what the native program shows after the same change of
    screen."""
    driver.get(address)
    width, height = 640, 240  # what CHROMIUM_FLAGS's window gets
    steps = ["wait 6000", "screenshot board.png"]
    for name, _, _, _, (w, h), _ in TURNS:
        steps += ["resize %d %d" % (w, h), "wait 500", "screenshot %s.png" % name]
    screens = runner_screens(runner, language, width, height, steps,
                             ["board.png"] + ["%s.png" % turn[0] for turn in TURNS])
    failures = 0 if wait_for(driver, screens["board.png"], "the board before the turn") else 1
    try:
        for name, css_width, css_height, ratio, _, factor in TURNS:
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": css_width, "height": css_height, "deviceScaleFactor": ratio,
                "mobile": True})
            what = "the page turned upright on a %s (%d × %d at %d)" % (
                name, css_width, css_height, ratio)
            if not wait_for(driver, screens["%s.png" % name], what):
                failures += 1
                continue
            across, down, whole, (left, top) = canvas_factor(driver)
            if abs(across - factor) > 0.01 or abs(down - factor) > 0.01 or not whole:
                print("FAIL %s: the canvas is %.3f × %.3f device pixels a screen pixel at "
                      "(%.3f, %.3f), not %d at whole device pixels" %
                      (what, across, down, left, top, factor))
                failures += 1
    finally:
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    return failures + console_errors(driver)


def console_errors(driver):
    errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
    for e in errors:
        print("FAIL console error: %s" % e["message"])
    return len(errors)


SOUND_BUTTON = (315, 13)  # the command band's sound button on the 640 × 240 screen


def tap(driver, x, y):
    """A tap on screen pixel (x, y), through the canvas's place and scale."""
    canvas = driver.find_element("id", "screen")
    box = driver.execute_script("return arguments[0].getBoundingClientRect().toJSON()", canvas)
    scale = box["width"] / int(canvas.get_attribute("width"))
    ActionChains(driver).move_to_element_with_offset(
        canvas, int(((x + 0.5) * scale) - box["width"] / 2),
        int(((y + 0.5) * scale) - box["height"] / 2)).click().perform()


def check_kept(driver, address, runner, language):
    """The failures of a setting changed on the page (the sound turned off), the page left
    and loaded again: it must show what the native program shows after the same change and
    a session end. Also that screen."""
    width, height, _ = canvas_pixels(driver)
    if (width, height) != (640, 240):
        print("FAIL the page chose a %d × %d screen; the test taps a 640 × 240 one" % (width, height))
        return 1, None
    with tempfile.TemporaryDirectory(prefix="tessel-web-registry-") as folder:
        registry = os.path.join(folder, "registry")
        x, y = SOUND_BUTTON
        runner_screens(runner, language, width, height,
                       ["wait 6000", "tap %d %d" % (x, y), "wait 500", "screenshot end.png",
                        "close"], ["end.png"], registry)
        kept = runner_screens(runner, language, width, height,
                              ["wait 6000", "screenshot kept.png"], ["kept.png"], registry)
    tap(driver, x, y)
    time.sleep(0.5)
    driver.get("about:blank")  # the page is left: its session ends
    driver.get(address)
    failures = 0 if wait_for(driver, kept["kept.png"], "the board with the kept setting") else 1
    return failures + console_errors(driver), kept["kept.png"]


HELP_BUTTON = (581, 13)  # the caption's help button on the 640 × 240 screen
HELP_FILES = {"en": "resources/help/en/Tessel Help.htc", "de": "resources/help/Tessel Help.htc"}


def check_help(driver, language):
    """The failures of a tap on the help button: the panel over the game must show the help
    file of the language, and Escape must close it again."""
    source = os.path.join(os.path.dirname(__file__), "..", "..", HELP_FILES[language])
    title = re.search(r"<title>(.*?)</title>", open(source, encoding="utf-8").read()).group(1)
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()  # the menu the page check opened
    tap(driver, *HELP_BUTTON)
    # The frame's first document is a blank one that is complete at once: the help page is
    # the one loaded from the help's address.
    shown = """const f = document.getElementById('help-frame');
        return document.getElementById('help') && !document.getElementById('help').hidden &&
               f && f.contentDocument && f.contentDocument.readyState === 'complete' &&
               f.contentDocument.location.href !== 'about:blank' ?
               f.contentDocument.title : null;"""
    deadline = time.monotonic() + SETTLE_SECONDS
    page = driver.execute_script(shown)
    while page != title and time.monotonic() < deadline:
        time.sleep(0.25)
        page = driver.execute_script(shown)
    if page is None:
        print("FAIL the help button opened no help")
        return 1
    ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    deadline = time.monotonic() + SETTLE_SECONDS
    while not driver.execute_script("return document.getElementById('help').hidden"):
        if time.monotonic() > deadline:
            print("FAIL Escape left the help open")
            return 1
        time.sleep(0.25)
    if page != title:
        print("FAIL the help page is %r, not %r" % (page, title))
        return 1
    return console_errors(driver)


def check_offline(driver, server, board):
    """The failures of a new start of the page once its server is gone: it must show the
    board as it was."""
    driver.set_script_timeout(20)
    kept = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        setTimeout(() => done(false), 10000);  // no service worker at all
        navigator.serviceWorker.ready
            .then(() => caches.keys())
            .then((names) => caches.open(names.find((n) => n.startsWith('tessel-'))))
            .then((cache) => Promise.all(['Tessel.js', 'Tessel.wasm', 'Tessel.data']
                .map((name) => cache.match(name))))
            .then((found) => done(found.every((r) => r !== undefined)), () => done(false));""")
    if not kept:
        print("FAIL no service worker kept the program")
        return 1
    server.shutdown()
    server.server_close()
    driver.refresh()
    failures = 0 if wait_for(driver, board, "the board without the server") else 1
    return failures + console_errors(driver)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site, runner = sys.argv[1], sys.argv[2]
    failures = 0
    for query, language in CASES:
        # A fresh browser and server each time: nothing of one load is left for the next.
        server = serve(site)
        with tempfile.TemporaryDirectory(prefix="tessel-web-chromium-") as profile:
            options = webdriver.ChromeOptions()
            for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + profile]:
                options.add_argument(flag)
            options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
            driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
            try:
                address = "http://127.0.0.1:%d/%s" % (server.server_address[1], query)
                failed, _ = check_page(driver, address, runner, language)
                failed += check_help(driver, language)
                if query == "":
                    kept_failures, board = check_kept(driver, address, runner, language)
                    failed += kept_failures
                    if board is not None:
                        failed += check_offline(driver, server, board)
                else:
                    failed += check_turned(driver, address, runner, language)
                print("%s: %s" % ("FAILED" if failed else "passed", address))
                failures += failed
            finally:
                driver.quit()
                server.shutdown()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
