#!/usr/bin/python3
"""Chromium's CPU while the game plays in a tab, against the same browser on a blank page.

    /usr/bin/python3 bench/browser_cpu.py build/web-page [--rounds N]

Serves the page on 127.0.0.1, and in rounds measures 6 s of about:blank, then loads the game,
waits out its intro and measures 6 s of play: the CPU time of every process of this Chromium
(the children of chromedriver and theirs, with the children they have reaped, from /proc), as a
share of one core, with the frames shown and the page's own load-to-first-frame time. Needs
Debian's chromium, chromium-driver and python3-selenium (tools/deps.sh web).
"""
import functools
import http.server
import os
import shutil
import socketserver
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
page = sys.argv[1]
rounds = int(sys.argv[sys.argv.index("--rounds") + 1]) if "--rounds" in sys.argv else 3
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *a): pass
httpd = socketserver.TCPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=page))
threading.Thread(target=httpd.serve_forever, daemon=True).start()
url = "http://127.0.0.1:%d/index.html" % httpd.server_address[1]

def cpu(driver):
    ticks = os.sysconf("SC_CLK_TCK"); total = 0
    root = driver.service.process.pid
    todo = [int(c) for t in os.listdir("/proc/%d/task" % root) for c in open("/proc/%d/task/%s/children" % (root, t)).read().split()]
    while todo:
        pid = todo.pop()
        try:
            f = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
            total += int(f[11]) + int(f[12]) + int(f[13]) + int(f[14])  # with reaped children
            for t in os.listdir("/proc/%d/task" % pid):
                todo += [int(c) for c in open("/proc/%d/task/%s/children" % (pid, t)).read().split()]
        except OSError: pass
    return total / ticks

def share(driver, s):
    c0, t0 = cpu(driver), time.monotonic(); time.sleep(s)
    return (cpu(driver) - c0) / (time.monotonic() - t0)

profile = tempfile.mkdtemp()
o = webdriver.ChromeOptions()
for f in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", "--user-data-dir=" + profile, "--window-size=1280,1024"):
    o.add_argument(f)
o.binary_location = "/usr/bin/chromium"
d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
try:
    rows = []
    for r in range(rounds):
        d.get("about:blank"); time.sleep(1)
        blank = share(d, 6)
        d.get(url)
        while not d.execute_script("return typeof Module !== 'undefined' && typeof Module.firstFrameMs === 'number';"): time.sleep(0.02)
        first = d.execute_script("return Module.firstFrameMs;")
        time.sleep(5)  # the intro's 200 frames
        f0 = d.execute_script("return Module.ccall('vondrelix_frames', 'number');"); t0 = time.monotonic()
        play = share(d, 6)
        rate = (d.execute_script("return Module.ccall('vondrelix_frames', 'number');") - f0) / (time.monotonic() - t0)
        rows.append((blank, play, rate, first))
        print("round %d: blank %.1f %%, playing %.1f %% of a core at %.1f frames/s: %.2fx; first frame %.0f ms" % (r + 1, 100 * blank, 100 * play, rate, (play / blank) if blank else float("inf"), first))
finally:
    d.quit()
    httpd.shutdown()
    shutil.rmtree(profile, ignore_errors=True)
