#!/usr/bin/env python3
"""The page in headless Chromium, served from 127.0.0.1.

usage: browser_test.py PAGE_DIR INTRO_PNG PLAY_PNG

PAGE_DIR holds the built page; INTRO_PNG and PLAY_PNG are the headless runner's frames 1 and 202
(the intro, and the first frame of play). Checks: the page loads with no console error; the
canvas shows the intro exactly as the runner draws it, then the play scenery; arrow keys and
Space steer the jet and drop a bomb; the frame rate stays at or below 60 even when the browser
offers 250 animation frames a second; Escape ends the game and the page says so; a broken sound
file gives the page's alert and ends the game with status 1.
"""
import base64
import functools
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading
import time
import zlib

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

FAILURES = []


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        FAILURES.append(what)


def read_png_rgb(path):
    """The runner's PNG (8-bit RGB, any row filters) as (width, height, bytes)."""
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            assert body[8:10] == b"\x08\x02", "not 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 3 * width
    pixels, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = row[x - 3] if x >= 3 else 0
            b = previous[x]
            c = previous[x - 3] if x >= 3 else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            else:
                assert kind == 0, "unknown row filter %d" % kind
        pixels += row
        previous = row
    return width, height, bytes(pixels)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/index.html" % server.server_address[1]


def browser(profile, fast_frames=False):
    options = webdriver.ChromeOptions()
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--user-data-dir=" + profile, "--window-size=1280,1024"):
        options.add_argument(flag)
    options.binary_location = "/usr/bin/chromium"
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                              options=options)
    if fast_frames:
        # A screen far faster than 60 Hz: animation frames every 4 ms.
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.requestAnimationFrame = function (callback) {
              return setTimeout(function () { callback(performance.now()); }, 4);
            };"""})
    return driver


def state(driver):
    text = driver.execute_script("return Module.ccall('vondrelix_state', 'string');")
    return dict(item.split("=", 1) for item in text.split())


def frames(driver):
    return driver.execute_script("return Module.ccall('vondrelix_frames', 'number');")


def canvas_rgb(driver):
    """The canvas's pixels as RGB bytes, with its size."""
    result = driver.execute_script("""
        const c = document.getElementById('canvas');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < d.length; i += 4)
          s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
        return [c.width, c.height, btoa(s)];""")
    return result[0], result[1], base64.b64decode(result[2])


def console_errors(driver):
    return [e["message"] for e in driver.get_log("browser") if e["level"] == "SEVERE"]


def wait_for(driver, condition, seconds, what):
    try:
        WebDriverWait(driver, seconds, poll_frequency=0.02).until(lambda d: condition(d))
        return True
    except TimeoutException:
        check(False, what)
        return False


def started(driver):
    return driver.execute_script("return typeof Module.firstFrameMs === 'number';")


