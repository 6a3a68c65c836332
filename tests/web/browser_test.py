#!/usr/bin/env python3
"""The page in headless Chromium, served from 127.0.0.1.

usage: browser_test.py PAGE_DIR RUNNER_JS SOURCE_DIR SESSION...

PAGE_DIR holds the built page (tools/web.sh build), RUNNER_JS the headless runner built for node
(its intro and first play frame are the pictures the page must show), SOURCE_DIR the source tree
(the page's recipe, to make a second build for the update check). Sessions:
  play      the page loads with no console error; the canvas shows the intro exactly as the
            runner draws it, then the play scenery; arrow keys and Space steer the jet and drop a
            bomb; F12 offers a screenshot; M mutes and local storage keeps it; Escape ends the
            game and the page offers to play again; the frame rate stays at or below 60 when the
            browser offers 250 animation frames a second; a broken sound file gives the alert,
            ends the game with status 1 and the page says the sound failed.
  touch     on a 390 x 844 phone held upright and an 844 x 390 one on its side (and a small
            320 x 568 one, and a 1024 x 768 tablet with the controls over the picture): the controls
            are shown, large enough, apart from each other and from the picture, which keeps
            4:3 whole; the help line wraps and tells the touch controls; a held "left" flies
            the jet left; "bomb" tapped while "right" is held drops a bomb and steers at once;
            a tap on the picture starts the sound; touches scroll, zoom and select nothing; a
            cancelled touch is left alone; on the upright phone, the mute button and, in the
            pause menu, a tap on the music bar, a slide along the effects bar and a tap on
            Language are kept in local storage, and Resume lets the game go on. On a desktop
            without touch: no controls. The help line, the controls' labels and the game's own
            texts in the browser's language (Czech, German), English where it comes first; a
            stored language = (cs, en) over the browser's, one the game refuses left aside.
  restart   Escape, then a key, then a click on "Play again": the intro each time, from a fresh
            game that then plays; stored settings (a key binding, the volumes) are read and
            kept, and the help line names the stored keys; the tab hidden stops the frames and
            the sound, shown again they go on from where they stopped, also hidden and shown at
            once; a game started in a hidden tab waits for it to show; Escape as the very first
            key ends the game cleanly; stored text that is not settings (over 64 KiB, a NUL byte)
            is kept aside whole.
  menu      on a 390 x 844 phone: the mute button shows the mute (stored, M, the button, the
            menu) by its icon and aria-pressed; every row of the menu's first page and of
            Controls... is at least 44 CSS pixels tall as the list slides, and a tap at a row's
            edge takes it; the footer speaks of taps; the browser's Back goes up a level, then
            closes the menu with the page still there; a menu closed by Resume leaves no history
            entry; in play Back leaves the page. VX_MENU_PHONE_PNG=FILE also saves the menu's
            first page on that phone (docs/menu-phone.png).
Every browser's console log is read at its end: any error fails the test.
  offline   after one visit, with the network off, a reload starts the game and reaches play;
            a new build on the server replaces the kept one on the next visits, and a page of
            the old build gets none of the new build's files.
  failures  no WebAssembly, a broken index.wasm, a missing or cut index.data, no index.js:
            each a message in the page saying what failed and what to try.
  scaling   a frame of one-pixel lines, as the screen shows it: at 1.3 x (a 640-pixel picture
            at 130 %, an 832-pixel one at 100 %) every line has about 1.3 screen rows of light,
            as the desktop's sharp bilinear scaling gives, never some 1 and others 2 solid
            rows; at 1 x and 2 x each is 1 or 2 rows of pure white. In play at 1.3 x the view
            is the canvas's frame magnified, frame after frame.
  install   Chromium finds the manifest without errors and the page installable; the page's
            size with everything it loads (at most 3.5 MB).
  replay    a #replay= link plays its run to the runner's state at its end and holds there, and
            F9 then offers the same replay as a download; a link to a file that is no replay,
            and a broken link, each give the page's message.
  embedded  the zip to upload (vondrelix-VERSION-web.zip beside PAGE_DIR): index.html at its
            root, relative addresses only; unpacked and served from 127.0.0.1, in a frame of a
            page from localhost (another site): no full-screen button, on a desktop or a touch
            screen, "Open in its own tab for full screen" in place of the Alt+Enter hint; the
            host's postMessage pauses the game (no frame passes) and resumes it (frames go on),
            each answered; malformed messages change nothing. The page alone keeps its button.
Prints its figures (first-frame time, Chromium's CPU playing against a blank page, frame rate,
the page's size) as "figure:" lines. Exit status 77 (skipped) when Chromium, its driver or
Selenium is missing.
"""
import base64
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support import expected_conditions
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("SKIP: python3-selenium is not installed")
    sys.exit(77)

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# How long a state may take to come about, as for the end-to-end scripts: nothing passes by
# waiting, each check is of the state itself.
DEADLINE = float(os.environ.get("VX_E2E_DEADLINE", "90"))

FAILURES = []


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        FAILURES.append(what)
    return condition


def read_png_rgb(path):
    """The runner's PNG (8-bit RGB, any row filters) as (width, height, bytes)."""
    return png_rgb(open(path, "rb").read())


