#!/usr/bin/python3
"""Takes the browser's pictures for the README from the page that scripts/web builds: the
game on a desktop browser's page and on a phone held upright, in headless Chromium.

usage: docs/screenshots/browser.py [SITE-FOLDER]   (default: build-web/site)
Needs python3-selenium, chromium and chromium-driver (scripts/deps web-test).
"""
import os
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
import page_test as page  # noqa: E402  (the page's helpers: the server, the start flags)

OUT = os.path.dirname(os.path.abspath(__file__))
# name, window size, device pixel ratio, address query, taps (device pixels) after the splash
SHOTS = [
    ("browser-desktop.png", (1000, 600), 1, "?lang=en", []),
    ("browser-phone.png", (360, 640), 2, "?lang=de", []),
]


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else "build-web/site"
    server = page.serve(site)
    try:
        for name, (width, height), ratio, query, taps in SHOTS:
            with tempfile.TemporaryDirectory(prefix="tessel-shot-") as profile:
                options = webdriver.ChromeOptions()
                for flag in page.CHROMIUM_FLAGS + ["--user-data-dir=" + profile]:
                    if not flag.startswith(("--window-size", "--force-device-scale-factor")):
                        options.add_argument(flag)
                options.add_argument("--window-size=%d,%d" % (width, height))
                options.add_argument("--force-device-scale-factor=%d" % ratio)
                driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
                try:
                    # A window smaller than the browser allows (a phone) is emulated.
                    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": ratio,
                        "mobile": width < height})
                    driver.get("http://127.0.0.1:%d/%s" % (server.server_address[1], query))
                    time.sleep(7)  # the splash goes after 4 s
                    for x, y in taps:
                        page.tap(driver, x, y)
                        time.sleep(1)
                    driver.save_screenshot(os.path.join(OUT, name))
                finally:
                    driver.quit()
    finally:
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
