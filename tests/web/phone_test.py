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
  CHECK        only these of lifecycle, tabs, full, damaged, download, seed, kept, typing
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


# A fast win for white at the 640 × 240 screen, by touch (games_test.py's game).
WHITE_BOX, BLACK_BOX = (106, 132), (532, 132)
NEW_GAME, DIALOG_OK = (188, 13), (398, 70)
NAME = "Jürgen 😀"


def point(a, b):
    return 239 + round(80 * a / 3), 52 + round(80 * b / 3)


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


def field_shown(browser):
    return browser.js("const f = document.getElementById('text-input');"
                      "return f !== null && !f.hidden && document.activeElement === f")


def check_typing(server, runner, checks):
    """A fast win asks for the winner's name: the text field lies over the name's edit
    control with the focus, takes a phone keyboard's text (typed, composed, deleted) and a
    desktop key once each, and the name reaches the best list whole. Then the program is
    ended: its page is readable and starts the game again."""
    import time
    store = registry_text({"SoundOn": 0, "AutoPlay": 1, "Animation": 0}, players=(0, 0))
    browser = Browser(server)
    driver = browser.driver
    try:
        browser.store(store)
        if not checks.expect(browser.open(), "typing: the game starts"):
            return
        if not checks.expect(canvas_size(browser) == (640, 240),
                             "typing: the page chose %r, the moves are a 640 × 240 screen's"
                             % (canvas_size(browser),)):
            return
        checks.expect(not browser.js("const f = document.getElementById('text-input');"
                                     "return f !== null && !f.hidden"),
                      "typing: no text field without an edit control")
        time.sleep(6)  # the splash  (it answers no touch)
        browser.tap(*NEW_GAME)
        time.sleep(1)
        browser.tap(*DIALOG_OK)
        time.sleep(0.5)
        idle = "return Module.tesselPage.queue.length === 0"
        for move in game():
            if len(move) == 1:
                browser.tap(*move[0])
                browser.tap(*move[0])
            else:
                browser.drag(move)
            wait(lambda: browser.js(idle))
            time.sleep(0.7)  # the move's animation and sound
        browser.key("Enter", "Enter", 13, "\r")  # the message box of white's win
        if not checks.expect(wait(lambda: field_shown(browser)),
                             "typing: the name dialog's edit control brings the text field"):
            # Placed by hand where the program would have asked for it.
            browser.js("const b = document.getElementById('screen').getBoundingClientRect();"
                       "const r = window.devicePixelRatio || 1;"
                       "Module.tesselPage.textInput((b.left + b.width / 3) * r,"
                       "  (b.top + b.height / 3) * r, b.width / 3 * r, 20 * r)")
        box = browser.js("return document.getElementById('text-input')"
                         ".getBoundingClientRect().toJSON()")
        canvas = browser.js("return document.getElementById('screen')"
                            ".getBoundingClientRect().toJSON()")
        checks.expect(box["width"] > 0 and canvas["left"] <= box["left"] and
                      box["right"] <= canvas["right"] + 1 and canvas["top"] <= box["top"] and
                      box["bottom"] <= canvas["bottom"] + 1,
                      "typing: the field lies on the screen: %r in %r" % (box, canvas))
        label = browser.js("return document.getElementById('text-input')"
                           ".getAttribute('aria-label')")
        checks.expect(label == "Text input", "typing: the field's label is %r" % label)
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
        checks.expect(value.strip() == "", "typing: the field stays neutral: %r" % value)
        browser.key("Enter", "Enter", 13, "\r")  # the name dialog's default
        checks.expect(wait(lambda: not browser.js(
            "const f = document.getElementById('text-input'); return f !== null && !f.hidden")),
            "typing: the field goes with the edit control")
        time.sleep(1)
        browser.key("Enter", "Enter", 13, "\r")  # the best list
        time.sleep(1)

        # Exit, the game menu's last item: the program ends and keeps its store.
        browser.tap(30, 9)
        time.sleep(0.5)
        browser.key("ArrowUp", "ArrowUp", 38)
        browser.key("Enter", "Enter", 13, "\r")
        ended = wait(lambda: browser.note("ended"))
        checks.expect(ended is not None and "has ended" in ended,
                      "ended: the page says the program has ended: %r" % ended)
        kept = support.as_text(browser.stored()) or ""
        checks.expect(NAME in kept, "typing: the name reaches the best list whole: %r" % kept)
        if ended is not None:
            colour = browser.js("return getComputedStyle(document.querySelector('#ended p'))"
                                ".color")
            light = [int(c) for c in colour[colour.index("(") + 1:-1].split(",")[:3]]
            checks.expect(min(light) >= 0xC0, "ended: the text is light: %s" % colour)
            driver.find_element("css selector", "#ended button").click()
            checks.expect(browser.started(), "ended: its button starts the game again")
        checks.no_errors(browser, "typing")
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
