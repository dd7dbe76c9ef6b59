#!/usr/bin/python3
"""The browser host's services in headless Chromium: the language the page chooses, the
settings kept in the browser's storage across reloads, hidden, closed and frozen pages and
damaged stores, a page whose storage is blocked, and the sounds. (tests/web/phone_test.py
has two tabs, full storage and the kept copy of a damaged store.)

usage: tests/web/services_test.py SITE-FOLDER TESSEL-RUN [CHECK...]
  SITE-FOLDER  what scripts/web builds (build-web/site)
  TESSEL-RUN   the native headless runner (build-dev/bin/tessel-run), beside its language
               components
  CHECK        only these of languages, storage, blocked, sound (all by default)

Needs python3-selenium, chromium and chromium-driver. Exits 0 when every check passes.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test as page  # noqa: E402  (the page's helpers)
import support  # noqa: E402  (what the page's tests share)

KEY = support.KEY  # where storage.js keeps the registry's file
HEADER = support.HEADER
# Flags of page_test.py without its language, which the cases choose.
FLAGS = [f for f in page.CHROMIUM_FLAGS if not f.startswith("--lang=")]


# The page of the same origin without the game, the site's server that has it, and a store's
# text are the support module's.
ELSEWHERE = support.ELSEWHERE
Handler = support.Handler
registry_text = support.registry_text


def serve(folder):
    return page.serve(folder, Handler)


def whole(text):
    """Whether the text is a whole registry file (its first and its last line)."""
    return text is not None and text.startswith(HEADER) and text.rstrip("\n").endswith("; end")


class Browser:
    """One Chromium with a profile of its own, and the page's server."""

    def __init__(self, server, languages="en-US", extra=(), script=None):
        self.profile = tempfile.mkdtemp(prefix="tessel-web-chromium-")
        options = webdriver.ChromeOptions()
        flags = FLAGS + ["--user-data-dir=" + self.profile, "--lang=" + languages] + list(extra)
        for flag in flags:
            options.add_argument(flag)
        options.add_experimental_option("prefs", {"intl.accept_languages": languages})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.origin = "http://127.0.0.1:%d" % server.server_address[1]
        if script is not None:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": script})

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, query=""):
        """Loads the game and waits until the program has started; the screen's size."""
        self.driver.get(self.origin + "/" + query)
        return self.started()

    def started(self):
        deadline = time.monotonic() + page.SETTLE_SECONDS
        while not self.driver.execute_script(
                "return document.getElementById('status') === null && "
                "typeof Module !== 'undefined' && Module.calledRun === true"):
            if time.monotonic() > deadline:
                break
            time.sleep(0.25)
        time.sleep(0.5)
        width, height, _ = page.canvas_pixels(self.driver)
        return width, height

    def stored(self):
        return self.driver.execute_script("return localStorage.getItem(arguments[0])", KEY)

    def stored_seen_from_another_tab(self):
        """The store as a page without the game sees it in a tab of its own, which puts the
        game's page in the background; back in the game's tab afterwards."""
        game = self.driver.current_window_handle
        self.driver.switch_to.new_window("tab")
        self.driver.get(self.origin + ELSEWHERE)
        text = self.stored()
        self.driver.close()
        self.driver.switch_to.window(game)
        return text

    def store(self, text):
        """Puts the text where the page keeps the registry, from a page of the same origin
        that runs no game (a game would write its own store when it goes)."""
        self.driver.get(self.origin + ELSEWHERE)
        self.driver.execute_script("localStorage.setItem(arguments[0], arguments[1])", KEY, text)

    def tap(self, x, y, width):
        """A tap on screen pixel (x, y) of a screen `width` pixels wide."""
        canvas = self.driver.find_element("id", "screen")
        box = self.driver.execute_script("return arguments[0].getBoundingClientRect().toJSON()",
                                         canvas)
        scale = box["width"] / width
        ActionChains(self.driver).move_to_element_with_offset(
            canvas, int((x + 0.5) * scale - box["width"] / 2),
            int((y + 0.5) * scale - box["height"] / 2)).click().perform()

    def shows(self, expected, what):
        return page.wait_for(self.driver, expected, what)

    def errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]


