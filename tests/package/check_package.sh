#!/usr/bin/env bash
# The Debian package as a user gets it: checked by lintian, its menu and software-centre entries
# validated, installed with apt (which fetches what it depends on), the installed program driven
# through the six-corner end-to-end test, then purged, leaving none of its files behind.
#
#   check_package.sh PACKAGE.deb ARTIFACTS_DIR
#
# Installing needs root; without it the checks of the package file still run and the installation
# is skipped with a message. The purge runs whatever fails after the installation.
set -euo pipefail

deb=${1:?usage: check_package.sh PACKAGE.deb ARTIFACTS_DIR}
artifacts=${2:?usage: check_package.sh PACKAGE.deb ARTIFACTS_DIR}
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
mkdir -p "$artifacts"

work=$(mktemp -d)
installed=""
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  local status=$?
  if [ -n "$installed" ]; then
    echo "== purging the package"
    apt-get purge -y -q -o DPkg::Lock::Timeout=600 tavrelo >"$work/purge.log" 2>&1 ||
      { cat "$work/purge.log" >&2; echo "FAIL: apt-get purge tavrelo failed" >&2; status=1; }
  fi
  rm -rf "$work"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

for tool in lintian appstreamcli desktop-file-validate dpkg-deb apt-get file; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
done

# --- The package file.
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
[ "$(basename "$deb")" = "tavrelo_${version}_amd64.deb" ] ||
  fail "the package file is $(basename "$deb"), not tavrelo_${version}_amd64.deb"
[ "$(field Package)" = tavrelo ] || fail "Package is \"$(field Package)\""
[ "$(field Architecture)" = amd64 ] || fail "Architecture is \"$(field Architecture)\""
depends=$(field Depends)
echo "Depends: $depends"
for needed in fonts-dejavu-extra libqt6widgets6 libc6; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || fail "Depends lacks $needed"
done
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is \"$(field Recommends)\", not qt6-wayland"

echo "== lintian"
start=$SECONDS
if ! lintian --fail-on error,warning --info --pedantic "$deb" >"$work/lintian.log" 2>&1; then
  fail "lintian found errors or warnings"
fi
grep -v 'running with root privileges' "$work/lintian.log" >&2 || true
echo "lintian took $((SECONDS - start)) s"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
(cd "$root" && find . -type f | sort) >"$work/files"

# The software-centre entry and the menu entry carry one id.
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfos[@]} -eq 1 ] && [ -f "${metainfos[0]}" ] || fail "not exactly one metainfo file"
metainfo=${metainfos[0]}
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
entry=$root/usr/share/applications/$id.desktop
[ -f "$entry" ] || fail "no menu entry named after the id $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "the metainfo has no release $version"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate --no-net failed"; }
report=$(desktop-file-validate "$entry" 2>&1) && [ -z "$report" ] || fail "desktop-file-validate: $report"

# A made-up maker must reach no file: an earlier caption showed one to every user.
if grep -rlE 'tavrelo\.invalid|Tavrelo-Entwicklung' "$root" >"$work/placeholders"; then
  fail "placeholder name or address in: $(tr '\n' ' ' <"$work/placeholders")"
fi

# Every icon size, each a PNG of its size, and the scalable drawing.
for size in 16 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/tavrelo.png
  if [ ! -f "$icon" ]; then
    fail "no ${size}x$size icon"
    continue
  fi
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  [ "${header:0:16}" = "89504e470d0a1a0a" ] || fail "the ${size}x$size icon is not a PNG"
  [ "${header:32:16}" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "the ${size}x$size icon is ${header:32:16}"
done
file -b "$root/usr/share/icons/hicolor/scalable/apps/tavrelo.svg" | grep -q SVG || fail "no scalable SVG icon"

# The manual page, compressed without name or date (bytes 4 to 7 of a gzip file are the date).
page=$root/usr/share/man/man1/tavrelo.1.gz
if gzip -t "$page" 2>/dev/null; then
  [ "$(od -An -tx1 -j4 -N4 "$page" | tr -d ' \n')" = 00000000 ] || fail "the manual page's gzip carries a date"
  zcat "$page" | grep -q '^\.SH TASTEN' || fail "the manual page has no section on the keys"
  zcat "$page" >"$work/tavrelo.1"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/tavrelo.1" 2>&1 >/dev/null) || true
  [ -z "$warnings" ] || fail "the manual page renders with warnings: $warnings"
else
  fail "no compressed manual page usr/share/man/man1/tavrelo.1.gz"
fi
file -b "$root/usr/bin/tavrelo" | grep -q ', stripped' || fail "the program is not stripped"

# --- Installed with apt, used, purged.
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing the package needs root; the package file itself passed the checks above"
elif dpkg-query -W -f='${Status}' tavrelo 2>/dev/null | grep -q 'install ok installed'; then
  fail "tavrelo is installed already; remove it first (apt-get purge tavrelo) so this test can own it"
else
  echo "== installing with apt"
  installed=yes
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=600 "$deb" \
    >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    fail "apt-get install $deb failed"
  else
    [ -x /usr/bin/tavrelo ] || fail "no /usr/bin/tavrelo after installing"
    echo "== the installed program in the end-to-end test"
    if bash "$here/../e2e/six_corners.sh" /usr/bin/tavrelo "$artifacts" >"$work/e2e.log" 2>&1; then
      echo "end-to-end test of /usr/bin/tavrelo: PASS"
    else
      cat "$work/e2e.log" >&2
      fail "the end-to-end test of /usr/bin/tavrelo failed"
    fi
    # With neither maker nor homepage in the metadata, the build gave neither: the title bar then
    # says just Tavrelo.
    if ! grep -qE '<developer_name>|<url ' "$metainfo"; then
      grep -qE '^window [0-9]+: Tavrelo$' "$work/e2e.log" ||
        fail "the window title is not just \"Tavrelo\": $(grep '^window' "$work/e2e.log")"
    fi
  fi
  echo "== purging"
  apt-get purge -y -q -o DPkg::Lock::Timeout=600 tavrelo >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log" >&2; fail "apt-get purge tavrelo failed"; }
  installed=""
  status=$(dpkg-query -W -f='${Status}' tavrelo 2>/dev/null || true)
  case "$status" in
  "" | *not-installed) ;;
  *) fail "dpkg still has tavrelo as \"$status\" after the purge" ;;
  esac
  left=0
  while IFS= read -r path; do
    if [ -e "/${path#./}" ]; then
      fail "left behind after the purge: /${path#./}"
      left=$((left + 1))
    fi
  done <"$work/files"
  for dir in /usr/share/doc/tavrelo; do
    if [ -e "$dir" ]; then
      fail "left behind after the purge: $dir"
      left=$((left + 1))
    fi
  done
  if [ "$left" -eq 0 ]; then
    echo "purged: none of the package's $(wc -l <"$work/files") files is left"
  fi
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) of the package failed" >&2
  exit 1
fi
echo "PASS"
