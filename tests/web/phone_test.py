#!/usr/bin/python3
"""The page as a phone uses it, in headless Chromium: a page hidden, frozen and resumed
plays on and has the program keep its store; a first visit starts with the automatic
change of player on; one tab plays at a time and hands the game on without losing what
the other entered; full storage still loads the kept settings; a damaged store is kept
under a key of its own; a file of the program cut short is refused; a malformed ?seed= is
refused with the program's reason; the kept game's record is kept and given back; the
text field over an edit control takes what a phone's keyboard types, whole; and the page
of an ended program is readable and starts the game again.

usage: tests/web/phone_test.py SITE-FOLDER TESSEL-RUN [CHECK...]
  SITE-FOLDER  what scripts/web builds (build-web/site)
  TESSEL-RUN   the native headless runner (build-web/native/bin/tessel-run), beside its
               language components
  CHECK        only these of lifecycle, tabs, full, damaged, download, seed, kept, typing,
               ended
               (all by default)

Needs python3-selenium, chromium and chromium-driver. Exits 0 when every check passes.
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import support  # noqa: E402
from support import Browser, Checks, registry_text, wait  # noqa: E402

SOUND_ON = '"SoundOn"=dword:00000001'
SOUND_OFF = '"SoundOn"=dword:00000000'
NOT_LOADED = "could not be loaded"


def canvas_size(browser):
    return tuple(browser.js("const c = document.getElementById('screen');"
                            "return [c.width, c.height]"))


def stored_unseen(browser, key=support.KEY):
    """The store as the browser holds it, read without running the current page's scripts."""
    driver = browser.driver
    driver.execute_cdp_cmd("DOMStorage.enable", {})
    items = driver.execute_cdp_cmd("DOMStorage.getDOMStorageItems", {
        "storageId": {"securityOrigin": browser.origin, "isLocalStorage": True}})["entries"]
    return dict(items).get(key)


def sound_in(browser, expected, what, checks, key=support.KEY):
    """Whether the kept store comes to hold the sound as expected (a line of it), seen from
    a page without the game in a tab of its own (a frozen page answers nothing); back in the
    game's tab afterwards."""
    game = browser.driver.current_window_handle
    browser.new_tab()
    browser.driver.get(browser.origin + support.ELSEWHERE)
    found = wait(lambda: expected in (stored_unseen(browser, key) or ""), seconds=5)
    text = stored_unseen(browser, key)
    browser.driver.close()
    browser.driver.switch_to.window(game)
    return checks.expect(found, "%s: the store holds %s: %r" % (what, expected, text))


def check_lifecycle(server, runner, checks):
    """On a phone: a first visit presets the automatic change of player; the page is hidden
    (another tab in front), frozen and resumed: each time the store holds what the program
    had, and the same page plays on."""
    browser = Browser(server, phone=True)
    try:
        if not checks.expect(browser.open(), "lifecycle: the game starts on a phone"):
            return
        first = support.as_text(browser.stored()) or ""
        checks.expect('"AutoPlay"=dword:00000001' in first,
                      "lifecycle: a first visit starts with the automatic change of player: %r"
                      % first)
        downloads = browser.js("return performance.getEntriesByType('resource')"
                               ".map((e) => e.name.split('/').pop())"
                               ".filter((n) => n.startsWith('Tessel.'))")
        checks.expect(sorted(downloads) == ["Tessel.data", "Tessel.js", "Tessel.wasm"],
                      "lifecycle: each of the program's files is downloaded once: %r" % downloads)
        width, height = canvas_size(browser)
        x, y, on, off = support.sound_button(runner, width, height)
        checks.expect(browser.shows(on), "lifecycle: the board after the splash")
        browser.js("window.tesselSamePage = true")
        game = browser.driver.current_window_handle

        browser.tap(x, y)  # the sound off
        checks.expect(browser.shows(off), "lifecycle: the sound switched off")
        sound_in(browser, SOUND_OFF, "a hidden page", checks)
        checks.expect(browser.driver.current_window_handle == game, "lifecycle: back in the game")

        browser.tap(x, y)  # on again
        checks.expect(browser.shows(on), "lifecycle: the sound switched on again")
        browser.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
        sound_in(browser, SOUND_ON, "a frozen page", checks)
        browser.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})
        checks.expect(browser.js("return window.tesselSamePage === true && "
                                 "!Module.tesselPage.hasEnded && Module.tesselStore.holder"),
                      "lifecycle: the resumed page plays on, not loaded again")
        browser.tap(x, y)  # off, in the resumed page
        checks.expect(browser.shows(off), "lifecycle: the resumed page answers a touch")
        browser.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
        sound_in(browser, SOUND_OFF, "the resumed page, frozen again", checks)
        browser.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})
        checks.no_errors(browser, "lifecycle")
    finally:
        browser.quit()


