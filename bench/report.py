#!/usr/bin/python3
"""Runs the benchmarks once, with repetitions, and prints the drawing goals' figures.

    bench/report.py [BUILD_DIR] [--repetitions N] [--json FILE]

BUILD_DIR is a build configured with -DCMAKE_BUILD_TYPE=Release -DVX_BUILD_BENCH=ON (default:
build-bench beside this script's folder). Every figure is the median CPU time over the
repetitions, which are interleaved at random, and every ratio is taken between figures of this
one run.
"""

import argparse
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEPTHS = (16, 24)
ANGLES = ("angle:0", "angle:1", "angle:16", "angle:32", "angle:45", "angle:64", "angle:100",
          "angle:128", "angle:192", "turn")
SCREENS = ("640x480", "1920x1080", "3840x2160")
PICTURES = ("sun", "buum1", "buum2", "buum3", "jet", "slepka", "more", "poust", "bomba", "uvod")


def run(binary, repetitions):
    # The repetitions of all benchmarks are interleaved at random, so that a burst of load from
    # elsewhere on the machine falls on all of them alike rather than on one.
    command = [binary, "--benchmark_repetitions=%d" % repetitions,
               "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1",
               "--benchmark_report_aggregates_only=true", "--benchmark_format=json"]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run(command, env=env, capture_output=True, text=True, check=True)
    return json.loads(done.stdout)


def medians(data):
    """Median CPU time in microseconds, by benchmark name."""
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    out = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            out[b["run_name"]] = b["cpu_time"] * scale[b["time_unit"]]
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--repetitions", type=int, default=10)
    parser.add_argument("--json", help="also keep the raw benchmark output here")
    args = parser.parse_args()
    binary = os.path.join(args.build, "bin", "vx_bench")
    if not os.access(binary, os.X_OK):
        sys.exit("no %s: build the target vx_bench with -DVX_BUILD_BENCH=ON" % binary)

    data = run(binary, args.repetitions)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(data, f, indent=1)
    t = medians(data)
    ctx = data["context"]
    print("vx_bench, %d repetitions, medians of CPU time; %d CPUs at %d MHz, load %s" % (
        args.repetitions, ctx["num_cpus"], ctx["mhz_per_cpu"],
        " ".join("%.2f" % x for x in ctx.get("load_avg", []))))
    print()

    rows = []

    def row(goal, what, figure, target, met):
        rows.append((goal, what, figure, target, "yes" if met else "NO"))

    for d in DEPTHS:
        frame, sdl_fill, fill = t["Frame/%d" % d], t["SdlFillRect/%d" % d], t["Fill/%d" % d]
        row("1", "frame %d bit / SDL_FillRect %d bit" % (d, d),
            "%.1f / %.1f us = %.2fx" % (frame, sdl_fill, frame / sdl_fill), "<= 4x",
            frame <= 4 * sdl_fill)
        row("1", "frame %d bit / our FillSurface %d bit" % (d, d),
            "%.1f / %.1f us = %.2fx" % (frame, fill, frame / fill), "(<= 4x, stricter)",
            frame <= 4 * fill)
    for d in DEPTHS:
        frame, stock = t["Frame/%d" % d], t["StockFrame/%d" % d]
        row("2", "frame %d bit, ours / stock SDL" % d,
            "%.1f / %.1f us = %.2f" % (frame, stock, frame / stock), "<= 0.5",
            frame <= 0.5 * stock)
    for d in DEPTHS:
        ours, stock = t["DrawPictureRotated/%d/turn" % d], t["StockSun/%d/turn" % d]
        row("2", "sun over a full turn %d bit, rotozoom+blit / ours" % d,
            "%.1f / %.1f us = %.2fx" % (stock, ours, stock / ours), ">= 3x", stock >= 3 * ours)
        worst = min(ANGLES[:-1], key=lambda a: t["StockSun/%d/%s" % (d, a)] /
                    t["DrawPictureRotated/%d/%s" % (d, a)])
        ours, stock = t["DrawPictureRotated/%d/%s" % (d, worst)], t["StockSun/%d/%s" % (d, worst)]
        row("2", "sun at its worst angle (%s) %d bit" % (worst, d),
            "%.1f / %.1f us = %.2fx" % (stock, ours, stock / ours), ">= 3x", stock >= 3 * ours)
    for d in DEPTHS:
        ours, stock = t["Scale/%d/1920x1080" % d], t["StockBlitScaled/%d/1920x1080" % d]
        row("3", "whole picture to 1440x1080 %d bit, SDL_BlitScaled / ours" % d,
            "%.0f / %.0f us = %.1fx" % (stock, ours, stock / ours), ">= 2x", stock >= 2 * ours)
    for d in DEPTHS:
        ours, stock = t["Scale/%d/640x480" % d], t["StockBlitScaled/%d/640x480" % d]
        row("3", "whole picture 1:1 (the window) %d bit, ours / SDL_BlitScaled" % d,
            "%.0f / %.0f us = %.2f" % (ours, stock, ours / stock), "<= 1.0", ours <= stock)
    for d in DEPTHS:
        for screen in SCREENS:
            present = t["PresentChanges/%d/%s" % (d, screen)]
            row("3", "a frame of play presented %d bit, %s" % (d, screen),
                "%.0f us = %.2f%% of a core at 60/s" % (present, present * 60 / 1e4), "", True)
    for d in DEPTHS:
        loop = t["HeadlessLoop/%d/iterations:1" % d]
        row("-", "headless loop %d bit, 10,000 frames" % d,
            "%.0f ms = %.1f us a frame" % (loop / 1e3, loop / 1e4), "", True)

    widths = [max(len(r[i]) for r in rows + [("Goal", "Measure", "Figure", "Target", "Met")])
              for i in range(5)]
    line = "  ".join("%-*s" for _ in widths)
    print(line % sum(zip(widths, ("Goal", "Measure", "Figure", "Target", "Met")), ()))
    for r in rows:
        print(line % sum(zip(widths, r), ()))

    print()
    print("Per operation (median CPU us), ours against stock SDL:")
    for d in DEPTHS:
        print("  %d bit: fill %.1f (SDL_FillRect %.1f); text %.1f (SDL_ttf %.1f); "
              "game frame (DXTimerTimer) %.1f" % (
                  d, t["Fill/%d" % d], t["SdlFillRect/%d" % d], t["TextOut/%d" % d],
                  t["StockText/%d" % d], t["GameFrame/%d" % d]))
        print("    with the sun rotozoomed from an RGBA copy instead of its 8-bit picture: "
              "stock frame %.1f, sun over a full turn %.1f (%.1fx ours)" % (
                  t["StockFrameRgbaSun/%d" % d], t["StockSunRgba/%d/turn" % d],
                  t["StockSunRgba/%d/turn" % d] / t["DrawPictureRotated/%d/turn" % d]))
        print("    sun by angle, ours / rotozoom+blit: " + ", ".join(
            "%s %.1f/%.1f" % (a.replace("angle:", ""), t["DrawPictureRotated/%d/%s" % (d, a)],
                              t["StockSun/%d/%s" % (d, a)]) for a in ANGLES))
        print("    pictures, DrawPicture / SDL_BlitSurface: " + ", ".join(
            "%s %.2f/%.2f" % (name, t["DrawPicture/%d/%s" % (d, name)],
                              t["StockBlit/%d/%s" % (d, name)]) for name in PICTURES))


if __name__ == "__main__":
    main()
