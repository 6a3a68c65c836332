#!/usr/bin/python3
"""Chromium's CPU while the game plays in a tab, against the plain canvas port of its play frame,
and the first frame of each.

    /usr/bin/python3 bench/browser_cpu.py PAGE_DIR... [--peer PEER_DIR] [--rounds N] [--seconds S]
                                          [--window WIDTH,HEIGHT]

PAGE_DIR is the built page (build/web/page; several, say the builds before and after a change,
are all measured in the same rounds), PEER_DIR the canvas port (default: peer/ beside the first
page, the web build's target vondrelix-peer; bench/web/peer.html). Each round starts a fresh
headless Chromium with a fresh profile for each page and one for the port, in turn (the order
turned by one every round):
6 s on about:blank, then the page loads (a first visit: nothing cached), and its first frame is
read (navigation start to the end of the pass that drew the first frame: the game's
Module.firstFrameMs, the port's peerFirstFrameMs); the game's intro is waited out, and then S s
of play are measured: the CPU time of every process of this Chromium (tests/web/browser_test.py's
chromium_cpu_seconds) as a share of one core, and the frames shown. Meanwhile a key script plays
the game as tools/measure.sh does (a bomb every third of a second, a turn every 5 s, through the
page's touch actions); the port gets the same timers, calling nothing. Then the page is loaded a
second time in the same browser (cached, the game's service worker installed) for a second first
frame. Ratios are taken within a round and printed as the median (min-max) of the rounds. The
browser's window is 1280 x 1024 (the tests'), where the picture is 1128 x 846 CSS pixels, between
whole multiples, so that the game's page draws its sharp view (shell.html); --window 1280,1140
gives a picture of 1280 x 960, twice the frame, where it shows its canvas itself.
Needs Debian's chromium, chromium-driver and python3-selenium (tools/deps.sh web).
"""
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_test import browser, cpu_share, in_play, serve  # noqa: E402

# The key script: the game's own actions, as a touch on the pad gives them; the port's timers
# call an empty function, so that both pages pay for the same timers.
KEYS = """
  window.vxKeys = 0;
  var act = function (name) {
    ++window.vxKeys;
    if (window.Module && Module.ccall) Module.ccall('vondrelix_action', 'number', ['string'], [name]);
  };
  setInterval(function () { act(window.Module ? 'bomb' : ''); }, 333);
  var turn = 0;
  setInterval(function () { act(window.Module ? (++turn % 2 ? 'left' : 'right') : ''); }, 5000);
"""


def canvas_box(driver):
    return driver.execute_script("""
        var r = document.getElementById('canvas').getBoundingClientRect();
        return [r.width, r.height, window.devicePixelRatio];""")


def wait(driver, script, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = driver.execute_script(script)
        if value is not None:
            return value
        time.sleep(0.01)
    raise RuntimeError("timed out: " + script)


class Game:
    first = ("return window.Module && typeof Module.firstFrameMs === 'number' ? "
             "Module.firstFrameMs : null;")
    frames = "return Module.ccall('vondrelix_frames', 'number');"

    def __init__(self, name):
        self.name = name

    def ready(self, driver):
        return in_play(driver)


class Peer:
    name = "peer"
    first = "return typeof window.peerFirstFrameMs === 'number' ? peerFirstFrameMs : null;"
    frames = "return window.peerFrames;"

    def ready(self, driver):
        time.sleep(1)
        return True


def run(who, url, seconds, window):
    profile = tempfile.mkdtemp()
    driver = browser(profile, flags=("--window-size=" + window,) if window else ())
    try:
        driver.get("about:blank")
        time.sleep(1)
        blank = cpu_share(driver, 6)
        driver.get(url)
        first = wait(driver, who.first)
        if not who.ready(driver):
            raise RuntimeError(who.name + " did not reach play")
        driver.execute_script(KEYS)
        time.sleep(0.5)
        shown, start = driver.execute_script(who.frames), time.monotonic()
        play = cpu_share(driver, seconds)
        rate = (driver.execute_script(who.frames) - shown) / (time.monotonic() - start)
        box = canvas_box(driver)
        driver.get("about:blank")
        driver.get(url)
        again = wait(driver, who.first)
        return {"blank": blank, "play": play, "rate": rate, "first": first, "again": again,
                "box": box}
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def spread(values):
    return "%.2f (%.2f-%.2f)" % (statistics.median(values), min(values), max(values))


def main():
    args = sys.argv[1:]
    options = {}
    for name in ("--peer", "--rounds", "--seconds", "--window"):
        if name in args:
            i = args.index(name)
            options[name] = args[i + 1]
            del args[i:i + 2]
    pages = [os.path.abspath(p) for p in args]
    peer = os.path.abspath(options.get("--peer", os.path.join(pages[0], "..", "peer")))
    rounds = int(options.get("--rounds", 5))
    seconds = float(options.get("--seconds", 6))
    window = options.get("--window")
    names = ["page"] if len(pages) == 1 else ["page %d" % (i + 1) for i in range(len(pages))]
    servers, urls = [], {}
    for name, folder in list(zip(names, pages)) + [("peer", peer)]:
        server, url = serve(folder)
        servers.append(server)
        urls[name] = url
    runs = [Game(n) for n in names] + [Peer()]
    results = {who.name: [] for who in runs}
    for name, folder in zip(names, pages):
        if len(pages) > 1:
            print("%s: %s" % (name, folder))
    print("peer: %s" % peer)
    try:
        for r in range(rounds):
            order = runs[r % len(runs):] + runs[:r % len(runs)]
            for who in order:
                got = run(who, urls[who.name], seconds, window)
                results[who.name].append(got)
                print("round %d, %s: blank %.1f %%, playing %.1f %% of a core at %.1f frames/s; "
                      "first frame %.0f ms, again %.0f ms; canvas %gx%g CSS px at %g" % (
                          r + 1, who.name, 100 * got["blank"], 100 * got["play"], got["rate"],
                          got["first"], got["again"], got["box"][0], got["box"][1],
                          got["box"][2]), flush=True)
    finally:
        for server in servers:
            server.shutdown()
    port = results["peer"]
    print()
    print("each: median (min-max) of %d rounds of %g s; a ratio is taken within a round" % (
        rounds, seconds))
    for label, key, scale in (("CPU playing, % of a core", "play", 100),
                              ("frames a second", "rate", 1),
                              ("first frame, first visit, ms", "first", 1),
                              ("first frame, second visit, ms", "again", 1)):
        b = [p[key] * scale for p in port]
        print("%s: port %s" % (label, spread(b)))
        for name in names:
            a = [g[key] * scale for g in results[name]]
            ratios = [x / y for x, y in zip(a, b) if y]
            print("  %-8s %s; / port %s" % (name, spread(a), spread(ratios) if ratios else "-"))
    print("load average (1, 5, 15 min) at the end: %s" % " ".join(
        open("/proc/loadavg").read().split()[:3]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
