#!/usr/bin/python3
"""The browser build as an app, in headless Chromium: the page loads without a console
error or a breach of its content policy, and nothing from another site; its manifest parses with the app's name and its
icons, drawn from the scalable icon (one of them maskable); the service worker takes
the page over and keeps its files, so that with the server stopped a reload still plays
and opens the help, and a new build's files replace them; the help key opens the help page of the browser's language (English
and German) in the panel over the game, its links work inside it and Escape closes it; and
a browser without WebAssembly or a site missing one of the program's files shows a clear
message instead of loading for ever, and one that blocks storage runs the game and says it
keeps nothing.

usage: tests/web/app_test.py SITE-FOLDER
  SITE-FOLDER  what scripts/web builds (build-web/site)

Needs python3-selenium, chromium and chromium-driver. Exits 0 when every check passes.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_test import (CHROMIUM_FLAGS, ROOT, SETTLE_SECONDS, canvas_pixels,  # noqa: E402
                       read_png, serve)

# Records every breach of the page's policy, from before the page's own scripts run.
RECORD_VIOLATIONS = """
window.tesselViolations = [];
document.addEventListener('securitypolicyviolation', (e) => {
  window.tesselViolations.push(e.violatedDirective + ' ' + e.blockedURI);
});"""

# The help in each language: what the browser says it speaks, the help page's language and
# title, and a link of its contents with the section it leads to.
HELP_CASES = [
    ("en-US", "en", "The Tessel – Help"),
    ("de-DE", "de", "The Tessel – Hilfe"),
]

# A site that cannot run (a file left out of it, a script run before the page's), and the
# message the page must show.
NO_WASM = "has no WebAssembly"
NOT_LOADED = "could not be loaded"
FAILURE_CASES = [
    ("Tessel.wasm is missing", "Tessel.wasm", "", NOT_LOADED),
    ("Tessel.data is missing", "Tessel.data", "", NOT_LOADED),
    ("Tessel.js is missing", "Tessel.js", "", NOT_LOADED),
    ("the browser has no WebAssembly", None, "delete window.WebAssembly;", NO_WASM),
]


class Site:
    """The site served on 127.0.0.1 until stop()."""

    def __init__(self, folder):
        self.server = serve(folder)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def stop(self):
        if self.server is not None:
            self.server.shutdown()
            self.server.server_close()
            self.server = None


def browser(profile, language="en-US", flags=(), prefs=None):
    options = webdriver.ChromeOptions()
    for flag in CHROMIUM_FLAGS + list(flags) + ["--user-data-dir=" + profile]:
        if flag.startswith("--lang="):
            flag = "--lang=" + language
        options.add_argument(flag)
    options.add_experimental_option("prefs", dict(prefs or {}, **{"intl.accept_languages": language}))
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                           {"source": RECORD_VIOLATIONS})
    return driver


def settle(driver, condition, what):
    """Waits until the script's condition holds; False (and says why) when it never does."""
    deadline = time.monotonic() + SETTLE_SECONDS
    while not driver.execute_script("return Boolean(%s)" % condition):
        if time.monotonic() > deadline:
            print("FAIL %s" % what)
            return False
        time.sleep(0.25)
    return True


def status_text(driver):
    return driver.execute_script(
        "const s = document.getElementById('status'); return s ? s.textContent : null")


def running(driver, what):
    """The program runs (its files arrived, the loading line is gone) and has drawn."""
    if not settle(driver, "document.getElementById('screen') && !document.getElementById('status')",
                  what + ": the game runs"):
        print("  the page says: %r" % status_text(driver))
        return False
    deadline = time.monotonic() + SETTLE_SECONDS
    while True:
        _, _, rgb = canvas_pixels(driver)
        if any(rgb):
            return True
        if time.monotonic() > deadline:
            print("FAIL %s: the canvas stays black" % what)
            return False
        time.sleep(0.25)


