#!/usr/bin/python3
"""The browser build's figures, from one run on this machine, in headless Chromium over
loopback (scripts/web --measure builds what it needs and runs it):

- the download: the page's files compressed with gzip -9;
- the first frame: from navigation to the first frame put on the canvas (the splash), in
  fresh browsers without a cache, each a first visit;
- a computer move: bench/web/move_timing.cpp natively and in the browser, by turns, from the
  same positions;
- a drag step: from the pointer's move on the page to the program's frame on the canvas,
  while a piece is dragged over the board;
- an idle page: the processor time the page spends in ten seconds with the board shown and
  no game running (CDP's Performance metrics).

usage: bench/web/web_bench.py SITE-FOLDER NATIVE-TIMING TIMING-FOLDER [--quick]
  SITE-FOLDER    what scripts/web builds (build-web/site)
  NATIVE-TIMING  the native build of move_timing (build-web/native/bin/tessel-move-timing)
  TIMING-FOLDER  the browser's build of it with its page (build-web/wasm/move-timing)
  --quick        a few samples of each, only to show that every measurement still runs

Needs python3-selenium, chromium and chromium-driver. Prints the figures; judges none.
"""
import gzip
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import games_test as games  # noqa: E402  (the places on the 640 × 240 screen)
import page_test as page  # noqa: E402  (the site served as scripts/web-serve serves it)
import services_test as services  # noqa: E402  (a browser with a profile of its own)

SPLASH_SECONDS = 7   # until the board is shown without the splash
FRAME_GOAL_MS = 1000 / 60
PROGRAM_FILES = ["Tessel.wasm", "Tessel.js", "Tessel.data"]
PAGE_FILES = ["index.html", "boot.js", "page.css", "manifest.webmanifest"]

# Times the pointer's moves on the page and the frames the program puts on the canvas.
HOOKS = """
window.tesselBench = {moves: [], puts: []};
window.addEventListener('pointermove', () => tesselBench.moves.push(performance.now()), true);
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  const result = put.apply(this, args);
  tesselBench.puts.push(performance.now());
  return result;
};
"""


def address(site, query=""):
    return "http://127.0.0.1:%d/%s" % (site.server_address[1], query)


def browser(site):
    return services.Browser(site, script=HOOKS)


def megabytes(n):
    return "%.2f MB" % (n / 1e6)


def download(folder):
    sizes = {}
    for name in PROGRAM_FILES + PAGE_FILES:
        with open(os.path.join(folder, name), "rb") as f:
            sizes[name] = len(gzip.compress(f.read(), 9))
    parts = ", ".join("%s %s" % (name, megabytes(sizes[name])) for name in PROGRAM_FILES)
    page = sum(sizes[name] for name in PAGE_FILES)
    print("download, gzip -9: %s, the page's own files %.1f kB; %s in all (goal 3 MB)" %
          (parts, page / 1e3, megabytes(sum(sizes.values()))))


def wait_until(driver, script, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.02)
    return None


def first_frame(site, runs):
    times = []
    for _ in range(runs):
        b = browser(site)
        try:
            b.driver.get(address(site))
            first = wait_until(b.driver, "return tesselBench.puts[0]", 30)
            if first is None:
                print("first frame: the page showed nothing in 30 s")
                return
            times.append(first)
        finally:
            b.quit()
    print("first frame: %.0f ms from navigation to the splash on the canvas, the median of "
          "%d fresh first visit%s (%.0f–%.0f ms; goal 1 s)" %
          (statistics.median(times), runs, "" if runs == 1 else "s", min(times), max(times)))


def timings(lines):
    """{position: µs} from move_timing's lines."""
    result = {}
    for line in lines:
        parts = line.split()
        if len(parts) == 2:
            result[parts[0]] = float(parts[1])
    return result


def computer_move(native, folder, rounds, batches, moves):
    """Rounds of the native timing and then the browser's, each side's fastest batch over
    all rounds: the machine's own speed changes from minute to minute, so both sides see
    the same moments."""
    args = [str(batches), str(moves)]
    here, there = {}, {}
    site = page.serve(folder)
    b = browser(site)
    try:
        for _ in range(rounds):
            printed = subprocess.run([native] + args, check=True, stdout=subprocess.PIPE,
                                     text=True).stdout.splitlines()
            b.driver.get(address(site, "?args=" + ",".join(args)))
            lines = wait_until(b.driver, "return lines.includes('done') && lines", 300)
            if not lines:
                print("computer move: the browser's timing did not finish")
                return
            for side, found in ((here, timings(printed)), (there, timings(lines))):
                for name, took in found.items():
                    side[name] = min(took, side.get(name, took))
    finally:
        b.quit()
        site.shutdown()
    parts = ["%s %.0f / %.0f µs (%.2f×)" % (name.replace("_", " "), there[name], here[name],
                                            there[name] / here[name]) for name in here]
    print("computer move, browser / native (the fastest of %d batches of %d moves, in %s "
          "taken by turns): %s; goal 2×" % (batches, moves, "one round" if rounds == 1 else
                                            "%d rounds" % rounds, ", ".join(parts)))