def held(browser):
    """The text of the note in place of the game, or None."""
    return browser.note("held")


def check_tabs(server, runner, checks):
    """A second tab does not start a second game: it says that the game is open in another
    tab, and its button moves the game there with everything the first tab entered; the
    first tab's button moves it back."""
    browser = Browser(server)
    driver = browser.driver
    try:
        browser.store(registry_text({"SoundOn": 1, "AutoPlay": 0, "Animation": 0}))
        if not checks.expect(browser.open(), "tabs: the first tab plays"):
            return
        first = driver.current_window_handle
        width, height = canvas_size(browser)
        x, y, on, off = support.sound_button(runner, width, height)
        checks.expect(browser.shows(on), "tabs: the board after the splash")
        browser.tap(x, y)  # the sound off in the first tab
        checks.expect(browser.shows(off), "tabs: the sound switched off in the first tab")

        second = browser.new_tab()
        driver.get(browser.origin + "/")
        text = wait(lambda: held(browser))
        checks.expect(text is not None and "another tab" in text,
                      "tabs: the second tab says the game is open in another: %r" % text)
        checks.expect(browser.js("return Module.calledRun !== true"),
                      "tabs: the second tab does not start the program")
        before = browser.stored()
        driver.find_element("css selector", "#held button").click()
        checks.expect(browser.started(), "tabs: the second tab plays after its button")
        checks.expect(SOUND_OFF in (browser.stored() or ""),
                      "tabs: the first tab's change is kept for the second: %r" % browser.stored())
        checks.expect(before is not None and support.as_text(before).startswith(support.HEADER),
                      "tabs: the waiting tab left the store whole: %r" % before)
        checks.expect(held(browser) is None, "tabs: the playing tab shows no note")

        driver.switch_to.window(first)
        text = wait(lambda: held(browser))
        checks.expect(text is not None and "another tab" in text,
                      "tabs: the first tab says the game moved: %r" % text)
        checks.expect(browser.js("return !Module.tesselStore.holder"),
                      "tabs: the first tab no longer keeps anything")

        # The second changes the sound again; the first takes the game back with it.
        driver.switch_to.window(second)
        checks.expect(browser.shows(off), "tabs: the second tab starts with the sound off")
        browser.tap(x, y)  # on
        checks.expect(browser.shows(on), "tabs: the sound switched on in the second tab")
        driver.switch_to.window(first)
        driver.find_element("css selector", "#held button").click()
        checks.expect(browser.started(), "tabs: the first tab plays again after its button")
        checks.expect(SOUND_ON in (browser.stored() or ""),
                      "tabs: the second tab's change is kept for the first: %r" %
                      browser.stored())
        driver.switch_to.window(second)
        text = wait(lambda: held(browser))
        checks.expect(text is not None and "another tab" in text,
                      "tabs: the second tab says the game moved back: %r" % text)
        checks.no_errors(browser, "tabs")
    finally:
        browser.quit()


FILL_STORAGE = """
const chunk = 'x'.repeat(64 * 1024);
for (let i = 0; ; ++i) {
  try { localStorage.setItem('filler.' + i, chunk); } catch (e) { break; }
}
for (const size of [4096, 256, 16, 1]) {
  for (let i = 0; ; ++i) {
    try { localStorage.setItem('filler.small.' + size + '.' + i, 'x'.repeat(size)); }
    catch (e) { break; }
  }
}
"""