def png_rgb(data):
    """An 8-bit RGB or RGBA PNG (any row filters) as (width, height, RGB bytes)."""
    pos, idat, width, height, bpp = 8, b"", 0, 0, 3
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            assert body[8:10] in (b"\x08\x02", b"\x08\x06"), "not 8-bit RGB or RGBA"
            bpp = 3 if body[9] == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = bpp * width
    pixels, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = row[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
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
        pixels += row if bpp == 3 else bytes(v for i, v in enumerate(row) if i % 4 != 3)
        previous = row
    return width, height, bytes(pixels)




class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/index.html" % server.server_address[1]


def copy_page(page):
    """A copy of the page in a folder of its own, to break or to change."""
    folder = tempfile.mkdtemp()
    for name in os.listdir(page):
        shutil.copy(os.path.join(page, name), folder)
    return folder


def browser(profile, fast_frames=False, phone=None, flags=(), density=3):
    """Headless Chromium; phone=(width, height) emulates a touch screen of that viewport."""
    options = webdriver.ChromeOptions()
    for flag in ("--headless", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--user-data-dir=" + profile, "--window-size=1280,1024") + tuple(flags):
        options.add_argument(flag)
    # Chromium's sandbox cannot start as root (containers, CI); anyone else keeps it.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.binary_location = CHROMIUM
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    if fast_frames:
        # A screen far faster than 60 Hz: animation frames every 4 ms.
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.requestAnimationFrame = function (callback) {
              return setTimeout(function () { callback(performance.now()); }, 4);
            };"""})
    if phone:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": phone[0], "height": phone[1], "deviceScaleFactor": density, "mobile": True})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                               {"enabled": True, "maxTouchPoints": 5})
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


# What Chromium says of a page's mistake at a level below an error, and counts as one here: an
# event cancelled that cannot be (preventDefault on a touchcancel).
MISTAKES = re.compile(r"Ignored attempt to cancel")


def console_errors(driver):
    """The console's errors since the last call; every entry is also kept for finish()."""
    entries = driver.get_log("browser")
    driver.vx_log = getattr(driver, "vx_log", []) + entries
    return [e["message"] for e in entries
            if e["level"] == "SEVERE" or MISTAKES.search(e["message"])]


def finish(driver, what, allowed=()):
    """Ends a browser: a failed check for each console error of the whole run that no pattern of
    allowed matches."""
    try:
        console_errors(driver)
        errors = [e["message"] for e in driver.vx_log
                  if (e["level"] == "SEVERE" or MISTAKES.search(e["message"]))
                  and not any(re.search(a, e["message"]) for a in allowed)]
        check(not errors, "%s: no console error in the whole run: %s" % (what, errors))
    finally:
        driver.quit()


def wait_for(driver, condition, what, seconds=DEADLINE):
    """Waits for condition; a failed check named what when it does not come about."""
    try:
        WebDriverWait(driver, seconds, poll_frequency=0.02).until(lambda d: condition(d))
        return True
    except TimeoutException:
        check(False, what)
        return False


def started(driver):
    return driver.execute_script(
        "return !!window.Module && typeof Module.firstFrameMs === 'number';")


def in_play(driver):
    """Waits for the intro's end and a frame of play after it."""
    if not wait_for(driver, lambda d: started(d) and state(d)["IntroActive"] == "0",
                    "the intro ends"):
        return False
    shown = frames(driver)
    return wait_for(driver, lambda d: frames(d) >= shown + 2, "frames go on after the intro")


def message(driver):
    """The page's message over the picture: (title, whole text), or None when none is shown."""
    return driver.execute_script("""
        const m = document.getElementById('message');
        if (getComputedStyle(m).display === 'none') return null;
        return [document.getElementById('message-title').textContent, m.innerText];""")


def key(driver, name):
    canvas = driver.find_element("id", "canvas")
    ActionChains(driver).key_down(name, canvas).key_up(name).perform()


def page_full_screen(driver):
    return driver.execute_script("return !!document.fullscreenElement;")


def switches_follow(driver, press, how):
    """The game starts full screen; each switch (press) takes the page's full screen along."""
    for want in (False, True, False):
        press()
        if not wait_for(driver, lambda d: page_full_screen(d) == want,
                        "%s: the page %s full screen" % (how, "takes" if want else "leaves")):
            return
    check(True, "%s switches the page's full screen along with the game's display" % how)


def escape_ends_the_game(driver):
    key(driver, Keys.ESCAPE)
    if not wait_for(driver, lambda d: d.execute_script("return window.vondrelixEnded;") == 0,
                    "Escape ends the game with status 0"):
        return False
    return wait_for(driver, lambda d: message(d) is not None and "Play again" in message(d)[1],
                    "the page says the game has ended and offers to play again")


def chromium_cpu_seconds(driver):
    """CPU time of this Chromium, every process under its driver with the children they have
    reaped, from /proc (Linux alone)."""
    total = 0
    todo = [driver.service.process.pid]
    while todo:
        pid = todo.pop()
        try:
            if pid != driver.service.process.pid:
                fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
                total += sum(int(f) for f in fields[11:15])  # utime, stime, cutime, cstime
            for task in os.listdir("/proc/%d/task" % pid):
                children = open("/proc/%d/task/%s/children" % (pid, task)).read()
                todo += [int(c) for c in children.split()]
        except OSError:
            pass  # a process gone meanwhile
    return total / os.sysconf("SC_CLK_TCK")


def cpu_share(driver, seconds):
    """Chromium's CPU over the next seconds, as a share of one core."""
    cpu, start = chromium_cpu_seconds(driver), time.monotonic()
    time.sleep(seconds)
    return (chromium_cpu_seconds(driver) - cpu) / (time.monotonic() - start)


def play_session(url, intro, play, profile):
    driver = browser(profile)
    try:
        blank = None
        if os.path.isdir("/proc/self/task"):
            # The blank page once the browser has settled after its own start.
            driver.get("about:blank")
            time.sleep(1)
            blank = cpu_share(driver, 3)
        driver.get(url)
        if not wait_for(driver, started, "the first frame is shown"):
            return
        load_ms = driver.execute_script("return Module.firstFrameMs;")
        print("figure: page load to first frame %.0f ms" % load_ms)
        check(state(driver)["IntroActive"] == "1", "the game starts in the intro")
        check(canvas_rgb(driver) == intro, "the canvas shows the intro as the runner draws it")

        # The play scenery after the intro's 200 frames. The hens and the jet differ from the
        # runner's (another seed, other keys), but the desert's band below the hens does not.
        in_play(driver)
        if blank is not None:
            playing = cpu_share(driver, 3)
            print("figure: Chromium playing the game %.1f %% of a core, on its blank page %.1f %%"
                  % (100 * playing, 100 * blank))
        width, height, pixels = canvas_rgb(driver)
        row = width * 3
        desert = slice(456 * row, 480 * row)
        check((width, height) == (640, 480) and pixels[desert] == play[2][desert]
              and pixels != intro[2], "the intro gives way to the play scenery")

        for name, heading, sign in ((Keys.ARROW_RIGHT, "1", 1), (Keys.ARROW_LEFT, "0", -1)):
            key(driver, name)
            label = "Right" if sign > 0 else "Left"
            if wait_for(driver, lambda d: state(d)["JetHeading"] == heading,
                        label + " turns the jet"):
                x1 = int(state(driver)["JetX"])
                time.sleep(0.25)
                step = int(state(driver)["JetX"]) - x1
                # The jet wraps round at the screen's edges.
                check(0 < step * sign < 300 or step * sign < -300, "%s: the jet flies that way "
                      "(%+d pixels in a quarter second)" % (label, step))

        wait_for(driver, lambda d: state(d)["BombActive"] == "0", "no bomb is falling")
        key(driver, Keys.SPACE)
        if wait_for(driver, lambda d: state(d)["BombActive"] == "1", "Space drops a bomb"):
            check(True, "Space drops a bomb")

        def alt_enter():
            ActionChains(driver).key_down(Keys.ALT).key_down(Keys.ENTER).key_up(
                Keys.ENTER).key_up(Keys.ALT).perform()
        switches_follow(driver, alt_enter, "Alt+Enter")

        # F12: the frame as a PNG download, named as on the desktop.
        driver.execute_script("""
            window.vondrelixDownloads = [];
            HTMLAnchorElement.prototype.click = function() {
              const link = this;
              fetch(link.href).then(r => r.arrayBuffer()).then(b => window.vondrelixDownloads.push(
                  [link.download, Array.from(new Uint8Array(b.slice(0, 8)))]));
            };""")
        key(driver, Keys.F12)
        if wait_for(driver, lambda d: d.execute_script("return window.vondrelixDownloads.length;"),
                    "F12 offers a screenshot"):
            name, head = driver.execute_script("return window.vondrelixDownloads[0];")
            check(re.fullmatch(r"vondrelix-\d{8}-\d{6}\.png", name) is not None
                  and head == [137, 80, 78, 71, 13, 10, 26, 10],
                  "F12 offers the frame as a PNG download: %s" % name)

        # M: muted, and the page's local storage keeps it for the next visit.
        key(driver, "m")
        if wait_for(driver, lambda d: "muted = on" in (d.execute_script(
                "return window.localStorage.getItem('vondrelix.settings');") or ""),
                    "M mutes and the page's storage keeps the setting"):
            check(True, "M mutes and the page's storage keeps the setting")

        errors = console_errors(driver)
        check(not errors, "no console error while playing: %s" % errors)
        if escape_ends_the_game(driver):
            check("ended" in message(driver)[0], "the page says the game has ended: %r"
                  % (message(driver),))
        errors = console_errors(driver)
        check(not errors, "no console error after the end: %s" % errors)
    finally:
        finish(driver, "play")


def pace_session(url, profile):
    driver = browser(profile, fast_frames=True)
    try:
        driver.get(url)
        if not wait_for(driver, started, "the first frame is shown (fast screen)"):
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
        finish(driver, "fast screen")


def broken_sound_session(page, profile):
    """The music's bytes spoiled in a copy of the page: the box is the page's alert."""
    broken = copy_page(page)
    try:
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
            deadline = time.time() + DEADLINE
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
            if wait_for(driver, lambda d: message(d) is not None, "the page says what failed"):
                title, text = message(driver)
                said = [t.split("\n\n", 1)[-1] for t in texts]
            check("sound" in title and said and all(t in text for t in said)
                  and "Play again" in text,
                      "the page says the sound failed, with the warning and what to try: %r"
                      % text)
        finally:
            finish(driver, "broken sound")
            server.shutdown()
    finally:
        shutil.rmtree(broken)


def session_play(page, url, profile, runner):
    work = tempfile.mkdtemp()
    try:
        subprocess.run(["node", runner, "--seed", "1", "--frames", "202", "--png", "1:intro.png",
                        "--png", "202:play.png"], cwd=work, check=True, stdout=subprocess.DEVNULL)
        intro = read_png_rgb(os.path.join(work, "intro.png"))
        play = read_png_rgb(os.path.join(work, "play.png"))
    finally:
        shutil.rmtree(work)
    play_session(url, intro, play, os.path.join(profile, "play"))
    pace_session(url, os.path.join(profile, "pace"))
    broken_sound_session(page, os.path.join(profile, "broken"))


def boxes(driver):
    """Where the picture and the controls are, in CSS pixels, and whether each is shown."""
    return driver.execute_script("""
        const r = {};
        for (const id of ['canvas', 'pad-left', 'pad-right', 'pad-bomb', 'pad-pause', 'pad-mute',
                          'pad-full', 'help']) {
          const e = document.getElementById(id), b = e.getBoundingClientRect(),
                s = getComputedStyle(e);
          r[id] = {x: b.left, y: b.top, w: b.width, h: b.height,
                   shown: s.display !== 'none' && s.visibility !== 'hidden' && b.width > 0};
        }
        r.viewport = {x: 0, y: 0, w: innerWidth, h: innerHeight};
        return r;""")


def overlap(a, b):
    return (a["x"] < b["x"] + b["w"] and b["x"] < a["x"] + a["w"]
            and a["y"] < b["y"] + b["h"] and b["y"] < a["y"] + a["h"])


def inside(a, b):
    eps = 0.5
    return (a["x"] >= b["x"] - eps and a["y"] >= b["y"] - eps
            and a["x"] + a["w"] <= b["x"] + b["w"] + eps and a["y"] + a["h"] <= b["y"] + b["h"] + eps)


def centre(box):
    return box["x"] + box["w"] / 2, box["y"] + box["h"] / 2


def touch(driver, kind, points):
    """Fingers on the screen as (id, (x, y)): touchStart and touchMove list every finger down
    after them, touchEnd the fingers lifted (none: all of them)."""
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
        {"x": p[0], "y": p[1], "id": i, "radiusX": 8, "radiusY": 8, "force": 1}
        for i, p in points]})


def audio_state(driver):
    return driver.execute_script(
        "const c = window.Module && Module.SDL2 && Module.SDL2.audioContext;"
        "return c ? c.state : null;")