class Mouse:
    """CDP's mouse on the canvas, at the page's pixels where the screen's pixels are."""

    def __init__(self, driver):
        self.driver = driver
        self.box = driver.execute_script(
            "return document.getElementById('screen').getBoundingClientRect().toJSON()")

    def send(self, kind, x, y, pressed):
        scale = self.box["width"] / games.WIDTH
        event = {"type": kind, "x": self.box["left"] + (x + 0.5) * scale,
                 "y": self.box["top"] + (y + 0.5) * scale, "button": "left",
                 "buttons": 1 if pressed else 0, "clickCount": 1}
        if kind == "mouseMoved" and not pressed:
            event["button"] = "none"
        self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", event)

    def click(self, x, y):
        self.send("mousePressed", x, y, True)
        self.send("mouseReleased", x, y, False)


def drag_step(site, steps):
    b = browser(site)
    try:
        b.driver.get(address(site, "?lang=en"))
        time.sleep(SPLASH_SECONDS)
        mouse = Mouse(b.driver)
        mouse.click(*games.NEW_GAME)
        time.sleep(0.5)
        mouse.click(*games.DIALOG_OK)
        time.sleep(0.5)
        # A piece from white's box, carried over the board and back, 3 pixels a step.
        x0, y = games.WHITE_BOX
        x1 = games.BLACK_BOX[0] - 40
        mouse.send("mousePressed", x0, y, True)
        time.sleep(0.2)
        took = []
        x, way = x0, 3
        for _ in range(steps):
            if not x0 <= x + way <= x1:
                way = -way
            x += way
            b.driver.execute_script("tesselBench.moves = []; tesselBench.puts = [];")
            mouse.send("mouseMoved", x, y, True)
            step = wait_until(b.driver, """
                const moved = tesselBench.moves[0];
                const shown = tesselBench.puts.find((t) => t >= moved);
                return moved !== undefined && shown !== undefined && [shown - moved];""", 2)
            if step:
                took.append(step[0])
        mouse.send("mouseReleased", x0, y, False)
    finally:
        b.quit()
    if len(took) < steps:
        print("drag step: %d of %d moves showed no new frame" % (steps - len(took), steps))
    if not took:
        return
    took.sort()
    print("drag step: %.2f ms from the pointer's move to the frame on the canvas, the median "
          "of %d steps (95th percentile %.2f ms, slowest %.2f ms); a 60 Hz frame is %.1f ms" %
          (statistics.median(took), len(took), took[min(len(took) - 1, len(took) * 95 // 100)],
           took[-1], FRAME_GOAL_MS))


def idle_page(site, seconds):
    b = browser(site)
    try:
        b.driver.get(address(site))
        time.sleep(SPLASH_SECONDS + 1)
        b.driver.execute_cdp_cmd("Performance.enable", {})

        def metrics():
            listed = b.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
            return {m["name"]: m["value"] for m in listed}

        before = metrics()
        time.sleep(seconds)
        after = metrics()
    finally:
        b.quit()
    spent = {name: (after[name] - before[name]) * 1000
             for name in ("TaskDuration", "ScriptDuration")}
    print("idle page (the board, no game): %.0f ms of task time and %.0f ms of script in "
          "%d s (goal 0)" % (spent["TaskDuration"], spent["ScriptDuration"], seconds))


def main():
    args = [a for a in sys.argv[1:] if a != "--quick"]
    quick = len(args) < len(sys.argv) - 1
    if len(args) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder, native, timing = args
    if quick:
        print("a quick run: too few samples for figures; it shows that each measurement runs")
    download(folder)
    site = page.serve(folder)
    try:
        first_frame(site, 1 if quick else 7)
        computer_move(native, timing, *((1, 3, 20) if quick else (3, 5, 400)))
        drag_step(site, 10 if quick else 200)
        idle_page(site, 2 if quick else 10)
    finally:
        site.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