class Runner:
    """The native program's screens at one screen size, in either language, over a store."""

    def __init__(self, runner, width, height):
        self.runner, self.width, self.height = runner, width, height
        self.cache = {}

    def screens(self, steps, names, language="en", store=None):
        cached = (tuple(steps), language, store)
        if cached in self.cache:
            return self.cache[cached]
        out = tempfile.mkdtemp(prefix="tessel-web-test-")
        script = os.path.join(out, "steps.tessel")
        with open(script, "w") as f:
            f.write("\n".join(steps) + "\n")
        registry = os.path.join(out, "registry")
        if store is not None:
            # The bytes the page puts into its file system: one a character, its low byte.
            with open(registry, "wb") as f:
                f.write(bytes(ord(c) & 0xFF for c in store))
        env = dict(os.environ, TESSEL_LANG=language, TESSEL_REGISTRY=registry)
        subprocess.run([self.runner, script, "--screen", "%dx%d" % (self.width, self.height),
                        "--out", out], env=env, check=False, stdout=subprocess.DEVNULL)
        shots = {name: page.read_png(os.path.join(out, name)) for name in names}
        shutil.rmtree(out, ignore_errors=True)
        self.cache[cached] = shots
        return shots

    def board(self, language="en", store=None):
        return self.screens(["wait 6000", "screenshot board.png"], ["board.png"], language,
                            store)["board.png"]