def check_full(server, runner, checks):
    """Storage filled to the last byte: the kept settings are still loaded and used, and
    the note says that changes cannot be kept."""
    for language, words in (("en-US", "cannot be kept"), ("de-DE", "nicht gespeichert")):
        browser = Browser(server, language)
        try:
            quiet = registry_text({"SoundOn": 0, "AutoPlay": 0, "Animation": 1})
            browser.store(quiet)
            browser.js(FILL_STORAGE)
            if not checks.expect(browser.open(), "full storage: the game starts"):
                continue
            loaded = browser.js(
                "return new TextDecoder().decode(FS.readFile(arguments[0]))",
                "/home/web_user/.config/tessel/registry")
            checks.expect(SOUND_OFF in loaded,
                          "full storage (%s): the kept settings are loaded: %r" %
                          (language, loaded))
            note = browser.note()
            checks.expect(note is not None and words in note,
                          "full storage (%s): the note says changes are not kept: %r" %
                          (language, note))
            checks.no_errors(browser, "full storage")
        finally:
            browser.quit()


def check_damaged(server, runner, checks):
    """A damaged store is replaced, and kept under a key of its own, also after a reload;
    the page says so in its language."""
    damaged = "not a registry at all\n\x00\xff\xfe"
    for language, words in (("en-US", "damaged"), ("de-DE", "beschädigt")):
        browser = Browser(server, language)
        try:
            browser.store(damaged)
            if not checks.expect(browser.open(), "damaged store: the game starts"):
                continue
            keys = lambda: browser.js(  # noqa: E731
                "return Object.keys(localStorage).filter("
                "(k) => k.startsWith('tessel.registry.damaged-'))")
            found = wait(keys, seconds=5)
            checks.expect(found and len(found) == 1 and browser.stored(found[0]) == damaged,
                          "damaged store (%s): kept under a key of its own: %r" %
                          (language, found))
            note = browser.note()
            checks.expect(note is not None and words in note and found and found[0] in note,
                          "damaged store (%s): the page says so: %r" % (language, note))
            checks.expect(support.as_text(browser.stored()).startswith(support.HEADER),
                          "damaged store (%s): replaced by a whole store" % language)
            browser.driver.refresh()
            browser.started()
            checks.expect(keys() == found and browser.stored(found[0]) == damaged,
                          "damaged store (%s): the copy outlasts a reload: %r" %
                          (language, keys()))
            checks.no_errors(browser, "damaged store")
        finally:
            browser.quit()


