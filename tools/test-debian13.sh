#!/usr/bin/env bash
# Tavrelo on Debian 13, tested from a Debian 12 machine: a clean Debian 13 root is made with
# mmdebstrap from the package archive this machine already uses, and inside it the project's own
# set-up (tools/install-deps.sh test) installs what the tests need, the tree is built with warnings
# as errors and every test that can run in a root runs. Then the package built here on Debian 12
# is installed there with apt, used in a real X server and purged: one package for both releases.
#
#   test-debian13.sh [BUILD_DIR]
#
# BUILD_DIR (default: build) is the Debian 12 build whose package tests made
# BUILD_DIR/package-test/tavrelo_<version>_<arch>.deb; if it is missing when the tests in the root
# are done, its test package.deb makes it then.
# The root is made in BUILD_DIR-deb13/root and removed afterwards, whatever the outcome; the test
# log and the pictures stay in BUILD_DIR-deb13/. Nothing of this machine is changed: the root's
# mounts live in a mount namespace of their own, which ends with the run, and every process
# started in the root is in a process namespace of its own, ended with it too.
#
# Needs root (mmdebstrap's root mode, chroot) and the network to the package archive.
set -euo pipefail

# Every test of the build runs in the root, the desktop and package tests among them. Sanitizer and
# fuzzer builds are not repeated: they test our code, not the release.

if [ "${1:-}" = --tests ]; then
  # In the root, as root, in /src: what a fresh Debian 13 machine does with `make test`, less the
  # format check (clang-format's output differs between releases; the tree keeps Debian 12's).
  cd /src
  echo "== Debian 13: the test set"
  bash tools/install-deps.sh test
  echo "== Debian 13: build with warnings as errors ($(g++ --version | head -n 1))"
  cmake -S . -B /build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRELO_WERROR=ON \
    -DTAVRELO_BUILD_TESTS=ON -DTAVRELO_BUILD_BENCH=ON -DTAVRELO_FUZZ=OFF -DTAVRELO_BUILD_UI=ON
  # A target that does not build fails the run, but the others still build and their tests run:
  # one release's new warning in one test file hides no other test's result.
  status=0
  cmake --build /build -j "$(nproc)" -- -k 0 || { status=1; echo "FAIL: the build on Debian 13"; }
  echo "== Debian 13: tests"
  ctest --test-dir /build --output-on-failure -j "$(nproc)" --timeout 600 || status=1
  exit "$status"
fi

if [ "${1:-}" = --package ]; then
  # In the root: the Debian 12 package installed with apt, used and purged.
  deb=${2:?}
  cd /src
  echo "== Debian 13: the Debian 12 package installed with apt, used and purged"
  package_status=0
  if ! apt-get install -y -q --no-install-recommends "$deb" >/tmp/apt-install.log 2>&1; then
    cat /tmp/apt-install.log
    echo "FAIL: apt-get install $deb"
    package_status=1
  elif ! bash tests/e2e/six_corners.sh /usr/bin/tavrelo /build/artifacts/debian12-package; then
    echo "FAIL: the installed Debian 12 package in the end-to-end test"
    package_status=1
  fi
  if ! apt-get purge -y -q tavrelo >/tmp/apt-purge.log 2>&1; then
    cat /tmp/apt-purge.log
    echo "FAIL: apt-get purge tavrelo"
    package_status=1
  fi
  if dpkg-query -W -f='${Status}' tavrelo 2>/dev/null | grep -q 'ok installed' || [ -e /usr/bin/tavrelo ]; then
    echo "FAIL: tavrelo is still installed after the purge"
    package_status=1
  fi
  [ "$package_status" -eq 0 ] && echo "the Debian 12 package on Debian 13: PASS"
  exit "$package_status"
fi

cd "$(dirname "$0")/.."
build=${1:-build}
[ "$(id -u)" -eq 0 ] || { echo "test-debian13.sh needs root (mmdebstrap, chroot)" >&2; exit 1; }
command -v mmdebstrap >/dev/null || { echo "mmdebstrap is missing (tools/install-deps.sh test installs it)" >&2; exit 1; }
[ -d "$build" ] || { echo "no build folder $build: build and test it first (make test)" >&2; exit 1; }
started=$SECONDS