def problems(driver, what):
    """The console's errors and the policy's breaches since the last look, each a failure."""
    failures = 0
    for entry in driver.get_log("browser"):
        if entry["level"] == "SEVERE":
            print("FAIL %s: console error: %s" % (what, entry["message"]))
            failures += 1
    for breach in driver.execute_script("return window.tesselViolations || []"):
        print("FAIL %s: content policy breached: %s" % (what, breach))
        failures += 1
    return failures


def check_manifest(driver, site):
    """The manifest as Chromium reads it, and its icons: the program's icon enlarged."""
    failures = 0
    manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
    for error in manifest.get("errors", []):
        print("FAIL manifest: %s" % error.get("message"))
        failures += 1
    if not manifest.get("data"):
        print("FAIL manifest: the page names none")
        return failures + 1
    data = json.loads(manifest["data"])
    for key, expected in [("name", "The Tessel"), ("display", "standalone"),
                          ("background_color", "#000000")]:
        if data.get(key) != expected:
            print("FAIL manifest: %s is %r, not %r" % (key, data.get(key), expected))
            failures += 1
    icons = {(icon["sizes"], icon.get("purpose", "any")): icon["src"]
             for icon in data.get("icons", [])}
    # The icons drawn from the scalable one: their middle is the board's silver face (the
    # inner square of the engraving), the maskable one's corners the solid black around it.
    for size, purpose in [(192, "any"), (512, "any"), (512, "maskable")]:
        src = icons.get(("%dx%d" % (size, size), purpose))
        if src is None:
            print("FAIL manifest: no %d px %s icon" % (size, purpose))
            failures += 1
            continue
        with tempfile.NamedTemporaryFile(suffix=".png") as f:
            f.write(urllib.request.urlopen(site.url + src).read())
            f.flush()
            width, height, rgb = read_png(f.name)
        if (width, height) != (size, size):
            print("FAIL icon %s: %d × %d" % (src, width, height))
            failures += 1
            continue

        def at(x, y):
            return tuple(rgb[(y * width + x) * 3:(y * width + x) * 3 + 3])
        middle = at(size // 2, size // 2)
        if middle != (0xC0, 0xC0, 0xC0):
            print("FAIL icon %s: its middle is %r, not the board's face" % (src, middle))
            failures += 1
        if purpose == "maskable" and any(at(x, y) != (0, 0, 0) for x, y in
                                         [(0, 0), (size - 1, 0), (0, size - 1),
                                          (size - 1, size - 1)]):
            print("FAIL icon %s: the maskable icon's corners are not its black ground" % src)
            failures += 1
    return failures


def check_worker(driver):
    """The service worker controls the page and keeps every file it lists."""
    if not settle(driver, "navigator.serviceWorker && navigator.serviceWorker.controller",
                  "the service worker never takes the page over"):
        return 1
    missing = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        (async () => {
          const names = (await caches.keys()).filter((n) => n.startsWith('tessel-'));
          if (names.length !== 1) return done(['one cache, not ' + names.length]);
          const cache = await caches.open(names[0]);
          const kept = new Set((await cache.keys()).map((r) => new URL(r.url).pathname));
          const wanted = ['/', '/Tessel.js', '/Tessel.wasm', '/Tessel.data',
                          '/manifest.webmanifest', '/help/de/index.html',
                          '/help/en/index.html', '/icons/icon-192.png'];
          done(wanted.filter((p) => p !== '/' && !kept.has(p)));
        })().catch((e) => done(['' + e]));""")
    for m in missing:
        print("FAIL the service worker's cache lacks %s" % m)
    return len(missing)


# The ways the help panel closes.
ESCAPE, CLOSE_BUTTON, TAP_BESIDE = "Escape in the help", "its close button", "a tap beside it"


def check_help(driver, language, title, close_by=ESCAPE):
    """The help key opens the help in the language; a link works in it; the way closes it."""
    shown = ("document.getElementById('help') && !document.getElementById('help').hidden && "
             "document.getElementById('help-frame').contentDocument && "
             "document.getElementById('help-frame').contentDocument.readyState === 'complete' && "
             "document.getElementById('help-frame').contentDocument.title")
    # The splash, while it shows, takes the keys: the key again until the panel opens.
    deadline = time.monotonic() + SETTLE_SECONDS
    while not driver.execute_script("return Boolean(%s)" % shown):
        if time.monotonic() > deadline:
            print("FAIL the help key opens no help panel (%s)" % language)
            return 1
        ActionChains(driver).send_keys(Keys.F1).perform()
        time.sleep(1)
    failures = 0
    page = driver.execute_script("""
        const d = document.getElementById('help-frame').contentDocument;
        return [d.documentElement.lang, d.title, d.location.pathname,
                document.getElementById('help-title').textContent];""")
    if page != [language, title, "/help/%s/index.html" % language, title]:
        print("FAIL help (%s): the panel shows %r" % (language, page))
        failures += 1
    # The last link of the contents leads to the last section, far down the page.
    frame = driver.find_element("id", "help-frame")
    driver.switch_to.frame(frame)
    try:
        links = driver.find_elements("css selector", "ul a[href^='#']")
        if not links:
            print("FAIL help (%s): the page has no contents to follow" % language)
            return failures + 1
        link = links[-1]
        target = link.get_attribute("href").split("#", 1)[1]
        link.click()
        jumped = driver.execute_script("""
            const t = document.getElementById(arguments[0]);
            return [location.hash, Math.round(t.getBoundingClientRect().top)];""", target)
        if jumped[0] != "#" + target or not 0 <= jumped[1] <= 2:
            print("FAIL help (%s): the link to #%s leads to %r" % (language, target, jumped))
            failures += 1
        if close_by == ESCAPE:
            ActionChains(driver).send_keys(Keys.ESCAPE).perform()
    finally:
        driver.switch_to.default_content()
    if close_by == CLOSE_BUTTON:
        driver.find_element("id", "help-close").click()
    elif close_by == TAP_BESIDE:
        # The panel covers the page; its help leaves a margin round it free.
        panel = driver.find_element("id", "help")
        size = panel.size
        ActionChains(driver).move_to_element_with_offset(
            panel, 3 - size["width"] // 2, 3 - size["height"] // 2).click().perform()
    if not settle(driver, "document.getElementById('help').hidden",
                  "%s leaves the help panel open (%s)" % (close_by, language)):
        failures += 1
    return failures


def check_app(site_folder, profile):
    """The English browser: a clean load, the manifest, the worker, the help, offline play."""
    site = Site(site_folder)
    driver = browser(profile)
    failures = 0
    try:
        driver.get(site.url)
        if not running(driver, "the first visit"):
            return failures + 1
        failures += check_manifest(driver, site)
        # Nothing comes from another site.
        for name in driver.execute_script("""
                return performance.getEntriesByType('resource').map((e) => e.name)
                    .filter((n) => !n.startsWith(location.origin + '/'));"""):
            print("FAIL the page asks another site for %s" % name)
            failures += 1
        failures += check_worker(driver)
        failures += check_help(driver, *HELP_CASES[0][1:])
        failures += problems(driver, "the first visit")
        site.stop()
        driver.refresh()
        if not running(driver, "a reload with the server stopped"):
            return failures + 1
        failures += check_help(driver, *HELP_CASES[0][1:], close_by=CLOSE_BUTTON)
        # The page itself asks nothing more of the stopped server.
        failures += problems(driver, "the reload with the server stopped")
    finally:
        driver.quit()
        site.stop()
    return failures


CACHES = """
    const done = arguments[arguments.length - 1];
    caches.keys().then((names) => done(names.filter((n) => n.startsWith('tessel-'))),
                       (e) => done(['' + e]));"""


def check_update(site_folder, profile):
    """A new build (one of its files changed, its service worker written again as the build
    writes it) replaces the kept files: one cache, under a new name, with the new file."""
    folder = tempfile.mkdtemp(prefix="tessel-web-update-")
    failures = 0
    try:
        shutil.copytree(site_folder, folder, dirs_exist_ok=True)
        site = Site(folder)
        driver = browser(profile)
        try:
            driver.get(site.url)
            if not running(driver, "the old build") or check_worker(driver):
                return 1
            old = driver.execute_async_script(CACHES)
            with open(os.path.join(folder, "help", "help.css"), "a") as f:
                f.write("/* the new build */\n")
            worker = open(os.path.join(folder, "sw.js")).read()
            files = worker.split("const FILES = [", 1)[1].split("];", 1)[0]
            subprocess.run(
                ["cmake", "-DSITE=" + folder, "-DFILES=" + files.replace("'", "").replace(" ", ""),
                 "-DTEMPLATE=" + os.path.join(ROOT, "platform", "host", "web", "sw.js.in"),
                 "-DOUTPUT=" + os.path.join(folder, "sw.js"),
                 "-P", os.path.join(ROOT, "cmake", "TesselWebWorker.cmake")], check=True)
            driver.refresh()
            if not running(driver, "the new build"):
                return 1
            deadline = time.monotonic() + SETTLE_SECONDS
            while True:
                now = driver.execute_async_script(CACHES)
                if len(now) == 1 and now != old:
                    break
                if time.monotonic() > deadline:
                    print("FAIL the new build's cache does not replace %r: %r" % (old, now))
                    return 1
                time.sleep(0.25)
            kept = driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                caches.open(arguments[0]).then((c) => c.match('help/help.css'))
                    .then((r) => r.text()).then(done, (e) => done('' + e));""", now[0])
            if "the new build" not in kept:
                print("FAIL the new cache keeps the old help/help.css")
                failures += 1
        finally:
            driver.quit()
            site.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return failures


