#!/usr/bin/env bash
# Installs what building, running and testing Tavrelo needs on Debian 12, and only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++ clang libclang-rt-14-dev   # compilers; clang for the fuzzers
  clang-format git                                             # the source format check
  googletest libgtest-dev libgmock-dev libbenchmark-dev       # tests and benchmarks
  qt6-base-dev qt6-base-dev-tools libgl-dev                   # the window
  qt6-wayland                                                 # the window on a Wayland desktop
  nlohmann-json3-dev                                          # the replay tool
  locales                                                     # a German locale for the tests
  xvfb xdotool xclip x11-utils openbox imagemagick            # the end-to-end test in a real X server
  sway wtype grim wl-clipboard                                # the end-to-end test under a Wayland compositor
  desktop-file-utils                                          # checks the installed menu entry
  fonts-dejavu-core fonts-dejavu-extra hyperfine time python3 # window font (and its narrow face), start-up benchmark
  at-spi2-core python3-pyatspi dbus                           # the screen-reader test on the accessibility bus
  fonts-liberation2 fonts-noto-core fonts-urw-base35          # other desktops' faces, for the window-font tests
  librsvg2-bin dpkg-dev fakeroot file lintian appstream       # icons drawn from the SVG; the Debian package and its checks
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The calculator's own conversions must not care about the C library's locale; the tests prove it
# under a German one, which Debian does not generate by default.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