# --- The archive: the same mirrors this machine's apt reads, Debian 12's suites turned into
# Debian 13's (bookworm → trixie, bookworm-updates → trixie-updates, bookworm-security → …).
# One-line sources (sources.list) and deb822 ones (*.sources) alike.
host_codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ "$host_codename" = bookworm ] || { echo "test-debian13.sh runs on Debian 12 (bookworm), not \"$host_codename\"" >&2; exit 1; }
sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    # deb [options] URI SUITE COMPONENT...
    sed -E -n 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?//p' "$file" |
      awk '{ printf "%s %s", $1, $2; for (i = 3; i <= NF; i++) printf " %s", $i; print "" }'
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no")
          for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++) print uri[u], suite[s], comps
        types = ""; enabled = ""; comps = ""; nu = 0; ns = 0
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      {
        key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ /, "")
        if (key == "types") types = $0
        else if (key == "enabled") enabled = tolower($0)
        else if (key == "components") comps = $0
        else if (key == "uris") nu = split($0, uri, " ")
        else if (key == "suites") ns = split($0, suite, " ")
      }
      END { flush() }' "$file"
  done
}
mirrors=()
while read -r uri suite components; do
  case "$suite" in
  "$host_codename" | "$host_codename"-*) mirrors+=("deb $uri trixie${suite#"$host_codename"} $components") ;;
  esac
done < <(sources)
[ ${#mirrors[@]} -gt 0 ] || { echo "no Debian 12 archive in this machine's apt sources to take Debian 13 from" >&2; exit 1; }
printf 'archive: %s\n' "${mirrors[@]}"

# --- The root, removed on any exit. Its mounts are in the namespace of the run below; should one
# outlive it, it is unmounted here before anything is removed, and the removal stays on the root's
# own file system, so that nothing of this machine can go with it.
folder=$(pwd)/$build-deb13
root=$folder/root
mounts_in_root() { findmnt -rn -o TARGET | grep -E "^$root(/|$)" | sort -r || true; }
remove_root() {
  local target
  for target in $(mounts_in_root); do
    umount -l "$target" || true
  done
  if [ -n "$(mounts_in_root)" ]; then
    echo "mounts are left in $root; it is not removed" >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}
mkdir -p "$folder"
remove_root
trap 'remove_root' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

echo "== Debian 13 root in $root (mmdebstrap)"
mmdebstrap --quiet --variant=apt --mode=root trixie "$root" "${mirrors[@]}"
# No service starts in the root while packages are installed.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The tree as it is in this work tree, edits not yet committed included, without build folders.
mkdir -p "$root/src" "$root/deb"
git ls-files -z --cached --others --exclude-standard | tar -c --null -T - | tar -x -C "$root/src"

# The package built here: the one the package tests made, or made now the same way, once the tests
# in the root are done.
debian12_package() {
  local debs=("$build"/package-test/tavrelo_*.deb)
  if [ ! -f "${debs[0]}" ]; then
    echo "== making the Debian 12 package ($build/package-test)" >&2
    ctest --test-dir "$build" -R '^package\.deb$' --output-on-failure >&2 || return 1
    debs=("$build"/package-test/tavrelo_*.deb)
  fi
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "not exactly one package in $build/package-test" >&2; return 1; }
  printf '%s\n' "${debs[0]}"
}

echo "== into the root"
status=0
export -f debian12_package
build=$build unshare --mount --pid --fork --kill-child --propagation private bash -c '
  set -e
  root=$1
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount -t tmpfs -o mode=755 dev "$root/dev"
  for node in null zero full random urandom tty; do
    touch "$root/dev/$node"
    mount --bind "/dev/$node" "$root/dev/$node"
  done
  ln -s /proc/self/fd "$root/dev/fd"
  mkdir -p "$root/dev/pts" "$root/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  ln -s pts/ptmx "$root/dev/ptmx"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmp "$root/tmp"
  mount -t tmpfs -o mode=755 run "$root/run"
  in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
      bash /src/tools/test-debian13.sh "$@"
  }
  status=0
  in_root --tests || status=1
  if deb=$(debian12_package); then
    cp "$deb" "$root/deb/"
    in_root --package "/deb/$(basename "$deb")" || status=1
  else
    status=1
  fi
  exit "$status"
' bash "$root" || status=$?

# What the run leaves to look at: the test log and the pictures.
rm -rf "$folder/Testing" "$folder/artifacts"
[ ! -d "$root/build/Testing" ] || cp -a "$root/build/Testing" "$folder/"
[ ! -d "$root/build/artifacts" ] || cp -a "$root/build/artifacts" "$folder/"
elapsed=$((SECONDS - started))
echo "Debian 13 part: $((elapsed / 60)) min $((elapsed % 60)) s"
exit "$status"
