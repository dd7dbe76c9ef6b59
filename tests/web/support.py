"""What the page's tests share: the site's server (scripts/web-serve's own), a headless
Chromium with a profile of its own (as a desktop's or as a phone's screen), the game's
store put in from a page of the same origin that runs no game, touches at the screen's
pixels, and waiting for a condition with a time limit.

Needs python3-selenium, chromium and chromium-driver.
"""
import base64
import importlib.machinery
import importlib.util
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SETTLE_SECONDS = 20       # how long the page may take for what a check waits for
KEY = "tessel.registry"   # where storage.js keeps the registry's file
GAME = "tessel.game"      # and the game in progress
HEADER = "; Tessel settings registry, format 1\n"
PRODUCT = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Varo The Tessel"
ELSEWHERE = "/no-game-here"  # a page of the same origin without the game
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
         "--disable-component-update", "--no-first-run", "--window-size=1000,600",
         "--force-device-scale-factor=1"]
# A phone held upright: its screen in CSS pixels, its pixel ratio, touch.
PHONE = {"width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True}


def load_serve_script():
    """scripts/web-serve, the site's own server (its policy header and types)."""
    path = os.path.join(ROOT, "scripts", "web-serve")
    loader = importlib.machinery.SourceFileLoader("web_serve", path)
    spec = importlib.util.spec_from_loader("web_serve", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


web_serve = load_serve_script()


class Handler(web_serve.QuietHandler):
    """The site, and a page of the same origin that runs no game (its store is left alone)."""

    def do_GET(self):
        if self.path != ELSEWHERE:
            return super().do_GET()
        body = b"<!DOCTYPE html><html><head><link rel='icon' href='data:,'><title>-</title></head>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        return None


def serve(folder):
    """The folder served on a free port of 127.0.0.1 until stop(server)."""
    server = web_serve.server(folder, 0, quiet=True, handler=Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def stop(server):
    server.shutdown()
    server.server_close()


def registry_text(values, players=(0, 0)):
    """A registry file with the product's values (name: number) and the players' options."""
    lines = [HEADER, "[%s]" % PRODUCT]
    lines += ['"%s"=dword:%08x' % (name, number) for name, number in sorted(values.items())]
    for item, option in enumerate(players, 1):
        lines += ["", "[%s\\PlayerList\\Item%d]" % (PRODUCT, item),
                  '"Option"=dword:%08x' % option]
    return "\n".join(lines) + "\n\n; end\n"


def as_text(stored):
    """The registry's file as the page keeps it (a character a byte), read as UTF-8."""
    if stored is None:
        return None
    return bytes(ord(c) & 0xFF for c in stored).decode("utf-8", "replace")


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG without interlacing."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, path
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line) if channels == 3 else
                    bytes(b for x in range(width) for b in line[x * 4:x * 4 + 3]))
        previous = line
    return width, height, b"".join(rows)


def canvas_pixels(driver):
    """(width, height, RGB bytes) of the canvas now."""
    width, height, rgba = driver.execute_script("""
        const c = document.getElementById('screen');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < d.length; i += 8192)
          s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
        return [c.width, c.height, btoa(s)];""")
    rgba = base64.b64decode(rgba)
    rgb = bytearray(len(rgba) // 4 * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
    return width, height, bytes(rgb)


def wait(condition, seconds=SETTLE_SECONDS, step=0.1):
    """Calls condition() until it gives something true or the time is up; its last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(step)


class Browser:
    """One Chromium with a profile of its own, on the page's server; a phone when asked."""

    def __init__(self, server, language="en-US", phone=False, script=None):
        self.profile = tempfile.mkdtemp(prefix="tessel-web-chromium-")
        options = webdriver.ChromeOptions()
        for flag in FLAGS + ["--user-data-dir=" + self.profile, "--lang=" + language]:
            options.add_argument(flag)
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.origin = "http://127.0.0.1:%d" % server.server_address[1]
        self.phone = phone
        self.script = script
        self.prepare()

    def prepare(self):
        """The phone's screen and touch, and the script run first, in the current tab."""
        if self.phone:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", PHONE)
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                        {"enabled": True, "maxTouchPoints": 5})
        if self.script is not None:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                        {"source": self.script})

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def new_tab(self):
        """A new tab in front, prepared as the first; its handle."""
        self.driver.switch_to.new_window("tab")
        self.prepare()
        return self.driver.current_window_handle

    def open(self, query=""):
        """Loads the game; whether the program started and drew within the time."""
        self.driver.get(self.origin + "/" + query)
        return self.started()

    def started(self):
        return bool(wait(lambda: self.js(
            "return typeof Module !== 'undefined' && Module.calledRun === true && "
            "Module.tesselPage.shown && document.getElementById('status') === null")))

    def stored(self, key=KEY):
        return self.js("return localStorage.getItem(arguments[0])", key)

    def store(self, text, key=KEY):
        """Puts the text where the page keeps the registry, from a page of the same origin
        that runs no game."""
        self.driver.get(self.origin + ELSEWHERE)
        self.js("localStorage.setItem(arguments[0], arguments[1])", key, text)

    def note(self, element="notice"):
        return self.js("const n = document.getElementById(arguments[0]);"
                       "return n === null ? null : n.textContent", element)

    def screen(self, x, y):
        """The page's CSS pixel where screen pixel (x, y) is shown."""
        box = self.js("const c = document.getElementById('screen');"
                      "const b = c.getBoundingClientRect();"
                      "return [b.left, b.top, b.width / c.width, b.height / c.height]")
        return box[0] + (x + 0.5) * box[2], box[1] + (y + 0.5) * box[3]

    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [dict(zip(("x", "y"), self.screen(x, y)))]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        """A finger's tap on screen pixel (x, y)."""
        self.touch("touchStart", x, y)
        self.touch("touchEnd")

    def drag(self, points):
        """A finger's drag through the screen pixels."""
        self.touch("touchStart", *points[0])
        for x, y in points[1:]:
            self.touch("touchMove", x, y)
        self.touch("touchEnd")

    def click(self, x, y):
        """A mouse's click on screen pixel (x, y)."""
        px, py = self.screen(x, y)
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": px, "y": py, "button": "left", "clickCount": 1})

    def key(self, key, code, vk, text=""):
        """A key pressed and released, as a keyboard sends it."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk}
        if text:
            down["text"] = text
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", down)
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
            "type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": vk})

    def shows(self, shot, seconds=SETTLE_SECONDS):
        """Whether the canvas comes to show the screen (width, height, RGB) within the time."""
        return bool(wait(lambda: canvas_pixels(self.driver) == shot, seconds, step=0.25))

    def errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]


class Checks:
    """The failures of a test file's checks, each printed."""

    def __init__(self):
        self.failures = 0

    def expect(self, ok, what):
        if not ok:
            print("FAIL " + what)
            self.failures += 1
        return ok

    def no_errors(self, browser, what):
        for e in browser.errors():
            self.expect(False, "%s: console error: %s" % (what, e))


