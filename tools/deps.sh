#!/bin/sh
# Installs the Debian packages Vondrelix needs: "run" to build and play, "test" to build and run
# every test as well (the benchmarks among them, built and run once), "bench" the same for
# BENCHMARKS.md, "pictures" to remake the pictures from their sources
# (assets/build_pictures.py), "web" to build the browser version and run its tests.
set -eu
run_packages="cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev libstb-dev fonts-dejavu-core fonttools"
test_packages="$run_packages libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils imagemagick
  desktop-file-utils appstream man-db dpkg-dev file lintian openbox x11-xserver-utils
  libbenchmark-dev libsdl2-gfx-dev libgl1-mesa-dri xserver-xephyr"
# Google Benchmark, and SDL2_gfx for the stock-SDL reference frame: part of the tests.
bench_packages=$test_packages
pictures_packages="librsvg2-bin python3-pil fontconfig fonts-dejavu-core fonts-dejavu-extra"
# The browser build: its compiler, Debian's source-package tools, node and headless Chromium.
web_packages="$run_packages emscripten nodejs dpkg-dev xz-utils bzip2 chromium chromium-driver
  python3-selenium"
case "${1:-run}" in
  run) packages=$run_packages ;;
  test) packages=$test_packages ;;
  bench) packages=$bench_packages ;;
  pictures) packages=$pictures_packages ;;
  web) packages=$web_packages ;;
  *) echo "usage: $0 [run|test|bench|pictures|web]" >&2; exit 2 ;;
esac
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $packages