def phone_session(url, profile, width, height, room=True):
    """room: whether the screen leaves room for the controls beside or below the picture."""
    what = "%d x %d" % (width, height)
    # Sound waits for a gesture here as on a phone, whatever headless Chromium would allow.
    driver = browser(profile, phone=(width, height),
                     flags=("--autoplay-policy=user-gesture-required",))
    try:
        driver.get(url)
        if not wait_for(driver, started, what + ": the first frame is shown"):
            return
        # A dense screen (3 device pixels a CSS pixel) gets the frame whole, its own size.
        cw, ch, pixels = canvas_rgb(driver)
        check((cw, ch) == (640, 480) and any(pixels[-3 * cw:]),
              what + ": the canvas is the frame's 640 x 480, drawn to its last row (%d x %d)"
              % (cw, ch))
        b = boxes(driver)
        controls = [name for name in ("pad-left", "pad-right", "pad-bomb", "pad-pause", "pad-mute",
                                      "pad-full")
                    if name != "pad-full" or driver.execute_script("return document.fullscreenEnabled;")]
        check(all(b[n]["shown"] and inside(b[n], b["viewport"]) for n in controls),
              what + ": the touch controls are shown, on the screen: %s" % controls)
        check(all(min(b[n]["w"], b[n]["h"]) >= 48 for n in controls),
              what + ": every control is at least 48 px: %s"
              % [(n, b[n]["w"], b[n]["h"]) for n in controls])
        pairs = [(m, n) for i, m in enumerate(controls) for n in controls[i + 1:]
                 if overlap(b[m], b[n])]
        check(not pairs, what + ": no control overlaps another: %s" % pairs)
        picture = b["canvas"]
        check(abs(picture["w"] * 3 - picture["h"] * 4) <= 4 and picture["w"] >= width * 0.5,
              what + ": the picture keeps 4:3 (%.0f x %.0f)" % (picture["w"], picture["h"]))
        check(inside(picture, b["viewport"]) and not overlap(picture, b["help"]),
              what + ": the picture is whole on the screen: %s" % b)
        looks = driver.execute_script("""
            return [document.body.dataset.layout].concat(arguments[0].map(
                n => Number(getComputedStyle(document.getElementById(n)).opacity)));""", controls)
        if room:
            check(not [n for n in controls if overlap(b[n], picture)] and min(looks[1:]) == 1,
                  what + ": the controls are beside or below the picture, opaque: %s" % looks)
        else:
            corners = [n for n in ("pad-left", "pad-right", "pad-bomb") if overlap(b[n], picture)
                       and b[n]["y"] > picture["y"] + picture["h"] / 2]
            check(len(corners) == 3 and max(looks[1:]) < 1,
                  what + ": no room beside or below: the controls over the picture's lower "
                  "corners, half-transparent: %s %s" % (corners, looks))
        help_text, help_cut = driver.execute_script("""
            const h = document.getElementById('help');
            return [h.innerText, h.scrollWidth > h.clientWidth || h.scrollHeight > h.clientHeight];""")
        check(not help_cut and inside(b["help"], b["viewport"]) and "steer" in help_text
              and "bomb" in help_text and "tap" in help_text and "Space" not in help_text,
              what + ": the help line is whole and tells the touch controls: %r" % help_text)

        # A tap on the picture starts the sound; touches on it neither scroll nor zoom.
        # Headless Chromium lets sound start without a gesture: it is held here as a phone's
        # browser holds it until a tap. Twice: SDL's own listeners start it once only.
        if wait_for(driver, audio_state, what + ": the game opens its sound"):
            driver.execute_script("""
                window.touchesKept = [];
                window.addEventListener('touchstart', e => touchesKept.push(e.defaultPrevented));
                window.addEventListener('touchmove', e => touchesKept.push(e.defaultPrevented));""")
            x, y = centre(picture)
            for tap in ("a tap", "another tap"):
                driver.execute_script("Module.SDL2.audioContext.suspend();")
                wait_for(driver, lambda d: audio_state(d) == "suspended", what + ": sound held")
                before = audio_state(driver)
                touch(driver, "touchStart", [(0, (x, y))])
                touch(driver, "touchMove", [(0, (x, y - 120))])
                touch(driver, "touchEnd", [])
                check(before == "suspended" and wait_for(
                    driver, lambda d: audio_state(d) == "running", what + ": the sound starts"),
                      what + ": %s on the picture starts the sound (%s before)" % (tap, before))
            # A touch the browser takes back (a call coming in, a system gesture) is cancelled:
            # it cannot be held back, and the page must not try.
            touch(driver, "touchStart", [(0, (x, y))])
            touch(driver, "touchCancel", [])
            errors = console_errors(driver)
            check(not errors, what + ": a cancelled touch: no console error: %s" % errors)
            kept = driver.execute_script(
                "return [touchesKept, scrollX, scrollY, visualViewport.scale,"
                " String(getSelection())];")
            check(kept[0] and all(kept[0]) and kept[1:] == [0, 0, 1, ""],
                  what + ": touches on the picture scroll, zoom and select nothing: %s" % kept)

        if not in_play(driver):
            return
        b = boxes(driver)
        left, right, bomb = centre(b["pad-left"]), centre(b["pad-right"]), centre(b["pad-bomb"])
        # Right first, then "left" held: the jet turns and flies left while it is held.
        touch(driver, "touchStart", [(1, right)])
        touch(driver, "touchEnd", [])
        wait_for(driver, lambda d: state(d)["JetHeading"] == "1", what + ": a tap on right")
        touch(driver, "touchStart", [(2, left)])
        if wait_for(driver, lambda d: state(d)["JetHeading"] == "0",
                    what + ": a held touch on left turns the jet"):
            x1 = int(state(driver)["JetX"])
            time.sleep(0.5)
            step = int(state(driver)["JetX"]) - x1
            check(-300 < step < 0 or step > 300,
                  what + ": a held touch on left flies the jet left (%+d px in half a second)"
                  % step)
        touch(driver, "touchEnd", [])

        # "right" held and "bomb" tapped with the other thumb: both at once.
        wait_for(driver, lambda d: state(d)["BombActive"] == "0", what + ": no bomb is falling")
        touch(driver, "touchStart", [(3, right)])
        touch(driver, "touchStart", [(3, right), (4, bomb)])
        both = wait_for(driver, lambda d: state(d)["JetHeading"] == "1"
                        and state(d)["BombActive"] == "1",
                        what + ": right held and bomb tapped: the jet turns and a bomb drops")
        # The bomb thumb lifted (a touchEnd lists the fingers that leave).
        touch(driver, "touchEnd", [(4, bomb)])
        held = driver.execute_script(
            "return [...document.querySelectorAll('.pad.held')].map(e => e.id);")
        check(both and held == ["pad-right"], what + ": a bomb drops while the jet steers, and "
              "lifting the bomb thumb leaves right held: %s" % held)
        touch(driver, "touchEnd", [])

        # Pause holds the game still, and a second tap lets it go on.
        def jet_moves():
            x1 = state(driver)["JetX"]
            time.sleep(0.3)
            return state(driver)["JetX"] != x1
        for paused in (True, False):
            touch(driver, "touchStart", [(5, centre(b["pad-pause"]))])
            touch(driver, "touchEnd", [])
            time.sleep(0.1)
            check(jet_moves() != paused, what + ": a tap on pause %s the game"
                  % ("holds" if paused else "resumes"))
        if width == 390:
            menu_by_touch(driver, what, b)
        # The page's full screen, granted as the finger lifts.
        if "pad-full" in controls:
            touch(driver, "touchStart", [(6, centre(b["pad-full"]))])
            touch(driver, "touchEnd", [])
            check(wait_for(driver, lambda d: d.execute_script(
                "return document.fullscreenElement && document.fullscreenElement.id;") == "screen",
                what + ": full screen"), what + ": the full-screen control takes the screen")
            driver.execute_script("document.exitFullscreen();")
        errors = console_errors(driver)
        check(not errors, what + ": no console error: %s" % errors)
    finally:
        finish(driver, what)


def stored(driver):
    return driver.execute_script("return localStorage.getItem('vondrelix.settings');") or ""


def menu_view(driver):
    """The menu as the game places it on the 640 x 480 picture (vondrelix_menu): its depth,
    footer and panel, and each row's label, box and bar (None for a row scrolled out)."""
    text = driver.execute_script("return Module.ccall('vondrelix_menu', 'string');")
    view = {"depth": 0, "footer": "", "panel": None, "rows": []}
    for line in text.splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "depth":
            view["depth"] = int(rest)
        elif kind == "footer":
            view["footer"] = rest
        elif kind == "panel":
            view["panel"] = [int(v) for v in rest.split()]
        elif kind == "row":
            boxes_, _, label = rest.partition(" | ")
            parts = boxes_.split()
            row = {"label": label, "selected": "selected" in parts, "at": None, "bar": None}
            if parts[0] != "-":
                row["at"] = [int(v) for v in parts[0:4]]
            if "bar" in parts:
                i = parts.index("bar")
                row["bar"] = [int(v) for v in parts[i + 1:i + 5]]
            view["rows"].append(row)
    return view


def menu_row(view, label):
    return next((r for r in view["rows"] if r["label"] == label), None)


def picture_to_page(b):
    """A point of the 640 x 480 picture in the page's CSS pixels."""
    picture = b["canvas"]
    return lambda x, y: (picture["x"] + x * picture["w"] / 640,
                         picture["y"] + y * picture["h"] / 480)


def tap(driver, at, finger=20):
    touch(driver, "touchStart", [(finger, at)])
    touch(driver, "touchEnd", [])