def check_download(server, runner, checks):
    """A site whose program files arrive cut short: the page says it could not load them
    instead of starting something broken."""
    site = server.site_folder
    for name in ("Tessel.data", "Tessel.wasm", "Tessel.js"):
        folder = tempfile.mkdtemp(prefix="tessel-web-cut-")
        try:
            for entry in os.listdir(site):
                if entry != name:
                    os.symlink(os.path.join(os.path.abspath(site), entry),
                               os.path.join(folder, entry))
            with open(os.path.join(site, name), "rb") as f:
                whole = f.read()
            with open(os.path.join(folder, name), "wb") as f:
                f.write(whole[:len(whole) // 2])
            cut = support.serve(folder)
            browser = Browser(cut)
            try:
                browser.driver.get(browser.origin + "/")
                text = wait(lambda: browser.js(
                    "const s = document.querySelector('#status.failed');"
                    "return s === null ? null : s.textContent"))
                checks.expect(text is not None and NOT_LOADED in text,
                              "%s cut short: the page says %r" % (name, text))
                checks.expect(browser.js("return typeof Module === 'undefined' || "
                                         "Module.calledRun !== true"),
                              "%s cut short: the program does not run" % name)
            finally:
                browser.quit()
                support.stop(cut)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def check_seed(server, runner, checks):
    """A seed the program refuses shows its reason instead of a game; a good one plays."""
    browser = Browser(server)
    try:
        browser.driver.get(browser.origin + "/?seed=12x")
        text = wait(lambda: browser.js(
            "const s = document.querySelector('#status.failed');"
            "return s === null ? null : s.textContent"))
        checks.expect(text is not None and "TESSEL_SEED" in text,
                      "seed: a malformed seed is refused with the program's reason: %r" % text)
        checks.expect(browser.open("?seed=42"), "seed: a good seed plays")
        checks.no_errors(browser, "seed")
    finally:
        browser.quit()


def check_kept(server, runner, checks):
    """The record of a game in progress is given back as the page found it at its start, and
    kept and dropped as the program hands it."""
    record = "".join(chr(c) for c in [0, 1, 2, 0x7F, 0x80, 0xFF]) + "Tessel"
    browser = Browser(server)
    try:
        browser.store(record, support.GAME)
        if not checks.expect(browser.open(), "kept game: the game starts"):
            return
        given = browser.js("""
            const store = Module.tesselStore;
            const size = store.keptGame(0, 0);
            const at = Module._malloc(size + 8);
            const short = store.keptGame(at, size - 1);
            HEAPU8.fill(0xAA, at, at + size + 8);
            store.keptGame(at, size);
            const bytes = Array.from(HEAPU8.subarray(at, at + size + 1));
            Module._free(at);
            return [size, short, bytes];""")
        size, short, bytes_given = given
        checks.expect(size == len(record) and short == len(record) and
                      bytes_given == [ord(c) for c in record] + [0xAA],
                      "kept game: the record given back as kept: %r" % (given,))
        kept = browser.js("""
            const store = Module.tesselStore;
            const at = Module._malloc(4);
            HEAPU8.set([9, 0, 200, 255], at);
            store.keepGame(at, 4);
            Module._free(at);
            return localStorage.getItem(arguments[0]);""", support.GAME)
        checks.expect(kept == "\x09\x00\xc8\xff", "kept game: the record kept: %r" % kept)
        dropped = browser.js("Module.tesselStore.keepGame(0, 0);"
                             "return localStorage.getItem(arguments[0])", support.GAME)
        checks.expect(dropped is None, "kept game: dropped when no game is in progress")
        checks.no_errors(browser, "kept game")
    finally:
        browser.quit()


# A fast win for white by touch on the phone's 240 × 320 screen (games_test.py's game). The
# board fills the screen's width below the command band (26 pixels) and above the strip
# (30 pixels and a gap of 2): its points lie at 1/8 … 7/8 of either side.
WHITE_BOX, BLACK_BOX = (38, 304), (200, 304)
NEW_GAME, DIALOG_OK, BOX_OK = (123, 13), (200, 110), (120, 187)
CLOCK = (97, 293, 142, 316)  # the clock's digits, inside its frame
RELOAD_AFTER = 13            # moves played before the page is loaded again
NAME = "Jürgen 😀"


def point(a, b):
    return int(0.125 * 239 * (a + 1)), int(26 + 0.125 * 261 * (b + 1))


def drag(start, end):
    return [start, ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2 + 7), end]


def game():
    """The moves, each a list of screen pixels a finger goes through (one: a double tap)."""
    def tap2(a, b):
        return [point(a, b)]

    def slide(s, e):
        return drag(point(*s), point(*e))

    def take(a, b):
        return drag(point(a, b), WHITE_BOX)

    return [
        drag(WHITE_BOX, point(0, 0)), tap2(2, 2), tap2(3, 0),
        drag(BLACK_BOX, point(4, 4)), tap2(6, 0), take(2, 2),
        tap2(1, 1), tap2(0, 3), tap2(5, 5), tap2(0, 6), take(1, 1),
        tap2(3, 2), tap2(3, 6), tap2(2, 4), tap2(6, 6), take(5, 5),
        tap2(4, 2), tap2(6, 3), take(2, 4),
        tap2(5, 1), tap2(3, 1), tap2(1, 5),
        slide((0, 3), (1, 3)), slide((4, 4), (3, 4)), slide((1, 3), (0, 3)), take(5, 1),
        slide((3, 4), (4, 4)), slide((0, 3), (1, 3)), slide((4, 4), (3, 4)),
        slide((1, 3), (0, 3)), take(1, 5),
        slide((3, 4), (4, 4)), slide((0, 3), (1, 3)), slide((4, 4), (3, 4)),
        slide((1, 3), (0, 3)), take(3, 4),
    ]


def runner_steps(moves):
    """The native runner's steps for the moves, a screenshot after each settled move."""
    steps = ["wait 6000", "screenshot board.png", "tap %d %d" % NEW_GAME, "wait 300",
             "screenshot dialog.png", "tap %d %d" % DIALOG_OK, "wait 300"]
    for n, move in enumerate(moves):
        if len(move) == 1:
            steps.append("doubletap %d %d" % move[0])
        else:
            steps += ["press %d %d" % move[0]] + ["move %d %d" % p for p in move[1:]]
            steps.append("release %d %d" % move[-1])
        steps += ["wait 700", "screenshot move%d.png" % n]
    return steps


def masked(shot):
    """The screen's pixels with the clock's digits blanked: the page's clock counts real
    time, the runner's virtual time."""
    width, height, rgb = shot
    pixels = bytearray(rgb)
    x0, y0, x1, y1 = CLOCK
    for y in range(y0, y1):
        pixels[(y * width + x0) * 3:(y * width + x1) * 3] = bytes((x1 - x0) * 3)
    return width, height, bytes(pixels)


def shows_masked(browser, shot):
    expected = masked(shot)
    return bool(wait(lambda: masked(support.canvas_pixels(browser.driver)) == expected,
                     step=0.2))


def field_shown(browser):
    return browser.js("const f = document.getElementById('text-input');"
                      "return f !== null && !f.hidden && document.activeElement === f")


def check_typing(server, runner, checks):
    """On a phone held upright (360 × 740 CSS pixels at 3, touch): the page shows the
    240 × 320 screen at 4 device pixels a game pixel; two people play a fast win for white
    by touch alone, and the page shows what the native program shows after each move; a
    reload halfway brings the game back as it stood, pixel for pixel; the winner's name
    dialog brings the text field, which takes a phone keyboard's text (typed, composed,
    deleted) and a desktop key once each, and the name reaches the best list whole."""
    store = registry_text({"SoundOn": 0, "AutoPlay": 1, "Animation": 0}, players=(0, 0))
    moves = game()
    names = ["board.png", "dialog.png"] + ["move%d.png" % n for n in range(len(moves))]
    native = support.runner_screens(runner, 240, 320, runner_steps(moves), names, store)
    browser = Browser(server, phone=True)
    driver = browser.driver
    try:
        browser.store(store)
        if not checks.expect(browser.open(), "phone game: the game starts"):
            return
        size = canvas_size(browser)
        css = browser.js("return document.getElementById('screen').getBoundingClientRect()"
                         ".width")
        if not checks.expect(size == (240, 320) and abs(css - 320) < 0.1,
                             "phone game: the page chose %r at %r CSS pixels wide, not "
                             "240 × 320 at 4 device pixels a game pixel" % (size, css)):
            return
        checks.expect(not browser.js("const f = document.getElementById('text-input');"
                                     "return f !== null && !f.hidden"),
                      "phone game: no text field without an edit control")
        if not checks.expect(browser.shows(native["board.png"]),
                             "phone game: the board after the splash"):
            return
        browser.tap(*NEW_GAME)
        checks.expect(browser.shows(native["dialog.png"]), "phone game: the new game dialog")
        browser.tap(*DIALOG_OK)
        for n, move in enumerate(moves):
            if len(move) == 1:
                browser.tap(*move[0])
                browser.tap(*move[0])
            else:
                browser.drag(move)
            if not checks.expect(shows_masked(browser, native["move%d.png" % n]),
                                 "phone game: the screen after move %d" % (n + 1)):
                return
            if n + 1 == RELOAD_AFTER:
                driver.refresh()
                checks.expect(browser.started(), "phone game: the reloaded page starts")
                if not checks.expect(shows_masked(browser, native["move%d.png" % n]),
                                     "phone game: the reloaded page shows the game as it "
                                     "stood after move %d" % (n + 1)):
                    return
        browser.tap(*BOX_OK)  # the message box of white's win
        if not checks.expect(wait(lambda: field_shown(browser)),
                             "phone game: the name dialog's edit control brings the text "
                             "field"):
            return
        box = browser.js("return document.getElementById('text-input')"
                         ".getBoundingClientRect().toJSON()")
        canvas = browser.js("return document.getElementById('screen')"
                            ".getBoundingClientRect().toJSON()")
        checks.expect(box["width"] > 0 and canvas["left"] <= box["left"] and
                      box["right"] <= canvas["right"] + 1 and canvas["top"] <= box["top"] and
                      box["bottom"] <= canvas["bottom"] + 1,
                      "phone game: the field lies on the screen: %r in %r" % (box, canvas))
        label = browser.js("return document.getElementById('text-input')"
                           ".getAttribute('aria-label')")
        checks.expect(label == "Text input", "phone game: the field's label is %r" % label)
        # A phone keyboard's text: typed, composed, and two letters deleted again.
        driver.execute_cdp_cmd("Input.insertText", {"text": "J"})
        driver.execute_cdp_cmd("Input.imeSetComposition",
                               {"text": "u", "selectionStart": 1, "selectionEnd": 1})
        driver.execute_cdp_cmd("Input.imeSetComposition",
                               {"text": "ü", "selectionStart": 1, "selectionEnd": 1})
        driver.execute_cdp_cmd("Input.insertText", {"text": "ü"})
        driver.execute_cdp_cmd("Input.insertText", {"text": "rgen 😀zz"})
        for _ in range(2):
            browser.js("document.getElementById('text-input').dispatchEvent(new InputEvent("
                       "'input', {inputType: 'deleteContentBackward', bubbles: true}))")
        # A desktop key typed into the field reaches the program once: typed and taken back.
        browser.key("x", "KeyX", 88, "x")
        browser.key("Backspace", "Backspace", 8)
        value = browser.js("return document.getElementById('text-input').value")
        checks.expect(value.strip() == "", "phone game: the field stays neutral: %r" % value)
        browser.key("Enter", "Enter", 13, "\r")  # the keyboard's Enter: the dialog's default
        checks.expect(wait(lambda: not browser.js(
            "const f = document.getElementById('text-input'); return f !== null && !f.hidden")),
            "phone game: the field goes with the edit control")
        kept = wait(lambda: NAME in (support.as_text(browser.stored()) or ""))
        checks.expect(kept, "phone game: the name reaches the best list whole, at once: %r"
                      % support.as_text(browser.stored()))
        browser.key("Enter", "Enter", 13, "\r")  # the best list
        checks.no_errors(browser, "phone game")
    finally:
        browser.quit()


def check_ended(server, runner, checks):
    """The program ended by its menu's Exit (a wide screen's menu has it): the page says so
    in light text and its button starts the game again."""
    _, _, board, _ = support.sound_button(runner, 640, 240)
    browser = Browser(server)
    try:
        if not checks.expect(browser.open() and browser.shows(board),
                             "ended: the game starts"):
            return
        browser.tap(30, 9)  # the game menu
        browser.key("ArrowUp", "ArrowUp", 38)  # its last item, Exit
        browser.key("Enter", "Enter", 13, "\r")
        ended = wait(lambda: browser.note("ended"))
        if not checks.expect(ended is not None and "has ended" in ended,
                             "ended: the page says the program has ended: %r" % ended):
            return
        colour = browser.js("return getComputedStyle(document.querySelector('#ended p')).color")
        light = [int(c) for c in colour[colour.index("(") + 1:-1].split(",")[:3]]
        checks.expect(min(light) >= 0xC0, "ended: the text is light: %s" % colour)
        browser.driver.find_element("css selector", "#ended button").click()
        checks.expect(browser.started(), "ended: its button starts the game again")
        checks.no_errors(browser, "ended")
    finally:
        browser.quit()


def main():
    every = {
        "lifecycle": check_lifecycle,
        "tabs": check_tabs,
        "full": check_full,
        "damaged": check_damaged,
        "download": check_download,
        "seed": check_seed,
        "kept": check_kept,
        "typing": check_typing,
        "ended": check_ended,
    }
    arguments = sys.argv[1:]
    chosen = arguments[2:] or list(every)
    if len(arguments) < 2 or any(name not in every for name in chosen):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site, runner = arguments[0], arguments[1]
    server = support.serve(site)
    server.site_folder = site
    checks = Checks()
    try:
        for name in chosen:
            every[name](server, runner, checks)
    finally:
        support.stop(server)
    print("%s: the page on a phone in %s" % ("FAILED" if checks.failures else "passed", site))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
