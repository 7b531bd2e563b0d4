#!/usr/bin/env bash
# The Debian package file as a user gets it, without installing it here: its name and control
# fields, its menu and software-centre entries validated, no placeholder maker in any file, every
# icon size, the manual page, a stripped program, and no maintainer script that could leave
# anything behind a purge.
#
#   check_package.sh PACKAGE.deb
set -euo pipefail
source "$(dirname "$0")/../common/checks.sh"

deb=${1:?usage: check_package.sh PACKAGE.deb}
[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }

scratch

need appstreamcli desktop-file-validate dpkg-deb file man

# --- The package file.
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
[ "$(basename "$deb")" = "tavrelo_${version}_amd64.deb" ] ||
  fail "the package file is $(basename "$deb"), not tavrelo_${version}_amd64.deb"
[ "$(field Package)" = tavrelo ] || fail "Package is \"$(field Package)\""
[ "$(field Architecture)" = amd64 ] || fail "Architecture is \"$(field Architecture)\""
depends=$(field Depends)
echo "Depends: $depends"
for needed in fonts-dejavu-extra qt6-translations-l10n libqt6widgets6 libc6; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || fail "Depends lacks $needed"
done
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is \"$(field Recommends)\", not qt6-wayland"

dpkg-deb -x "$deb" "$work/root"
root=$work/root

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

# What dpkg does on install and purge is all in the file list: no maintainer script runs, and no
# configuration file stays after a removal.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's:^\./::' | grep -v '^$' | sort >"$work/control-files"
unexpected=$(grep -vxE 'control|md5sums' "$work/control-files" | tr '\n' ' ' || true)
[ -z "$unexpected" ] || fail "the package carries more than control and md5sums: $unexpected"

verdict "check(s) of the package"
