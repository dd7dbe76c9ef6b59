#!/usr/bin/python3
"""Takes the browser's pictures for the README from the page that scripts/web builds, in
headless Chromium: the game on a desktop browser's page, on a phone held upright
(360 × 740 CSS pixels at 3 device pixels each, touch) and on a tablet held upright
(768 × 1024 at 2).

usage: docs/screenshots/browser.py [SITE-FOLDER]   (default: build-web/site)
Needs python3-selenium, chromium and chromium-driver (scripts/deps web-test).
"""
import os
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
import support  # noqa: E402  (the site's server, the browser's flags, waiting)

OUT = os.path.dirname(os.path.abspath(__file__))
# name, page size in CSS pixels, device pixel ratio, touch, address query
SHOTS = [
    ("browser-desktop.png", (1000, 600), 1, False, "?lang=en"),
    ("browser-phone.png", (360, 740), 3, True, "?lang=de"),
    ("browser-tablet.png", (768, 1024), 2, True, "?lang=en"),
]


def splash_gone(driver):
    """Whether the program has drawn the board: the splash lasts 4 s after the first frame."""
    return driver.execute_script(
        "return typeof Module !== 'undefined' && Module.tesselPage.shown && "
        "performance.now() - (window.tesselShownAt || (window.tesselShownAt = "
        "performance.now())) > 5000")


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
    server = support.serve(site)
    try:
        for name, (width, height), ratio, touch, query in SHOTS:
            with tempfile.TemporaryDirectory(prefix="tessel-shot-") as profile:
                options = webdriver.ChromeOptions()
                for flag in support.FLAGS + ["--user-data-dir=" + profile]:
                    if not flag.startswith(("--window-size", "--force-device-scale-factor")):
                        options.add_argument(flag)
                options.add_argument("--window-size=%d,%d" % (width, height))
                options.add_argument("--force-device-scale-factor=%d" % ratio)
                driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
                try:
                    # A page smaller than the browser's window allows (a phone) is emulated.
                    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": ratio,
                        "mobile": touch})
                    if touch:
                        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                               {"enabled": True, "maxTouchPoints": 5})
                    driver.get("http://127.0.0.1:%d/%s" % (server.server_address[1], query))
                    if not support.wait(lambda: splash_gone(driver), 30):
                        print("%s: the board did not appear" % name, file=sys.stderr)
                        return 1
                    driver.save_screenshot(os.path.join(OUT, name))
                finally:
                    driver.quit()
    finally:
        support.stop(server)
    return 0


if __name__ == "__main__":
    sys.exit(main())