def runner_screens(runner, width, height, steps, names, store=None, language="en"):
    """The native program's screenshots (name: (width, height, RGB)) under the runner's
    steps at a width × height screen, over the registry text `store` (None: none)."""
    out = tempfile.mkdtemp(prefix="tessel-web-test-")
    try:
        script = os.path.join(out, "steps.tessel")
        with open(script, "w") as f:
            f.write("\n".join(steps) + "\n")
        registry = os.path.join(out, "registry")
        if store is not None:
            with open(registry, "wb") as f:
                f.write(bytes(ord(c) & 0xFF for c in store))
        env = dict(os.environ, TESSEL_LANG=language, TESSEL_REGISTRY=registry)
        env.pop("TESSEL_SEED", None)
        subprocess.run([runner, script, "--screen", "%dx%d" % (width, height), "--out", out],
                       env=env, check=False, stdout=subprocess.DEVNULL)
        return {name: read_png(os.path.join(out, name)) for name in names}
    finally:
        shutil.rmtree(out, ignore_errors=True)


def sound_button(runner, width, height):
    """The middle of the sound button on a width × height screen, where the native screens
    before and after the sound command differ, and those screens (the board after the
    splash with the sound on, and off)."""
    shots = runner_screens(runner, width, height, ["wait 6000", "screenshot on.png",
                                                   "menu CMD_SOUND", "screenshot off.png"],
                           ["on.png", "off.png"])
    (_, _, a), (_, _, b) = shots["on.png"], shots["off.png"]
    points = [(i // 3 % width, i // 3 // width) for i in range(0, len(a), 3)
              if a[i:i + 3] != b[i:i + 3]]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2, shots["on.png"], shots["off.png"]
