#!/usr/bin/env bash
# Installs what Tavrelo needs on Debian 12 or Debian 13, in three sets, each on top of the one
# before, and only what is missing:
#
#   install-deps.sh run       building the program and running it (make run)
#   install-deps.sh package   and making its Debian package (make package)
#   install-deps.sh test      and every test, benchmark and fuzzer (make test)
#   install-deps.sh windows   cross-building the Windows program and its installer, and testing
#                             them under Wine (make windows); the test set includes it
#   install-deps.sh --list SET   prints the packages of SET, one a line, and installs nothing
#
# A person who only wants the calculator gets no compositor, X server or test library on their
# desktop. The release is read from /etc/os-release; where a package's name differs between the two,
# each gets its own; any other system is refused, since nobody knows its names.
set -euo pipefail

os_release=/etc/os-release
[ -r "$os_release" ] || os_release=/usr/lib/os-release
os_id=$(. "$os_release" 2>/dev/null && echo "${ID:-}")
os_version=$(. "$os_release" 2>/dev/null && echo "${VERSION_ID:-}")
case "$os_id:$os_version" in
debian:12)
  clang_runtime=libclang-rt-14-dev
  # The test command also builds and tests everything in a clean Debian 13 root
  # (tools/test-debian13.sh), which mmdebstrap makes.
  release_test_packages=(mmdebstrap)
  ;;
debian:13)
  clang_runtime=libclang-rt-19-dev
  release_test_packages=()
  ;;
*)
  echo "install-deps.sh knows the package names of Debian 12 and Debian 13 only; this system is" \
    "\"$(. "$os_release" 2>/dev/null && echo "${PRETTY_NAME:-$os_id $os_version}")\"." >&2
  exit 1
  ;;
esac

# The program: compiler, build tools, Qt's widgets (the Test module comes with qt6-base-dev and is
# looked for by the build), the replay tool's JSON reader, the icons drawn from the SVG at build
# time, the window font with its narrow face, and the toolkit's German translation.
run_packages=(
  build-essential g++ cmake ninja-build                       # compiler and build
  qt6-base-dev qt6-base-dev-tools libgl-dev                   # the window
  qt6-wayland                                                 # the window on a Wayland desktop
  nlohmann-json3-dev                                          # the replay tool, built with the program
  librsvg2-bin                                                # icons drawn from the SVG
  fonts-dejavu-core fonts-dejavu-extra                        # window font and its narrow face
  qt6-translations-l10n                                       # the toolkit's own texts (a field's menu) in German
)

# The Debian package: CPack asks dpkg-shlibdeps (dpkg-dev) for the libraries' packages and file(1)
# which staged files are programs.
package_packages=(
  dpkg-dev file
)

# Everything the tests, benchmarks and fuzzers use.
test_packages=(
  clang "$clang_runtime"                                      # the fuzzers
  clang-format git                                            # the source format check
  googletest libgtest-dev libgmock-dev libbenchmark-dev       # tests and benchmarks
  locales                                                     # a German locale for the tests
  xvfb xdotool xclip x11-utils openbox imagemagick            # the end-to-end test in a real X server, its screenshots
  x11-xkb-utils xkb-data                                      # the German keyboard layout there
  sway wtype grim wl-clipboard                                # the end-to-end test under a Wayland compositor
  desktop-file-utils appstream man-db                         # checks the menu and software-centre entries, the manual page
  lintian                                                     # checks the Debian package
  python3 valgrind                                            # the start-up benchmark (valgrind: its instruction counts)
  at-spi2-core python3-pyatspi dbus                           # the screen-reader test on the accessibility bus
  orca speech-dispatcher procps                               # Orca itself, speaking into the test's own module
  fonts-liberation2 fonts-noto-core fonts-urw-base35          # other desktops' faces, for the window-font tests
  "${release_test_packages[@]}"
)

# The Windows program: mingw-w64's compiler in its posix thread variant (the default win32 one has no
# std::thread), 64-bit Wine for its tests, NSIS for the installer, GoogleTest's sources to build for
# mingw, the icon drawn from the SVG and packed into an .ico. Installed without recommendations, as
# everything here: wine's would add the i386 architecture's 32-bit Wine.
windows_packages=(
  cmake ninja-build                                           # build
  g++-mingw-w64-x86-64-posix                                  # the cross compiler, windres with it
  wine wine64                                                 # the tests under Wine
  nsis                                                        # the installer
  googletest                                                  # GoogleTest's sources, built for mingw
  nlohmann-json3-dev                                          # the replay tool's JSON reader
  librsvg2-bin icoutils                                       # the icon: drawn from the SVG, packed as .ico
  python3                                                     # the random requests of the replay comparison
)

usage() { echo "usage: install-deps.sh [--list] run|package|test|windows" >&2; exit 2; }

list_only=""
if [ "${1:-}" = --list ]; then
  list_only=yes
  shift
fi
[ $# -eq 1 ] || usage
set_name=$1
case "$set_name" in
run) packages=("${run_packages[@]}") ;;
package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
windows) packages=("${windows_packages[@]}") ;;
*) usage ;;
esac

if [ -n "$list_only" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

# As root directly, otherwise through sudo. DEBIAN_FRONTEND goes through env, since sudo drops the
# caller's environment.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "This needs root or sudo: $*" >&2
    exit 1
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The calculator's own conversions must not care about the C library's locale; the tests prove it
# under a German one, which Debian does not generate by default. It is listed in /etc/locale.gen,
# so that the next locale-gen (run by every update of the locales package) makes it again.
if [ "$set_name" = test ]; then
  locale_line='de_DE.UTF-8 UTF-8'
  listed=yes
  if ! grep -qx "$locale_line" /etc/locale.gen; then
    listed=""
    if grep -qx "# *$locale_line" /etc/locale.gen; then
      as_root sed -i "s/^# *\($locale_line\)\$/\1/" /etc/locale.gen
    else
      echo "$locale_line" | as_root tee -a /etc/locale.gen >/dev/null
    fi
  fi
  if [ -z "$listed" ] || ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating the de_DE.UTF-8 locale"
    as_root locale-gen
  fi
fi
