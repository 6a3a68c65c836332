#!/bin/sh
# Installs the Debian packages Vondrelix needs: "run" to build and play, "test" to build and run
# every test as well (the benchmarks among them, built and run once), "bench" the same for
# BENCHMARKS.md, "pictures" to remake the pictures from their sources
# (assets/build_pictures.py), "web" to build the browser version and run its tests, "package" to
# build the packages for distributions (tools/package.sh: Debian, RPM, Arch) and check them.
# Not run as root, it asks sudo (and says so first). Another apt at work (an update running at
# boot, say) is waited for, up to 15 minutes.
set -eu
usage="usage: sh tools/deps.sh [run|test|bench|pictures|web|package]   (run when none is given)"
# gettext's msgfmt builds the port's catalogues (po/); po4a the translated manual pages.
run_packages="cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev libpng-dev fonts-dejavu-core fonttools gettext"
# The packages for distributions: Debian's tools (the source package, lintian, the autopkgtest
# with what its test needs, a second build under faketime, diffoscope for a difference), RPM's
# and Arch's (makepkg extracts with bsdtar and asks pacman).
package_packages="$run_packages dpkg-dev debhelper lintian fakeroot autopkgtest faketime
  diffoscope-minimal xvfb xauth x11-apps imagemagick rpm rpmlint makepkg pacman-package-manager
  libarchive-tools python3 po4a"
# stb_image: the tests read PNG files back with a decoder that is not the writer's.
test_packages="$package_packages libstb-dev libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils
  imagemagick desktop-file-utils appstream man-db dpkg-dev file lintian openbox x11-xserver-utils
  libbenchmark-dev libsdl2-gfx-dev libgl1-mesa-dri xserver-xephyr libxext-dev python3"
# Google Benchmark, and SDL2_gfx for the stock-SDL reference frame: part of the tests.
bench_packages=$test_packages
pictures_packages="librsvg2-bin python3-pil fontconfig fonts-dejavu-core fonts-dejavu-extra"
# The browser build: its compiler, Debian's source-package tools, node and headless Chromium.
web_packages="$run_packages emscripten nodejs dpkg-dev xz-utils bzip2 chromium chromium-driver
  python3-selenium python3"
case "${1:-run}" in
  run) packages=$run_packages ;;
  test) packages=$test_packages ;;
  bench) packages=$bench_packages ;;
  pictures) packages=$pictures_packages ;;
  web) packages=$web_packages ;;
  package) packages=$package_packages ;;
  -h | --help)
    echo "$usage"
    sed -n 's/^# \{0,1\}//; 2,8p' "$0"
    exit 0
    ;;
  *)
    echo "deps.sh: unknown choice \"$1\"; sh tools/deps.sh --help lists them" >&2
    exit 2
    ;;
esac
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  echo "deps.sh: not root, so apt-get runs through sudo (update, then install)" >&2
  sudo=sudo
fi
# Up to 15 minutes for another apt to let go of its lock, as tools/windows.sh waits.
lock="-o DPkg::Lock::Timeout=900"
# shellcheck disable=SC2086
$sudo apt-get $lock update
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get $lock install -y --no-install-recommends \
  $packages