def slide_menu(driver, b, rows):
    """A finger's slide along the menu's list, up (rows > 0: later rows come into view) or down,
    by that many rows and a third."""
    view = menu_view(driver)
    shown = [r for r in view["rows"] if r["at"]]
    middle = shown[len(shown) // 2]["at"]
    on = picture_to_page(b)
    x, y = middle[0] + 20, middle[1] + middle[3] // 2
    to = y - int(rows * middle[3] * 4 / 3)
    touch(driver, "touchStart", [(21, on(x, y))])
    for step in (1, 2, 3):
        touch(driver, "touchMove", [(21, on(x, y + (to - y) * step / 3))])
    touch(driver, "touchEnd", [])


def bring_into_view(driver, b, label):
    """Slides the list until the row is shown; its view then, or None."""
    for _ in range(20):
        view = menu_view(driver)
        row = menu_row(view, label)
        if row is None:
            return None
        if row["at"]:
            return view
        index = view["rows"].index(row)
        first = next(i for i, r in enumerate(view["rows"]) if r["at"])
        slide_menu(driver, b, 1 if index > first else -1)
        time.sleep(0.05)
    return None


def menu_by_touch(driver, what, b):
    """The mute button and the pause menu by touch: each change lands in local storage."""
    for line in ("muted = on", "muted = off"):
        touch(driver, "touchStart", [(7, centre(b["pad-mute"]))])
        touch(driver, "touchEnd", [])
        check(wait_for(driver, lambda d: line in stored(d), what + ": mute button: " + line),
              what + ": a tap on the mute button stores '%s'" % line)
    touch(driver, "touchStart", [(8, centre(b["pad-pause"]))])
    touch(driver, "touchEnd", [])
    if not wait_for(driver, lambda d: menu_view(d)["depth"] == 1, what + ": the menu opens"):
        return
    # Where the game places the bars on the picture.
    on = picture_to_page(b)
    view = menu_view(driver)
    music, effects = menu_row(view, "Music volume"), menu_row(view, "Effects volume")
    if not check(music["bar"] and effects["bar"], what + ": both bars are shown"):
        return
    bar, row = music["bar"], music["at"]
    tap(driver, on(bar[0] + bar[2] * 0.3, row[1] + row[3] // 2), 9)
    check(wait_for(driver, lambda d: "music_volume = 3" in stored(d),
                   what + ": a tap on the music bar"),
          what + ": a tap three tenths along the music bar stores music_volume = 3")
    # A drag along the effects bar to seven tenths.
    bar, row = effects["bar"], effects["at"]
    y = row[1] + row[3] // 2
    touch(driver, "touchStart", [(10, on(bar[0] + bar[2] * 0.1, y))])
    touch(driver, "touchMove", [(10, on(bar[0] + bar[2] * 0.5, y))])
    touch(driver, "touchMove", [(10, on(bar[0] + bar[2] * 0.7, y))])
    touch(driver, "touchEnd", [])
    check(wait_for(driver, lambda d: "effects_volume = 7" in stored(d),
                   what + ": a drag on the effects bar"),
          what + ": a drag along the effects bar stores effects_volume = 7")
    # Language: a tap goes from the system's to English, at once.
    view = bring_into_view(driver, b, "Language")
    if not check(view is not None, what + ": the Language row comes into view"):
        return
    language = menu_row(view, "Language")["at"]
    tap(driver, on(language[0] + 60, language[1] + language[3] // 2), 12)
    check(wait_for(driver, lambda d: "language = en" in stored(d), what + ": a tap on Language")
          and game_language(driver) == "en",
          what + ": a tap on Language stores language = en and the game speaks it (%s)"
          % game_language(driver))
    # Resume, the first row: play goes on.
    x1 = state(driver)["JetX"]
    time.sleep(0.3)
    check(state(driver)["JetX"] == x1, what + ": the game holds still under the menu")
    view = bring_into_view(driver, b, "Resume")
    if not check(view is not None, what + ": the Resume row comes into view"):
        return
    resume = menu_row(view, "Resume")["at"]
    tap(driver, on(resume[0] + 60, resume[1] + resume[3] // 2), 11)
    check(wait_for(driver, lambda d: state(d)["JetX"] != x1, what + ": Resume"),
          what + ": a tap on Resume lets the game go on")


def mute_pad(driver):
    """The mute button's aria-pressed and the icon it shows ('on': sounding, 'off': struck)."""
    return driver.execute_script("""
        const p = document.getElementById('pad-mute');
        const shown = [...p.querySelectorAll('svg')].filter(
            s => getComputedStyle(s).display !== 'none');
        return [p.getAttribute('aria-pressed'),
                shown.map(s => s.classList.contains('sound-off') ? 'off' : 'on').join()];""")


def shoot_menu_on_phone(url, profile, path):
    """docs/menu-phone.png: the menu's first page on a 390 x 844 phone, at 1.5 pixels a point."""
    driver = browser(profile, phone=(390, 844), density=1.5)
    try:
        driver.get(url)
        if not wait_for(driver, started, "the picture: the first frame") or not in_play(driver):
            return
        tap(driver, centre(boxes(driver)["pad-pause"]), 1)
        wait_for(driver, lambda d: menu_view(d)["depth"] == 1, "the picture: the menu opens")
        time.sleep(0.5)
        with open(path, "wb") as out:
            out.write(driver.get_screenshot_as_png())
        print("wrote " + path)
    finally:
        driver.quit()


def session_menu(page, url, profile, runner):
    """On a 390 x 844 phone: the mute button follows the mute from the stored settings, M, the
    button and the menu; every row of the menu's pages is a target of at least 44 CSS pixels,
    shown by sliding the list, and a tap at a row's very edge still takes it; the footer speaks
    of taps; the browser's Back goes up the menu a level at a time, closes it and leaves the page
    only from play; a menu closed by its own row leaves no entry behind."""
    what = "menu on a phone"
    if os.environ.get("VX_MENU_PHONE_PNG"):
        shoot_menu_on_phone(url, profile + "-picture", os.environ["VX_MENU_PHONE_PNG"])
    driver = browser(profile, phone=(390, 844))
    try:
        driver.get("about:blank")
        driver.get(url)
        driver.execute_script("localStorage.setItem('vondrelix.settings', 'muted = on\\n');")
        driver.refresh()
        if not wait_for(driver, started, what + ": the first frame is shown") or not in_play(
                driver):
            return
        # The mute button: from the settings at the start, then M, the button and the menu.
        check(wait_for(driver, lambda d: mute_pad(d) == ["true", "off"],
                       what + ": muted at the start"),
              what + ": stored muted, the mute button starts pressed, struck out: %s"
              % mute_pad(driver))
        key(driver, "m")
        check(wait_for(driver, lambda d: mute_pad(d) == ["false", "on"], what + ": M unmutes"),
              what + ": M unmutes and the button follows: %s" % mute_pad(driver))
        b = boxes(driver)
        tap(driver, centre(b["pad-mute"]), 1)
        check(wait_for(driver, lambda d: mute_pad(d) == ["true", "off"],
                       what + ": the button mutes"),
              what + ": the button mutes and shows it: %s" % mute_pad(driver))
        tap(driver, centre(b["pad-pause"]), 2)
        if not wait_for(driver, lambda d: menu_view(d)["depth"] == 1, what + ": the menu opens"):
            return
        on = picture_to_page(b)
        view = menu_view(driver)
        mute = menu_row(view, "Mute")["at"]
        tap(driver, on(mute[0] + 60, mute[1] + mute[3] // 2), 3)
        check(wait_for(driver, lambda d: mute_pad(d) == ["false", "on"],
                       what + ": the menu's Mute unmutes"),
              what + ": the menu's Mute line unmutes and the button follows: %s"
              % mute_pad(driver))

        # Every row of both pages, each as it is shown: at least 44 CSS pixels tall, inside the
        # picture; the footer in a finger's words.
        css = b["canvas"]["h"] / 480
        for page_name in ("main", "controls"):
            view = menu_view(driver)
            footer = view["footer"]
            check("Tap" in footer and "\u2190" not in footer and "Esc" not in footer,
                  "%s, %s: the footer speaks of taps: %r" % (what, page_name, footer))
            heights, outside = {}, set()
            for _ in range(20):
                for r in view["rows"]:
                    if r["at"]:
                        heights[r["label"]] = min(heights.get(r["label"], 1e9), r["at"][3] * css)
                        if r["at"][1] < 0 or r["at"][1] + r["at"][3] > 480:
                            outside.add(r["label"])
                if len(heights) == len(view["rows"]) or not any(
                        r["at"] is None for r in view["rows"][-1:]):
                    break
                slide_menu(driver, b, 1)
                time.sleep(0.05)
                view = menu_view(driver)
            labels = [r["label"] for r in view["rows"]]
            missing = [l for l in labels if l not in heights]
            small = {l: round(h, 1) for l, h in heights.items() if h < 44}
            check(not outside, "%s, %s: every row inside the picture: %s"
                  % (what, page_name, sorted(outside)))
            check(not missing and not small,
                  "%s, %s: every row shown, each at least 44 CSS px tall (%d rows, least %.1f px);"
                  " never shown %s, smaller %s" % (what, page_name, len(labels),
                                                   min(heights.values() or [0]), missing, small))
            if page_name == "main":
                # A tap 2 CSS pixels inside a row's lower edge takes that row: Controls opens.
                view = bring_into_view(driver, b, "Controls\u2026")
                row = menu_row(view, "Controls\u2026")["at"] if view else None
                if not check(row is not None, what + ": Controls\u2026 comes into view"):
                    return
                x, y = on(row[0] + 60, row[1] + row[3])
                tap(driver, (x, y - 2), 4)
                check(wait_for(driver, lambda d: menu_view(d)["depth"] == 2,
                               what + ": a tap at a row's edge"),
                      what + ": a tap 2 CSS px inside the lower edge of Controls\u2026 opens it")

        # The browser's Back: up to the first page, then closed; the game goes on, the page stays.
        driver.execute_script("window.vondrelixStays = 1;")
        x1 = state(driver)["JetX"]
        driver.execute_script("history.back();")
        up = wait_for(driver, lambda d: menu_view(d)["depth"] == 1, what + ": Back goes up")
        check(up and menu_row(menu_view(driver), "Resume") is not None,
              what + ": Back from Controls\u2026 leads to the menu's first page")
        time.sleep(0.3)
        check(state(driver)["JetX"] == x1, what + ": the game still holds under the menu")
        driver.execute_script("history.back();")
        closed = wait_for(driver, lambda d: menu_view(d)["depth"] == 0, what + ": Back closes")
        check(closed and wait_for(driver, lambda d: state(d)["JetX"] != x1,
                                  what + ": the game goes on"),
              what + ": a second Back closes the menu and the game goes on")
        check(driver.execute_script("return window.vondrelixStays === 1 && !!Module.calledRun "
                                    "&& location.href;") == url,
              what + ": the page is still there, at its address")
        # Closed by its own Resume: the entry it pushed is taken back, with no Back to the game.
        tap(driver, centre(b["pad-pause"]), 5)
        wait_for(driver, lambda d: d.execute_script("return history.state;") is not None,
                 what + ": the menu's entry")
        resume = menu_row(menu_view(driver), "Resume")["at"]
        tap(driver, on(resume[0] + 60, resume[1] + resume[3] // 2), 6)
        check(wait_for(driver, lambda d: menu_view(d)["depth"] == 0 and d.execute_script(
            "return history.state;") is None, what + ": Resume takes the entry back"),
              what + ": closed by Resume, the menu's history entry is taken back")
        time.sleep(0.3)
        check(menu_view(driver)["depth"] == 0 and driver.execute_script(
            "return window.vondrelixStays;") == 1,
              what + ": and the game stays in play on the page")
        # In play Back is the browser's own: it leaves the page.
        driver.execute_script("history.back();")
        check(wait_for(driver, lambda d: d.current_url == "about:blank",
                       what + ": Back in play leaves the page"),
              what + ": in play the browser's Back leaves the page")
        errors = console_errors(driver)
        check(not errors, what + ": no console error: %s" % errors)
    finally:
        finish(driver, what)


def desktop_session(url, profile):
    driver = browser(profile)
    try:
        driver.get(url)
        if not wait_for(driver, started, "desktop: the first frame is shown"):
            return
        b = boxes(driver)
        shown = [n for n in b if n.startswith("pad-") and b[n]["shown"]]
        check(not shown, "desktop without touch: no touch controls shown: %s" % shown)
        text = driver.find_element("id", "help").text
        check("Space" in text and "Esc" in text, "desktop: the help line tells the keys: %r"
              % text)
        check(inside(b["canvas"], b["viewport"]) and abs(b["canvas"]["w"] * 3 - b["canvas"]["h"] * 4) <= 4,
              "desktop: the picture is whole and keeps 4:3")
    finally:
        finish(driver, "desktop")


def game_language(driver):
    return driver.execute_script("return Module.ccall('vondrelix_language', 'string');")


def language_session(url, profile, languages, says, stored_settings=None):
    """The page in the browser's language, or the stored settings' language = over it: its help
    line, its controls' labels, its lang and the game's own texts."""
    driver = browser(profile)
    what = "%s%s" % (languages, " with %r stored" % stored_settings if stored_settings else "")
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            Object.defineProperty(navigator, 'languages', {get: function () { return %s; }});"""
                                % json.dumps(languages)})
        driver.get(url)
        if stored_settings is not None:
            if not wait_for(driver, started, "%s: the first frame is shown" % what):
                return
            driver.execute_script("localStorage.setItem('vondrelix.settings', arguments[0]);",
                                  stored_settings)
            driver.refresh()
        if not wait_for(driver, started, "%s: the first frame is shown" % what):
            return
        time.sleep(1.2)  # past the game's refreshes of the help line
        text = driver.find_element("id", "help").text
        lang, label = driver.execute_script(
            "return [document.documentElement.lang,"
            " document.getElementById('pad-left').getAttribute('aria-label')];")
        game = game_language(driver)
        check(lang == says["lang"] and label == says["label"] and says["help"] in text
              and game == says["lang"],
              "%s: the page speaks %s: lang %r, label %r, help %r, the game's texts %r"
              % (what, says["lang"], lang, label, text, game))
        if "menu" in says and in_play(driver):
            # English chosen in the game's menu: the page's own words follow at once.
            key(driver, "p")
            if wait_for(driver, lambda d: menu_view(d)["depth"] == 1, what + ": the menu opens"):
                rows = menu_view(driver)["rows"]
                at = next((i for i, r in enumerate(rows) if r["label"] == says["menu"]), None)
                if check(at is not None, "%s: the menu has %r" % (what, says["menu"])):
                    # To the focused canvas, with no click: a click would choose a row.
                    def press(name):
                        ActionChains(driver).key_down(name).key_up(name).perform()
                        time.sleep(0.1)
                    for _ in range(at - next(i for i, r in enumerate(rows) if r["selected"])):
                        press(Keys.ARROW_DOWN)
                    check(menu_row(menu_view(driver), says["menu"])["selected"],
                          what + ": the keys reach %r" % says["menu"])
                    press(Keys.ARROW_RIGHT)
                    check(wait_for(driver, lambda d: d.execute_script(
                        "return [document.documentElement.lang, document.getElementById("
                        "'pad-left').getAttribute('aria-label')];") == ["en", "Steer left"],
                        what + ": the page's words follow the menu's English"),
                        what + ": the menu's Language puts the page's own words in English")
        errors = console_errors(driver)
        check(not errors, "%s: no console error: %s" % (languages, errors))
    finally:
        driver.quit()


def session_touch(page, url, profile, runner):
    phone_session(url, os.path.join(profile, "portrait"), 390, 844)
    phone_session(url, os.path.join(profile, "landscape"), 844, 390)
    # A small phone upright.
    phone_session(url, os.path.join(profile, "small"), 320, 568)
    # A 4:3 tablet on its side: the picture fills the screen.
    phone_session(url, os.path.join(profile, "tablet"), 1024, 768, room=False)
    desktop_session(url, os.path.join(profile, "desktop"))
    # The page's own words in the browser's language; a language it lacks, or English before
    # one it has, leaves English.
    for languages, says in (
            (["cs-CZ", "cs"], {"lang": "cs", "label": "Doleva", "help": "Mezerník bomba",
                               "menu": "Jazyk"}),
            (["fr-FR", "de-AT"], {"lang": "de", "label": "Nach links", "help": "Leertaste Bombe"}),
            (["en-GB", "cs"], {"lang": "en", "label": "Steer left", "help": "Space bomb"})):
        language_session(url, os.path.join(profile, languages[0]), languages, says)
    # The stored settings' language (the game's menu, or the file) over the browser's.
    for languages, stored_settings, says in (
            (["de-DE", "de"], "music_volume = 3\nlanguage = cs\n",
             {"lang": "cs", "label": "Doleva", "help": "Mezerník bomba"}),
            (["cs-CZ", "cs"], "language = en\n",
             {"lang": "en", "label": "Steer left", "help": "Space bomb"}),
            (["cs-CZ", "cs"], "language = klingon\n",
             {"lang": "cs", "label": "Doleva", "help": "Mezerník bomba"})):
        language_session(url, os.path.join(profile, "stored-" + stored_settings[-3:-1]),
                         languages, says, stored_settings)


def session_restart(page, url, profile, runner):
    escape_first_session(url, profile + "-escape-first")
    driver = browser(profile)
    try:
        # Settings of an earlier visit, in the page's local storage: left also on A, the display
        # switched by F9, the music and hit sounds at three tenths.
        driver.get(url)
        driver.execute_script("localStorage.setItem('vondrelix.settings', 'left = Left, A\\n"
                              "switch_display = F9\\nmusic_volume = 3\\neffects_volume = 3\\n');")
        driver.refresh()
        if not wait_for(driver, started, "the first frame is shown") or not in_play(driver):
            return
        key(driver, Keys.ARROW_RIGHT)
        wait_for(driver, lambda d: state(d)["JetHeading"] == "1", "Right turns the jet")
        key(driver, "a")
        if wait_for(driver, lambda d: state(d)["JetHeading"] == "0",
                    "the stored binding: A steers left"):
            check(True, "the stored binding: A steers left")
        switches_follow(driver, lambda: key(driver, Keys.F9), "the stored binding F9")
        help_line = lambda d: d.find_element("id", "help").text
        if wait_for(driver, lambda d: "F9 full screen" in help_line(d),
                    "the help line names the stored binding F9"):
            check("Alt+Enter" not in help_line(driver),
                  "the help line follows the bindings: %r" % help_line(driver))
        key(driver, "-")
        if wait_for(driver, lambda d: "music_volume = 2" in (d.execute_script(
                "return localStorage.getItem('vondrelix.settings');") or ""),
                    "the stored volume, a tenth quieter, is kept"):
            check(True, "the stored volume (3), a tenth quieter, is kept in local storage")
        key(driver, Keys.ARROW_RIGHT)
        shown_before = frames(driver)
        for how in ("a key", "a click"):
            if not escape_ends_the_game(driver):
                return
            if how == "a key":
                ActionChains(driver).key_down(Keys.ENTER).key_up(Keys.ENTER).perform()
            else:
                driver.find_element("id", "message-button").click()
            fresh = wait_for(driver, lambda d: started(d) and message(d) is None
                             and state(d)["IntroActive"] == "1", "Play again by %s: the intro" % how)
            if fresh:
                s, n = state(driver), frames(driver)
                check(s["Level"] == "1" and s["JetX"] == "400" and n < shown_before,
                      "Play again by %s: a fresh game (level %s, jet at %s, %d frames shown)"
                      % (how, s["Level"], s["JetX"], n))
            if how == "a key" and in_play(driver):
                key(driver, Keys.ARROW_RIGHT)
                wait_for(driver, lambda d: state(d)["JetHeading"] == "1",
                         "after playing again the game plays: Right turns the jet")
                shown_before = frames(driver)

        # Now in the intro of the third game: hide the tab, show it again.
        probe = ("return [document.visibilityState, Module.ccall('vondrelix_frames', 'number'),"
                 " Number(/PhaseTimer=(-?\\d+)/.exec(Module.ccall('vondrelix_state', 'string'))[1])];")
        wait_for(driver, lambda d: audio_state(d) == "running", "the sound runs before hiding")
        driver.minimize_window()
        if not wait_for(driver, lambda d: d.execute_script(probe)[0] == "hidden", "the tab hides"):
            return
        _, f1, t1 = driver.execute_script(probe)
        sound_hidden = audio_state(driver)
        time.sleep(1)
        _, f2, t2 = driver.execute_script(probe)
        check(f1 == f2 and t1 == t2 and sound_hidden == "suspended",
              "hidden: the frames (%d, then %d) and the sound (%s) stop" % (f1, f2, sound_hidden))
        driver.set_window_rect(0, 0, 1280, 1024)
        if wait_for(driver, lambda d: d.execute_script(probe)[0] == "visible"
                    and d.execute_script(probe)[1] > f2 + 5, "shown again: the frames go on"):
            _, f3, t3 = driver.execute_script(probe)
            check(t2 - t3 == f3 - f2 and audio_state(driver) == "running",
                  "shown again: the game goes on from the frame it stopped at (%d frames, the "
                  "intro's timer %d to %d) and so does the sound" % (f3 - f2, t2, t3))
        # Hidden and shown again before the browser has held the sound (three times in one go):
        # the sound goes on by itself, no key needed.
        if wait_for(driver, lambda d: audio_state(d) == "running", "the sound runs again"):
            driver.execute_script(HIDE_AND_SHOW_AT_ONCE)
            shown = frames(driver)
            check(wait_for(driver, lambda d: frames(d) > shown + 5
                           and audio_state(d) == "running", "hidden and shown at once: sound"),
                  "hidden and shown at once: the frames and the sound go on (%s)"
                  % audio_state(driver))
        # A game that starts in a hidden tab (Play again, and at once another tab): no frames
        # and no sound until it shows, then both go on.
        if escape_ends_the_game(driver):
            driver.minimize_window()
            wait_for(driver, lambda d: d.execute_script(probe)[0] == "hidden", "the tab hides")
            driver.execute_script("document.getElementById('message-button').click();")
            if wait_for(driver, lambda d: d.execute_script(
                    "return !!Module.calledRun && !!Module.SDL2 && !!Module.SDL2.audioContext;"),
                        "the game starts in a hidden tab"):
                _, f1, _ = driver.execute_script(probe)
                time.sleep(0.5)
                _, f2, _ = driver.execute_script(probe)
                sound = audio_state(driver)
                check(f1 == f2 and sound == "suspended",
                      "started hidden: no frames (%d, then %d) and no sound (%s)"
                      % (f1, f2, sound))
                driver.set_window_rect(0, 0, 1280, 1024)
                check(wait_for(driver, lambda d: d.execute_script(probe)[1] > f2 + 5,
                               "shown: the game's frames begin")
                      and wait_for(driver, lambda d: audio_state(d) == "running",
                                   "shown: the sound begins"),
                      "started hidden, then shown: the frames and the sound begin")
        errors = console_errors(driver)
        check(not errors, "no console error: %s" % errors)

        # Stored text that is not settings at all (over 64 KiB, or binary: a NUL byte): the first
        # change keeps it aside whole under a name of its own, as the desktop keeps
        # settings.ini.old, for the next visit too.
        for what, unreadable in (
                ("over 64 KiB", "# a note of the player's\n" + "x" * 70000 + "\n"),
                ("a NUL byte", "# a note of the player's\n\0 and what follows the NUL\n")):
            driver.execute_script("localStorage.removeItem('vondrelix.settings.old');"
                                  "localStorage.setItem('vondrelix.settings', arguments[0]);",
                                  unreadable)
            driver.refresh()
            if wait_for(driver, started, what + ": the page with unreadable settings starts"):
                key(driver, "m")
                stored = lambda d: d.execute_script(
                    "return [localStorage.getItem('vondrelix.settings'),"
                    " localStorage.getItem('vondrelix.settings.old')];")
                if wait_for(driver, lambda d: "muted = on" in (stored(d)[0] or ""),
                            what + ": M over unreadable settings writes new ones"):
                    kept = stored(driver)[1]
                    check(kept == unreadable, "%s: the unreadable settings are kept aside whole in "
                          "the page's storage (%d of %d characters)"
                          % (what, len(kept or ""), len(unreadable)))
    finally:
        finish(driver, "restart")


# The page told it is hidden, then shown, three times over within one task: faster than any
# suspend of the sound can take.
HIDE_AND_SHOW_AT_ONCE = """
    for (let i = 0; i < 3; i++) {
      for (const state of ['hidden', 'visible']) {
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => state});
        Object.defineProperty(document, 'hidden', {configurable: true,
                                                   get: () => state === 'hidden'});
        document.dispatchEvent(new Event('visibilitychange'));
      }
    }
    delete document.visibilityState;
    delete document.hidden;"""


def escape_first_session(url, profile):
    """Escape as the very first key, the sound still waiting for one (as in a browser that
    starts sound only after a gesture): the game ends with no console error."""
    driver = browser(profile)
    try:
        driver.get(url)
        if not wait_for(driver, lambda d: started(d) and audio_state(d),
                        "Escape first: the game starts and opens its sound"):
            return
        # Headless Chromium starts sound without a gesture: held here as a desktop browser
        # holds it until the first key or click.
        driver.execute_script("Module.SDL2.audioContext.suspend();")
        if not wait_for(driver, lambda d: audio_state(d) == "suspended",
                        "Escape first: the sound waits for a key"):
            return
        escape_ends_the_game(driver)
        errors = console_errors(driver)
        check(not errors, "Escape as the first key: no console error: %s" % errors)
    finally:
        finish(driver, "Escape first")


KEPT = """
    const done = arguments[arguments.length - 1];
    (async () => {
      const names = await caches.keys();
      const kept = {};
      for (const n of names) kept[n] = (await (await caches.open(n)).keys()).length;
      done([navigator.serviceWorker.controller !== null, kept]);
    })().catch(e => done([false, String(e)]));"""



def kept_whole(driver, build, count):
    controlled, kept = driver.execute_async_script(KEPT)
    return controlled and kept == {"vondrelix-" + build: count}


def new_build(bin_dir, source, out):
    """Another build of the page into out: the same game, its page one comment longer."""
    work = tempfile.mkdtemp()
    try:
        for name in ("index.js", "index.wasm", "index.data"):
            shutil.copy(os.path.join(bin_dir, name), work)
        html = open(os.path.join(bin_dir, "index.html")).read()
        open(os.path.join(work, "index.html"), "w").write(html + "<!-- another build -->\n")
        subprocess.run(["cmake", "-DBIN=" + work, "-DOUT=" + out,
                        "-DWEB=" + os.path.join(source, "platform", "web"),
                        "-DICONS=" + os.path.join(source, "assets", "icon", "png"),
                        "-P", os.path.join(source, "cmake", "web-page.cmake")],
                       check=True, stdout=subprocess.DEVNULL)
    finally:
        shutil.rmtree(work)


def build_of(driver):
    return driver.execute_script("return window.BUILD;")


def session_offline(page, url, profile, runner):
    served = copy_page(page)
    server, url = serve(served)
    driver = browser(os.path.join(profile, "offline"))
    try:
        driver.get(url)
        if not wait_for(driver, started, "the first frame is shown"):
            return
        old = build_of(driver)
        count = len(os.listdir(served)) - 1  # all but sw.js
        if not wait_for(driver, lambda d: kept_whole(d, old, count),
                        "the service worker keeps the page's %d files" % count):
            print("  kept:", driver.execute_async_script(KEPT))
            return
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        driver.refresh()
        offline = driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch('not-a-file-of-the-page.txt').then(() => done(false), () => done(true));""")
        check(offline, "the network is off")
        if wait_for(driver, started, "offline: the game starts") and in_play(driver):
            check(message(driver) is None and build_of(driver) == old,
                  "offline: a reload starts the game and reaches play")
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

        # A new build on the server: the next visits take it whole, the old one's cache goes.
        new_build(os.path.dirname(runner), os.path.abspath(sys.argv[3]), served)
        new = open(os.path.join(served, "sw.js")).read().split("const BUILD = '")[1][:16]
        check(new != old, "the new build has a name of its own (%s, was %s)" % (new, old))
        visits = 0
        deadline = time.time() + DEADLINE
        while time.time() < deadline:
            visits += 1
            driver.refresh()
            # The page takes a new build that comes during its intro at once.
            wait_for(driver, lambda d: started(d) and (build_of(d) == new
                                                       or state(d)["IntroActive"] == "0"),
                     "the game starts during the update")
            if build_of(driver) == new and wait_for(
                    driver, lambda d: kept_whole(d, new, count), "the new build is kept"):
                break
        print("figure: the new build played at visit %d after it was put on the server" % visits)
        check(visits == 1 and build_of(driver) == new and kept_whole(driver, new, count),
              "a new build replaces the kept one, whole, at the next visit (%d), and the old "
              "cache is gone" % visits)
        gone = driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch('index.wasm?v=' + arguments[0]).then(r => done(r.status), e => done(String(e)));""",
                                           old)
        check(gone == 410, "a page of the old build gets no file of the new one (%s)" % gone)
        check(message(driver) is None and started(driver), "the new build plays")
    finally:
        # The test's own probe of the network, and its page of the old build asking for a file.
        finish(driver, "offline", (r"not-a-file-of-the-page\.txt - Failed to load resource",
                                   r"index\.wasm\?v=\w+ - Failed to load resource: .* 410"))
        server.shutdown()
        shutil.rmtree(served)


def session_failures(page, url, profile, runner):
    def spoil_wasm(folder):
        path = os.path.join(folder, "index.wasm")
        data = open(path, "rb").read()
        open(path, "wb").write(data[:len(data) // 2] + b"\x55" * 64)

    cases = (
        # (what, change to the page's files, script before the page, title, what to try)
        ("no WebAssembly", None, "delete window.WebAssembly;", "cannot run the game",
         "WebAssembly"),
        ("a broken index.wasm", spoil_wasm, None, "index.wasm) is damaged", "Reload"),
        ("a missing index.data", lambda f: os.remove(os.path.join(f, "index.data")), None,
         "index.data could not be downloaded", "404"),
        ("a cut index.data", lambda f: os.truncate(os.path.join(f, "index.data"), 1000), None,
         "index.data is incomplete", "1000 bytes"),
        ("a missing index.js", lambda f: os.remove(os.path.join(f, "index.js")), None,
         "index.js could not be downloaded", "copy all of its files"),
    )
    for i, (what, spoil, script, title, hint) in enumerate(cases):
        # The server's answer for the file taken away is the console's one error.
        gone = re.search(r"missing (\S+)", what)
        allowed = (re.escape(gone.group(1)) + r"\S* - Failed to load resource: .* 404",) if gone else ()
        folder = copy_page(page)
        if spoil:
            spoil(folder)
        server, case_url = serve(folder)
        driver = browser(os.path.join(profile, "failure-%d" % i))
        try:
            if script:
                driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
            driver.get(case_url)
            if wait_for(driver, lambda d: message(d) is not None, what + ": a message"):
                shown_title, text = message(driver)
                check(title in shown_title and hint in text and "Reload" in text,
                      "%s: the page says so and what to try: %r" % (what, text))
        finally:
            finish(driver, what, allowed)
            server.shutdown()
            shutil.rmtree(folder)


def session_install(page, url, profile, runner):
    driver = browser(profile)
    try:
        driver.get(url)
        if not wait_for(driver, started, "the first frame is shown"):
            return
        wait_for(driver, lambda d: d.execute_async_script(KEPT)[0],
                 "the service worker takes the page")
        manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
        parsed = json.loads(manifest.get("data") or "{}")
        check(manifest.get("url", "").endswith("/manifest.webmanifest")
              and not manifest.get("errors") and parsed.get("display") == "fullscreen"
              and parsed.get("theme_color") == "#000000",
              "Chromium reads the manifest without errors: %s" % manifest.get("errors"))
        errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        check(errors.get("installabilityErrors") == [],
              "Chromium finds the page installable: %s" % errors)
        icons = [i["src"] for i in parsed.get("icons", [])]
        check(icons and all(os.path.isfile(os.path.join(page, i)) for i in icons),
              "the manifest's icons are the page's: %s" % icons)

        # Everything the page loaded, by name, and the page's size with all of it.
        loaded = driver.execute_script("""
            return performance.getEntriesByType('navigation').concat(
                performance.getEntriesByType('resource')).map(e => e.name);""")
        names = sorted({re.sub(r"^[^/]*//[^/]*/|[?#].*$", "", n) or "index.html" for n in loaded
                        if n.startswith("http")})
        missing = [n for n in names if not os.path.isfile(os.path.join(page, n))]
        check(not missing, "the page loads only its own files: %s" % names)
        files = sorted(os.listdir(page))
        total = sum(os.path.getsize(os.path.join(page, n)) for n in files)
        print("figure: the page is %d bytes (%.2f MB) in %d files: %s" % (
            total, total / 1e6, len(files), ", ".join(
                "%s %d" % (n, os.path.getsize(os.path.join(page, n))) for n in files)))
        # 3.2 MB with the menu, the replays (libpng) and the catalogues of this round.
        check(total <= 3_500_000, "the page with everything is at most 3.5 MB (%d bytes)" % total)
    finally:
        finish(driver, "install")


HOST_PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>Portal</title>
<link rel="icon" href="data:,"></head>
<body><h1>A games portal</h1><iframe id="game" src="%s" width="800" height="640"></iframe>
<script>
  window.answers = [];
  window.addEventListener('message', function (e) { window.answers.push(e.data); });
  function tell(message) { document.getElementById('game').contentWindow.postMessage(message, '*'); }
</script></body></html>
"""


def shown(driver, selector):
    """Whether any element the selector names is on the screen (laid out and visible)."""
    return driver.execute_script("""
        return Array.prototype.some.call(document.querySelectorAll(arguments[0]), function (e) {
          const r = e.getBoundingClientRect(), s = getComputedStyle(e);
          return r.width > 0 && r.height > 0 && s.visibility !== 'hidden';
        });""", selector)


def hints(driver, how):
    """In the frame: the tab hint where the Alt+Enter one was, and no full-screen button."""
    check(not shown(driver, "#pad-full"), how + ": no full-screen button")
    check(shown(driver, "a.tab-hint"), how + ": the help tells to open the game in its own tab")
    check(not shown(driver, ".full-hint"), how + ": no full-screen key or button in the help")
    # Past the game's refreshes of the line (every half second), which must keep it so.
    time.sleep(1.2)
    text = driver.find_element("id", "help").text
    check("Open in its own tab for full screen" in text and "Alt+Enter" not in text,
          how + ": the help line says %r" % text)


def session_embedded(page, url, profile, runner):
    zips = [n for n in os.listdir(os.path.dirname(page)) if re.fullmatch(r"vondrelix-.*-web\.zip", n)]
    check(len(zips) == 1, "one zip to upload beside the page: %s" % zips)
    if len(zips) != 1:
        return
    import zipfile
    with zipfile.ZipFile(os.path.join(os.path.dirname(page), zips[0])) as z:
        names = z.namelist()
        check("index.html" in names and all("/" not in n for n in names),
              "the zip holds index.html and every file at its root: %s" % names)
        check(sorted(names) == sorted(os.listdir(page)), "the zip holds the whole page")
        html = z.read("index.html").decode()
        unpacked = tempfile.mkdtemp()
        z.extractall(unpacked)
    addresses = re.findall(r'(?:src|href)="([^"]*)"', html)
    absolute = [a for a in addresses if a.startswith("/") or re.match(r"[a-z]+://", a)]
    check(addresses and not absolute, "index.html names its files by relative addresses only: %s"
          % absolute)
    game, game_url = serve(unpacked)
    host_dir = tempfile.mkdtemp()
    with open(os.path.join(host_dir, "index.html"), "w") as f:
        f.write(HOST_PAGE % game_url)
    host, host_url = serve(host_dir)
    # Another site: the host's page by name, the game by address.
    host_url = host_url.replace("127.0.0.1", "localhost")
    try:
        for phone in (None, (844, 390)):
            how = "in another site's frame on " + ("a touch screen" if phone else "a desktop")
            driver = browser(os.path.join(profile, "touch" if phone else "desktop"), phone=phone)
            try:
                driver.get(host_url)
                driver.switch_to.frame(driver.find_element("id", "game"))
                if not wait_for(driver, started, how + ": the game starts"):
                    continue
                if phone:
                    # The page takes a touch screen at its first touch, wherever it lands.
                    driver.execute_script("window.dispatchEvent(new Event('touchstart'));")
                    wait_for(driver, lambda d: d.execute_script(
                        "return document.body.classList.contains('touch');"),
                        how + ": the touch controls are shown")
                hints(driver, how)
                if phone:
                    continue
                in_play(driver)
                # Messages of other shapes, and no answer to them: nothing held.
                driver.switch_to.default_content()
                driver.execute_script("""
                    tell('pause'); tell(null); tell({type: 'vondrelix'});
                    tell({type: 'other', action: 'pause'}); tell({type: 'vondrelix', action: 'stop'});""")
                driver.switch_to.frame(driver.find_element("id", "game"))
                before = frames(driver)
                wait_for(driver, lambda d: frames(d) >= before + 10,
                         "malformed messages leave the game playing")
                for action, answer in (("pause", "paused"), ("resume", "playing")):
                    driver.switch_to.default_content()
                    driver.execute_script("tell({type: 'vondrelix', action: arguments[0]});", action)
                    answered = wait_for(driver, lambda d: d.execute_script(
                        "return window.answers.length > 0 && window.answers[window.answers.length - 1].state;")
                        == answer, "%s: the host's %s is answered %r" % (how, action, answer))
                    count = driver.execute_script("return window.answers.length;")
                    check(count == (1 if action == "pause" else 2),
                          "one answer a message, none to the malformed ones (%d)" % count)
                    driver.switch_to.frame(driver.find_element("id", "game"))
                    if not answered:
                        break
                    held = frames(driver)
                    if action == "pause":
                        # Animation frames go on in the browser; none of them is a game's frame.
                        driver.execute_script("return new Promise(function (done) {"
                                              " var n = 30; (function next() {"
                                              " if (--n) requestAnimationFrame(next); else done(); })(); });")
                        check(frames(driver) == held,
                              "paused by the host: no frame passes in 30 of the browser's (%d, %d)"
                              % (held, frames(driver)))
                    else:
                        wait_for(driver, lambda d: frames(d) >= held + 10,
                                 "resumed by the host, the frames go on")
                errors = console_errors(driver)
                check(not errors, how + ": no console error: %s" % errors)
            finally:
                driver.quit()
        # The same files alone in a tab keep their full screen.
        driver = browser(os.path.join(profile, "alone"))
        try:
            driver.get(game_url)
            if wait_for(driver, started, "alone: the game starts"):
                check(shown(driver, ".full-hint") and not shown(driver, "a.tab-hint"),
                      "alone in its tab: the Alt+Enter hint, no tab hint")
        finally:
            driver.quit()
    finally:
        game.shutdown()
        host.shutdown()
        shutil.rmtree(unpacked, ignore_errors=True)
        shutil.rmtree(host_dir, ignore_errors=True)


# A picture of known lines: black, with white rows one pixel high every seventh row from 100 (so
# that at 1.3 x each falls at another place between screen pixels).
LINE_ROWS = range(100, 380, 7)
PUT_LINES = """
    const c = document.getElementById('canvas');
    const image = new ImageData(c.width, c.height);
    for (let i = 3; i < image.data.length; i += 4) image.data[i] = 255;
    for (const y of arguments[0])
      image.data.fill(255, 4 * y * c.width, 4 * (y + 1) * c.width);
    // Every frame the game puts on its canvas becomes this picture, on its way to the screen.
    const put = CanvasRenderingContext2D.prototype.putImageData;
    window.linesPut = 0;
    CanvasRenderingContext2D.prototype.putImageData = function (data, x, y) {
      if (this.canvas === c) window.linesPut++;
      put.call(this, this.canvas === c ? image : data, x, y);
    };
    const b = c.getBoundingClientRect();
    return [b.left, b.top, b.width, b.height, devicePixelRatio];"""


def line_thickness(driver):
    """The picture of LINE_ROWS as the game's frame, as the page shows it: each line's
    thickness in the screen's pixels (its light summed down a column, in whole white pixels),
    whether every pixel there is black or white, and the scale."""
    left, top, width, height, density = driver.execute_script(PUT_LINES, list(LINE_ROWS))
    # The intro's picture stands still; play's changes every frame.
    wait_for(driver, lambda d: d.execute_script("return window.linesPut;") >= 2,
             "the game puts frames on its canvas")
    shot = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})
    w, h, rgb = png_rgb(base64.b64decode(shot["data"]))
    scale = width * density / 640
    x = int((left + width / 3) * density)
    sums, pure = [], True
    for row in LINE_ROWS:
        first = int((top * density) + (row - 2) * scale)
        last = int((top * density) + (row + 3) * scale)
        values = [rgb[3 * (y * w + x)] for y in range(first, last)]
        pure = pure and all(v in (0, 255) for v in values)
        sums.append(sum(values) / 255)
    return sums, pure, scale


def scaled_session(url, profile, width, height, density):
    what = "%d x %d CSS pixels at %g device pixels each" % (width, height, density)
    driver = browser(profile)
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": density, "mobile": False})
        driver.get(url)
        if not wait_for(driver, started, what + ": the first frame is shown"):
            return
        sums, pure, scale = line_thickness(driver)
        shown = "%.2f x: lines %s px" % (scale, ", ".join("%.2f" % t for t in sums))
        if abs(scale - round(scale)) < 1e-3:
            check(pure and all(t == round(scale) for t in sums),
                  what + ": at a whole multiple every line is %d px, black and white alone: %s"
                  % (round(scale), shown))
        else:
            # Sharp bilinear spreads a line's light over two rows by where it falls: at 1.3 x
            # the desktop's scaler gives these lines 1.04 to 1.46 rows of light. Nearest
            # neighbour gives some lines one row and others two (1.54 x the scale).
            check(max(sums) - min(sums) <= 0.45 * scale
                  and all(0.7 * scale <= t <= 1.25 * scale for t in sums),
                  what + ": between multiples every line has about the scale's light: %s" % shown)
    finally:
        finish(driver, what)


# The view's pixels that are not the canvas's magnified by the view's whole multiple, read in
# one task, between two of the game's frames.
VIEW_MISMATCHES = """
    const c = document.getElementById('canvas'), v = document.getElementById('view');
    if (getComputedStyle(v).display === 'none') return -1;
    const times = v.width / c.width;
    const a = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const b = v.getContext('2d').getImageData(0, 0, v.width, v.height).data;
    let wrong = 0;
    for (let y = 0; y < v.height; ++y)
      for (let x = 0; x < v.width; ++x) {
        const i = 4 * (y * v.width + x);
        const j = 4 * (Math.floor(y / times) * c.width + Math.floor(x / times));
        if (a[j] !== b[i] || a[j + 1] !== b[i + 1] || a[j + 2] !== b[i + 2]) ++wrong;
      }
    return wrong;"""


def view_session(url, profile):
    """In play between whole multiples, where the page copies only the frame's changed parts
    into its view: the view is the canvas magnified, frame after frame."""
    driver = browser(profile)
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 832, "height": 900, "deviceScaleFactor": 1, "mobile": False})
        driver.get(url)
        if not in_play(driver):
            return
        counts = []
        for _ in range(3):
            shown = frames(driver)
            wait_for(driver, lambda d: frames(d) >= shown + 30, "the game plays on")
            key(driver, Keys.SPACE)
            counts.append(driver.execute_script(VIEW_MISMATCHES))
        check(counts == [0, 0, 0], "in play at 1.3 x the view shows the canvas's frame magnified, "
              "frame after frame (pixels that differ: %s)" % counts)
    finally:
        finish(driver, "the view in play")


def session_scaling(page, url, profile, runner):
    # The picture 640 CSS pixels wide on a screen of 1.3 device pixels to one (a desktop at
    # 130 %), 832 CSS pixels wide on a plain one (a window of that size), and at 1 x and 2 x.
    for i, (width, height, density) in enumerate(((640, 700, 1.3), (832, 900, 1), (640, 700, 1),
                                                  (640, 700, 2))):
        scaled_session(url, os.path.join(profile, str(i)), width, height, density)
    view_session(url, os.path.join(profile, "view"))


def replay_link(url, text):
    """The page's address with the replay deflated (raw) in URL-safe base64 after #replay=."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(text.encode()) + packer.flush()
    return url + "#replay=" + base64.urlsafe_b64encode(packed).decode().rstrip("=")


def animation_frames(driver, count):
    """Waits for the browser to offer count more animation frames."""
    driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        let left = arguments[0];
        (function next() { if (--left < 0) done(); else requestAnimationFrame(next); })();""",
                                count)


def session_replay(page, url, profile, runner):
    text = ("vondrelix-replay 1\ngame %s\nseed 5\ndepth 16\nframes 260\n230 left\n240 space\n"
            "250 right\nend\n")
    work = tempfile.mkdtemp()
    try:
        version = subprocess.run(["node", runner, "--version"], capture_output=True, text=True,
                                 check=True).stdout.split()[-1]
        text = text % version
        with open(os.path.join(work, "run.vxreplay"), "w") as f:
            f.write(text)
        out = subprocess.run(["node", runner, "--replay", "run.vxreplay"], cwd=work, check=True,
                             capture_output=True, text=True).stdout
        expected = dict(line.split("=", 1) for line in out.split())
    finally:
        shutil.rmtree(work)
    driver = browser(os.path.join(profile, "link"))
    try:
        driver.set_script_timeout(DEADLINE)
        driver.get(replay_link(url, text))
        if wait_for(driver, lambda d: started(d) and state(d) == expected,
                    "the replay link plays to the runner's state at its end"):
            # Held there: the browser's frames go on, the game's do not.
            shown = frames(driver)
            animation_frames(driver, 30)
            check(state(driver) == expected and frames(driver) == shown,
                  "the game holds the replay's last frame")
            check(driver.execute_script("return window.vondrelixEnded;") is None,
                  "the game goes on showing it")
            # F9: the run so far offered as a download, the same replay again.
            driver.execute_script("""
                window.vondrelixDownloads = [];
                HTMLAnchorElement.prototype.click = function() {
                  const link = this;
                  fetch(link.href).then(r => r.text()).then(t => window.vondrelixDownloads.push(
                      [link.download, t]));
                };""")
            key(driver, Keys.F9)
            if wait_for(driver, lambda d: d.execute_script(
                    "return window.vondrelixDownloads.length;"), "F9 offers the replay"):
                name, saved = driver.execute_script("return window.vondrelixDownloads[0];")
                # The link's version 1 run, written as version 2: every switch at 24 bits.
                again = text.replace("vondrelix-replay 1\n", "vondrelix-replay 2\n").replace(
                    "depth 16\n", "depth 16\nswitch-depths 24 24\n")
                check(re.fullmatch(r"vondrelix-\d{8}-\d{6}\.vxreplay", name) is not None
                      and saved == again, "F9 offers the run as %s: %r" % (name, saved))
        check(not console_errors(driver), "no console errors: %s" % console_errors(driver))
        # A link whose file is no replay: the game ends at once and the page says so.
        driver.get("about:blank")
        driver.get(replay_link(url, "not a replay\n"))
        wait_for(driver, lambda d: message(d) is not None and
                 message(d)[0] == "The replay cannot be played.",
                 "a link to a file that is no replay: the page says it cannot be played")
        # A cut link: the page says so before any game.
        driver.get("about:blank")
        driver.get(url + "#replay=AAAA")
        wait_for(driver, lambda d: message(d) is not None and
                 message(d)[0] == "The replay link is broken.",
                 "a broken replay link: the page says so")
        # A link that inflates past 8 MiB (a few kilobytes of it): refused as broken, not inflated
        # to the end.
        driver.get("about:blank")
        driver.get(replay_link(url, "\0" * (9 << 20)))
        wait_for(driver, lambda d: message(d) is not None and
                 message(d)[0] == "The replay link is broken.",
                 "a link inflating past 8 MiB: the page says it is broken")
    finally:
        driver.quit()


# Downloads the page offers, kept as [name, base64 of the bytes] in window.vondrelixDownloads.
CATCH_DOWNLOADS = """
    window.vondrelixDownloads = [];
    HTMLAnchorElement.prototype.click = function() {
      const link = this;
      fetch(link.href).then(r => r.arrayBuffer()).then(b => {
        let s = '';
        for (const c of new Uint8Array(b)) s += String.fromCharCode(c);
        window.vondrelixDownloads.push([link.download, btoa(s)]);
      });
    };"""


def downloaded(driver, count, what):
    """Waits for the page's count-th download; its name and bytes."""
    if not wait_for(driver, lambda d: d.execute_script(
            "return window.vondrelixDownloads.length;") >= count, what):
        return None, None
    name, data = driver.execute_script("return window.vondrelixDownloads[arguments[0]];",
                                       count - 1)
    return name, base64.b64decode(data)


def session_recorded(page, url, profile, runner):
    """A run played in the page with keys and the touch controls, paused, F12 and F9: the Linux
    runner and the WebAssembly one under node play the saved replay to the same trace and last
    frame, byte for byte; that frame is the page's screenshot, the runner's state at the end is
    the page's, and the page itself plays the replay to it."""
    linux = os.environ.get("VX_LINUX_RUNNER", "")
    check(os.access(linux, os.X_OK), "the Linux runner is built: %r" % linux)
    if not os.access(linux, os.X_OK):
        return
    driver = browser(os.path.join(profile, "play"), phone=(390, 844))
    try:
        driver.get(url)
        if not in_play(driver):
            return
        driver.execute_script(CATCH_DOWNLOADS)
        b = boxes(driver)

        def tap(pad):
            touch(driver, "touchStart", [(1, centre(b[pad]))])
            touch(driver, "touchEnd", [])

        def heading(value, how):
            return wait_for(driver, lambda d: state(d)["JetHeading"] == value, how)

        def bomb(how):
            return (wait_for(driver, lambda d: state(d)["BombActive"] == "1", how + " drops")
                    and wait_for(driver, lambda d: state(d)["BombActive"] == "0",
                                 how + ": the bomb is gone"))
        tap("pad-right")
        heading("1", "a tap on right turns the jet")
        key(driver, Keys.LEFT)
        heading("0", "the Left key turns the jet")
        tap("pad-bomb")
        bomb("a tap on bomb")
        key(driver, Keys.RIGHT)
        heading("1", "the Right key turns the jet")
        key(driver, Keys.SPACE)
        bomb("Space")
        tap("pad-left")
        heading("0", "a tap on left turns the jet")
        key(driver, "p")
        held = frames(driver)

        def holds(d):
            nonlocal held
            shown, held = held, frames(d)
            animation_frames(d, 10)
            return frames(d) == shown == held
        driver.set_script_timeout(DEADLINE)
        wait_for(driver, holds, "P pauses the game")
        paused = state(driver)
        key(driver, Keys.F12)
        shot_name, shot = downloaded(driver, 1, "F12 offers a screenshot")
        key(driver, Keys.F9)
        name, saved = downloaded(driver, 2, "F9 offers the replay")
        if saved is None or shot is None:
            return
        check(shot_name.endswith(".png") and name.endswith(".vxreplay"),
              "the screenshot and the replay: %s, %s" % (shot_name, name))
        text = saved.decode()
        presses = re.findall(r"^\d+ (\S+)$", text, re.M)
        check(presses.count("space") == 2 and presses.count("left") == 2
              and presses.count("right") == 2,
              "the replay holds the keys' and the touches' presses: %s" % presses)
        errors = console_errors(driver)
        check(not errors, "no console error: %s" % errors)
    finally:
        finish(driver, "recorded")

    work = tempfile.mkdtemp()
    try:
        with open(os.path.join(work, "run.vxreplay"), "wb") as f:
            f.write(saved)
        runs = {}
        for who, command in (("linux", [linux]), ("node", ["node", runner])):
            os.mkdir(os.path.join(work, who))
            trace = subprocess.run(command + ["--replay", "../run.vxreplay", "--trace", "--png",
                                              "end:end.png"], cwd=os.path.join(work, who),
                                   capture_output=True, check=True).stdout
            runs[who] = (trace, open(os.path.join(work, who, "end.png"), "rb").read())
        end = subprocess.run([linux, "--replay", "run.vxreplay"], cwd=work, capture_output=True,
                             text=True, check=True).stdout
    finally:
        shutil.rmtree(work)
    frames_played = int(re.search(r"^frames (\d+)$", text, re.M).group(1))
    check(runs["linux"][0].count(b"\n") == frames_played and runs["linux"] == runs["node"],
          "the Linux runner and the WebAssembly one play the page's replay to the same trace "
          "(%d frames) and last frame, byte for byte" % frames_played)
    check(png_rgb(runs["linux"][1]) == png_rgb(shot),
          "the runner's last frame is the page's screenshot, pixel for pixel")
    expected = dict(line.split("=", 1) for line in end.split())
    check(expected == paused, "the runner's state at the end is the paused page's")
    # The page plays the replay to the same state, and holds it.
    driver = browser(os.path.join(profile, "again"))
    try:
        driver.get(replay_link(url, text))
        check(wait_for(driver, lambda d: started(d) and state(d) == expected,
                       "the page plays its own replay to the runner's state at its end"),
              "the page plays its replay again to the runner's state at its end")
        # Runs the Linux game recorded on a 16-bit desktop: played at its 16 bits here too, and
        # at the depths its two display switches gave there, to the game's own screenshot.
        recorded = os.path.join(os.path.abspath(sys.argv[3]), "tests", "tools", "recorded")
        for name in ("linux-16", "linux-16-switched"):
            text = open(os.path.join(recorded, name + ".vxreplay")).read()
            end = subprocess.run([linux, "--replay", os.path.join(recorded, name + ".vxreplay")],
                                 capture_output=True, text=True, check=True).stdout
            expected = dict(line.split("=", 1) for line in end.split())
            driver.get("about:blank")
            driver.get(replay_link(url, text))
            if wait_for(driver, lambda d: started(d) and state(d) == expected,
                        "the page plays the Linux game's %s replay to its state at its end" % name):
                driver.execute_script(CATCH_DOWNLOADS)
                key(driver, Keys.F12)
                _, shot = downloaded(driver, 1, "F12 at the replay's end offers a screenshot")
                game_shot = open(os.path.join(recorded, name + ".png"), "rb").read()
                check(shot is not None and png_rgb(shot) == png_rgb(game_shot),
                      "the page ends the Linux game's %s replay on the game's screenshot" % name)
    finally:
        finish(driver, "recorded, played again")


SESSIONS = {"play": session_play, "scaling": session_scaling, "touch": session_touch,
            "restart": session_restart, "offline": session_offline, "failures": session_failures,
            "install": session_install, "embedded": session_embedded, "replay": session_replay,
            "menu": session_menu,
            "recorded": session_recorded}


def main():
    if len(sys.argv) < 5 or any(s not in SESSIONS for s in sys.argv[4:]):
        print(__doc__)
        return 2
    for tool in (CHROMIUM, CHROMEDRIVER):
        if not os.access(tool, os.X_OK):
            print("SKIP: %s is not installed" % tool)
            return 77
    page, runner = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    server, url = serve(page)
    profile = tempfile.mkdtemp()
    try:
        for name in sys.argv[4:]:
            print("session: " + name, flush=True)
            SESSIONS[name](page, url, os.path.join(profile, name), runner)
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
