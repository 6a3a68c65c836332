#!/usr/bin/python3
"""Chromium's CPU while the game plays in a tab, against the same browser on a blank page.

    /usr/bin/python3 bench/browser_cpu.py build/web-page [--rounds N]

Serves the page on 127.0.0.1, and in rounds measures 6 s of about:blank, then loads the game,
waits out its intro and measures 6 s of play: the CPU time of every process of this Chromium
(tests/web/browser_test.py's chromium_cpu_seconds), as a share of one core, with the frames
shown and the page's own load-to-first-frame time. Needs Debian's chromium, chromium-driver and
python3-selenium (tools/deps.sh web).
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_test import browser, cpu_share, frames, in_play, serve, started  # noqa: E402


def main():
    page = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[sys.argv.index("--rounds") + 1]) if "--rounds" in sys.argv else 3
    server, url = serve(page)
    profile = tempfile.mkdtemp()
    driver = browser(profile)
    try:
        for r in range(rounds):
            driver.get("about:blank")
            time.sleep(1)
            blank = cpu_share(driver, 6)
            driver.get(url)
            while not started(driver):
                time.sleep(0.02)
            first = driver.execute_script("return Module.firstFrameMs;")
            if not in_play(driver):
                return 1
            shown, start = frames(driver), time.monotonic()
            play = cpu_share(driver, 6)
            rate = (frames(driver) - shown) / (time.monotonic() - start)
            print("round %d: blank %.1f %%, playing %.1f %% of a core at %.1f frames/s: %.2fx; "
                  "first frame %.0f ms" % (r + 1, 100 * blank, 100 * play, rate,
                                           play / blank if blank else float("inf"), first))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