def play_session(url, intro, play, profile):
    driver = browser(profile)
    try:
        driver.get(url)
        if not wait_for(driver, started, 20, "the first frame is shown"):
            return
        load_ms = driver.execute_script("return Module.firstFrameMs;")
        print("figure: page load to first frame %.0f ms" % load_ms)
        check(state(driver)["IntroActive"] == "1", "the game starts in the intro")
        check(canvas_rgb(driver) == intro, "the canvas shows the intro as the runner draws it")

        # The play scenery after the intro's 200 frames. The hens and the jet differ from the
        # runner's (another seed, other keys), but the desert's band below the hens does not.
        wait_for(driver, lambda d: state(d)["IntroActive"] == "0", 10, "the intro ends")
        # The state turns to play during the intro's last frame: a frame later play is shown.
        shown = frames(driver)
        wait_for(driver, lambda d: frames(d) >= shown + 2, 2, "frames go on after the intro")
        width, height, pixels = canvas_rgb(driver)
        row = width * 3
        desert = slice(456 * row, 480 * row)
        check((width, height) == (640, 480) and pixels[desert] == play[2][desert]
              and pixels != intro[2], "the intro gives way to the play scenery")

        canvas = driver.find_element("id", "canvas")
        for key, heading, sign in ((Keys.ARROW_RIGHT, "1", 1), (Keys.ARROW_LEFT, "0", -1)):
            ActionChains(driver).key_down(key, canvas).key_up(key).perform()
            name = "Right" if sign > 0 else "Left"
            if wait_for(driver, lambda d: state(d)["JetHeading"] == heading, 2,
                        name + " turns the jet"):
                x1 = int(state(driver)["JetX"])
                time.sleep(0.25)
                step = int(state(driver)["JetX"]) - x1
                # The jet wraps round at the screen's edges.
                check(0 < step * sign < 300 or step * sign < -300, "%s: the jet flies that way "
                      "(%+d pixels in a quarter second)" % (name, step))

        wait_for(driver, lambda d: state(d)["BombActive"] == "0", 5, "no bomb is falling")
        ActionChains(driver).key_down(Keys.SPACE, canvas).key_up(Keys.SPACE).perform()
        if wait_for(driver, lambda d: state(d)["BombActive"] == "1", 2, "Space drops a bomb"):
            check(True, "Space drops a bomb")

        # F12: the frame as a PNG download, named as on the desktop.
        driver.execute_script("""
            window.vondrelixDownloads = [];
            HTMLAnchorElement.prototype.click = function() {
              const link = this;
              fetch(link.href).then(r => r.arrayBuffer()).then(b => window.vondrelixDownloads.push(
                  [link.download, Array.from(new Uint8Array(b.slice(0, 8)))]));
            };""")
        ActionChains(driver).key_down(Keys.F12, canvas).key_up(Keys.F12).perform()
        if wait_for(driver, lambda d: d.execute_script("return window.vondrelixDownloads.length;"),
                    5, "F12 offers a screenshot"):
            name, head = driver.execute_script("return window.vondrelixDownloads[0];")
            check(re.fullmatch(r"vondrelix-\d{8}-\d{6}\.png", name) is not None
                  and head == [137, 80, 78, 71, 13, 10, 26, 10],
                  "F12 offers the frame as a PNG download: %s" % name)

        # M: muted, and the page's local storage keeps it for the next visit.
        ActionChains(driver).key_down("m", canvas).key_up("m").perform()
        if wait_for(driver, lambda d: "muted = on" in (d.execute_script(
                "return window.localStorage.getItem('vondrelix.settings');") or ""), 5,
                    "M mutes and the page's storage keeps the setting"):
            check(True, "M mutes and the page's storage keeps the setting")

        errors = console_errors(driver)
        check(not errors, "no console error while playing: %s" % errors)

        ActionChains(driver).key_down(Keys.ESCAPE, canvas).key_up(Keys.ESCAPE).perform()
        ended = wait_for(driver, lambda d: d.execute_script("return window.vondrelixEnded;") == 0,
                         5, "Escape ends the game with status 0")
        if ended:
            text = driver.find_element("id", "ended").text
            check("ended" in text and "Reload" in text, "the page says the game has ended: %r"
                  % text)
        errors = console_errors(driver)
        check(not errors, "no console error after the end: %s" % errors)
    finally:
        driver.quit()


def pace_session(url, profile):
    driver = browser(profile, fast_frames=True)
    try:
        driver.get(url)
        if not wait_for(driver, started, 20, "the first frame is shown (fast screen)"):
            return
        time.sleep(0.5)
        start = driver.execute_script(
            "return [performance.now(), Module.ccall('vondrelix_frames', 'number')];")
        time.sleep(3)
        end = driver.execute_script(
            "return [performance.now(), Module.ccall('vondrelix_frames', 'number')];")
        seconds = (end[0] - start[0]) / 1000
        shown = end[1] - start[1]
        print("figure: %d frames in %.2f s (%.1f a second) with 250 animation frames a second"
              % (shown, seconds, shown / seconds))
        check(shown <= 60 * seconds + 1, "at most 60 frames a second on a fast screen")
    finally:
        driver.quit()


def broken_sound_session(page, profile):
    """The music's bytes spoiled in a copy of the page: the box is the page's alert."""
    broken = tempfile.mkdtemp()
    try:
        for name in os.listdir(page):
            shutil.copy(os.path.join(page, name), broken)
        script = open(os.path.join(broken, "index.js")).read()
        found = re.search(r'"filename":\s*"/loopall.mp3",\s*"start":\s*(\d+),\s*"end":\s*(\d+)',
                          script)
        check(found is not None, "the page's package lists loopall.mp3")
        start, end = int(found.group(1)), int(found.group(2))
        with open(os.path.join(broken, "index.data"), "r+b") as data:
            data.seek(start)
            data.write(b"\0" * (end - start))
        server, url = serve(broken)
        driver = browser(profile)
        try:
            driver.get(url)
            texts = []
            deadline = time.time() + 20
            while time.time() < deadline:
                try:
                    alert = WebDriverWait(driver, 1).until(expected_conditions.alert_is_present())
                    texts.append(alert.text)
                    alert.accept()
                except TimeoutException:
                    if texts and driver.execute_script("return window.vondrelixEnded;") is not None:
                        break
            check(texts and "zvukovy engine" in texts[0],
                  "a sound failure shows the page's alert: %r" % texts)
            check(driver.execute_script("return window.vondrelixEnded;") == 1,
                  "the game ends with status 1 after the sound failure")
        finally:
            driver.quit()
            server.shutdown()
    finally:
        shutil.rmtree(broken)


def main():
    page, intro_png, play_png = sys.argv[1:4]
    intro, play = read_png_rgb(intro_png), read_png_rgb(play_png)
    server, url = serve(page)
    profile = tempfile.mkdtemp()
    try:
        play_session(url, intro, play, os.path.join(profile, "play"))
        pace_session(url, os.path.join(profile, "pace"))
        broken_sound_session(page, os.path.join(profile, "broken"))
    finally:
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("browser: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