def check_language(site_folder, profile, browser_language, language, title):
    site = Site(site_folder)
    driver = browser(profile, browser_language)
    failures = 0
    try:
        driver.get(site.url)
        if not running(driver, "the page in %s" % browser_language):
            return 1
        failures += check_help(driver, language, title, close_by=TAP_BESIDE)
        failures += problems(driver, "the page in %s" % browser_language)
    finally:
        driver.quit()
        site.stop()
    return failures


def check_no_storage(site_folder, profile):
    """A browser that blocks the site's storage: the game runs, and the page says what it
    goes without."""
    site = Site(site_folder)
    driver = browser(profile, prefs={"profile.default_content_setting_values.cookies": 2})
    failures = 0
    try:
        driver.get(site.url)
        if not running(driver, "the page without storage"):
            return 1
        note = driver.execute_script(
            "const n = document.getElementById('notice'); return n ? n.textContent : null")
        if note is None or "no storage" not in note:
            print("FAIL the page without storage says %r" % note)
            failures += 1
    finally:
        driver.quit()
        site.stop()
    return failures


def check_failure(site_folder, profile, what, missing, before, message):
    """A site that cannot run says so."""
    folder = tempfile.mkdtemp(prefix="tessel-web-broken-")
    try:
        for name in os.listdir(site_folder):
            if name != missing:
                os.symlink(os.path.join(os.path.abspath(site_folder), name),
                           os.path.join(folder, name))
        site = Site(folder)
        driver = browser(profile)
        try:
            if before:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before})
            driver.get(site.url)
            if not settle(driver, "document.querySelector('#status.failed')",
                          "%s: the page shows no message" % what):
                print("  the page says: %r" % status_text(driver))
                return 1
            text = status_text(driver)
            if message not in text:
                print("FAIL %s: the page says %r" % (what, text))
                return 1
            return 0
        finally:
            driver.quit()
            site.stop()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    site = sys.argv[1]
    failures = 0
    runs = [(check_app, (site,)), (check_update, (site,))]
    runs += [(check_language, (site,) + case) for case in HELP_CASES[1:]]
    runs += [(check_no_storage, (site,))]
    runs += [(check_failure, (site,) + case) for case in FAILURE_CASES]
    for check, args in runs:
        with tempfile.TemporaryDirectory(prefix="tessel-web-chromium-") as profile:
            failures += check(args[0], profile, *args[1:])
    print("%s: the page as an app in %s" % ("FAILED" if failures else "passed", site))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