def sound_button(runner):
    """The middle of the sound button: where the screens before and after CMD_SOUND differ."""
    shots = runner.screens(["wait 6000", "screenshot on.png", "menu CMD_SOUND",
                            "screenshot off.png"], ["on.png", "off.png"])
    (width, _, a), (_, _, b) = shots["on.png"], shots["off.png"]
    points = [(i // 3 % width, i // 3 // width) for i in range(0, len(a), 3)
              if a[i:i + 3] != b[i:i + 3]]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


class Checks:
    def __init__(self):
        self.failures = 0

    def expect(self, ok, what):
        if not ok:
            print("FAIL " + what)
            self.failures += 1
        return ok


def check_languages(server, runner_path, checks):
    """The link's ?lang= wins, then the first of the browser's languages that the game
    speaks, else German; the page's own language follows."""
    cases = [
        # browser's languages, query, language shown
        ("de-DE", "?lang=en", "en"),
        ("en-US", "?lang=de", "de"),
        ("en-US", "?lang=fr", "en"),
        ("fr-FR,en-US", "", "en"),
        ("fr-FR", "", "de"),
        ("de-AT,en-US", "", "de"),
    ]
    runner = None
    for languages, query, expected in cases:
        what = "languages %s, page %s" % (languages, query or "without a query")
        browser = Browser(server, languages)
        try:
            width, height = browser.open(query)
            runner = runner or Runner(runner_path, width, height)
            checks.expect(browser.shows(runner.board(expected), "%s: the %s board" %
                                        (what, expected)), what)
            lang = browser.driver.execute_script("return document.documentElement.lang")
            checks.expect(lang == expected, "%s: <html lang=%s>, expected %s" %
                          (what, lang, expected))
            for e in browser.errors():
                checks.expect(False, "%s: console error: %s" % (what, e))
        finally:
            browser.quit()


def check_storage(server, runner_path, checks):
    """Settings survive a reload, a hidden page, a closed page, a frozen page; damaged
    stores do not stop the start and are replaced by a good one."""
    browser = Browser(server)
    driver = browser.driver
    try:
        width, height = browser.open()
        runner = Runner(runner_path, width, height)
        checks.expect(browser.shows(runner.board(), "the first start"), "the first start")
        first = browser.stored()
        checks.expect(whole(first) and '"SoundOn"=dword:00000001' in first,
                      "the first start keeps the store it made: %r" % first)
        quiet = browser.stored().replace('"SoundOn"=dword:00000001', '"SoundOn"=dword:00000000')
        loud = first

        # The sound switched off on the toolbar is kept when the page goes at a reload.
        x, y = sound_button(runner)
        browser.tap(x, y, width)
        time.sleep(1)
        driver.refresh()
        browser.started()
        checks.expect(browser.stored() == quiet, "a reload keeps the sound switched off")
        checks.expect(browser.shows(runner.board(store=quiet), "the board without sound"),
                      "the sound is off after the reload")

        # Hidden (another tab in front), the game goes on and keeps what a close keeps;
        # closed while hidden, it keeps it too.
        browser.tap(x, y, width)  # on again
        time.sleep(1)
        checks.expect(browser.shows(runner.board(), "the sound on again"), "the sound on again")
        checks.expect(browser.stored_seen_from_another_tab() == loud,
                      "a hidden page keeps the sound switched on")
        game = driver.current_window_handle
        checks.expect(driver.execute_script("return !Module.tesselPage.hasEnded"),
                      "a page hidden and shown again plays on")
        browser.tap(x, y, width)  # off
        time.sleep(1)
        driver.switch_to.new_window("tab")
        driver.get(browser.origin + ELSEWHERE)
        driver.execute_cdp_cmd("Target.closeTarget", {"targetId": game})  # a window handle
        time.sleep(1)
        checks.expect(game not in driver.window_handles, "the hidden page is closed")
        checks.expect(browser.stored() == quiet, "a closed page keeps the sound switched off")

        # Frozen by the browser (it may discard the page unseen): the program keeps what a
        # close keeps, and the page plays on when it is resumed.
        browser.open()
        browser.shows(runner.board(store=quiet), "the board before the freeze")
        driver.execute_script("window.tesselSamePage = true")
        browser.tap(x, y, width)  # on
        time.sleep(1)
        driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
        checks.expect(browser.stored_seen_from_another_tab() == loud,
                      "a frozen page keeps what a close keeps")
        driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})
        checks.expect(driver.execute_script("return window.tesselSamePage === true"),
                      "a resumed page plays on, not loaded again")
        checks.expect(browser.shows(runner.board(), "the page resumed"),
                      "the resumed page shows its game")

        # Damaged or cut stores: the game starts as on a first start and replaces the store
        # with a good one at once, which later ends keep as before.
        good = registry_text({"SoundOn": 1, "AutoPlay": 1, "Animation": 1})
        damaged = [
            ("garbage", "not a registry at all\x00\xff\xfe"),
            ("a store cut in half", good[:len(good) // 2]),
            ("an empty store", ""),
            ("characters no file has", "\u263a" * 40),
        ]
        for name, text in damaged:
            browser.store(text)
            browser.open()
            checks.expect(browser.shows(runner.board(store=text), name), "%s: the start" % name)
            checks.expect(whole(browser.stored()), "%s: replaced by a whole store: %r" %
                          (name, browser.stored()))
            browser.tap(x, y, width)  # off
            time.sleep(1)
            driver.refresh()
            browser.started()
            checks.expect('"SoundOn"=dword:00000000' in (browser.stored() or ""),
                          "%s: later ends are kept" % name)
        for e in browser.errors():
            checks.expect(False, "storage: console error: %s" % e)
    finally:
        browser.quit()


BLOCK_STORAGE = """
Object.defineProperty(window, 'localStorage', {
  get() { throw new DOMException('The storage is blocked', 'SecurityError'); }});
"""


def check_blocked_storage(server, runner_path, checks):
    """Without storage the game runs and the page says that nothing is kept."""
    for languages, words in (("en-US", "no storage"), ("de-DE", "keinen Speicher")):
        browser = Browser(server, languages, script=BLOCK_STORAGE)
        try:
            width, height = browser.open()
            runner = Runner(runner_path, width, height)
            language = languages[:2]
            checks.expect(browser.shows(runner.board(language), "blocked storage"),
                          "blocked storage: the game runs")
            text = browser.driver.execute_script(
                "const n = document.getElementById('notice');"
                "return n === null ? null : n.textContent")
            checks.expect(text is not None and words in text,
                          "blocked storage: the page says so (%r)" % text)
            browser.driver.find_element("css selector", "#notice button").click()
            checks.expect(browser.driver.execute_script(
                "return document.getElementById('notice') === null"),
                "blocked storage: the note closes")
            browser.driver.refresh()
            browser.started()
            for e in browser.errors():
                checks.expect(False, "blocked storage: console error: %s" % e)
        finally:
            browser.quit()


NO_AUDIO = "delete window.AudioContext; delete window.webkitAudioContext;"


def check_sound(server, checks):
    """The computer's moves sound once the page has been touched; where the page has no
    audio the game plays on in silence."""
    # Both players are the computer, changing turns by themselves, in a new game begun from
    # the game menu (a tap on its title, the first touch of the page) and its dialog.
    store = registry_text({"SoundOn": 1, "AutoPlay": 1, "Animation": 0}, players=(1, 1))
    cases = [
        # what, extra flags, script run first, sounds expected
        ("audio allowed", ["--autoplay-policy=no-user-gesture-required"], None, True),
        ("no audio", [], NO_AUDIO, False),
    ]
    for what, extra, script, sounding in cases:
        browser = Browser(server, extra=extra, script=script)
        try:
            browser.store(store)
            width, _ = browser.open()
            audio = "const p = Module.tesselPage; " \
                    "return [p.soundsAsked, p.soundsPlayed, p.audio && p.audio.state]"
            before = browser.driver.execute_script(audio)
            checks.expect(before[0] == 0 and before[2] is None,
                          "%s: no audio before the first key: %r" % (what, before))
            time.sleep(6)  # the splash
            browser.tap(30, 9, width)
            time.sleep(0.5)
            ActionChains(browser.driver).send_keys(Keys.ARROW_DOWN, Keys.ENTER).perform()
            time.sleep(1)
            ActionChains(browser.driver).send_keys(Keys.ENTER).perform()
            deadline = time.monotonic() + page.SETTLE_SECONDS
            while browser.driver.execute_script(audio)[0] < 2 and time.monotonic() < deadline:
                time.sleep(0.25)
            asked, played, state = browser.driver.execute_script(audio)
            checks.expect(asked >= 2, "%s: the moves ask for sounds (%d)" % (what, asked))
            if sounding:
                checks.expect(state == "running" and played >= 2,
                              "%s: the sounds play (%d, %s)" % (what, played, state))
            else:
                checks.expect(played == 0 and state is None,
                              "%s: nothing plays (%d, %s)" % (what, played, state))
            for e in browser.errors():
                checks.expect(False, "%s: console error: %s" % (what, e))
        finally:
            browser.quit()


def run_checks(usage, every, tools, what):
    """The main of a test file of the page: `sys.argv` is SITE-FOLDER, then the `tools` (the
    native programs the checks compare with), then the names of the checks of `every` to
    run, all of them by default. Each check is called with the site's server, the tools and
    the Checks; the exit status says whether every check passed."""
    arguments = sys.argv[1:]
    chosen = arguments[1 + tools:] or list(every)
    if len(arguments) < 1 + tools or any(name not in every for name in chosen):
        print(usage.strip(), file=sys.stderr)
        return 2
    site = arguments[0]
    server = serve(site)
    checks = Checks()
    try:
        for name in chosen:
            every[name](server, *arguments[1:1 + tools], checks)
    finally:
        server.shutdown()
    print("%s: %s in %s" % ("FAILED" if checks.failures else "passed", what, site))
    return 1 if checks.failures else 0


def main():
    every = {
        "languages": check_languages,
        "storage": check_storage,
        "blocked": check_blocked_storage,
        "sound": lambda server, runner, checks: check_sound(server, checks),
    }
    return run_checks(__doc__, every, 1, "the services of the page")


if __name__ == "__main__":
    sys.exit(main())
