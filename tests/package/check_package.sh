#!/usr/bin/env bash
# The Debian package file as a user gets it, without installing it here: its name and control
# fields, its menu and software-centre entries validated, no placeholder maker in any file, every
# icon size, the manual page, a stripped program, and no maintainer script that could leave
# anything behind a purge.
#
#   check_package.sh PACKAGE.deb ARCHITECTURE "ICON_SIZES"
#
# ARCHITECTURE is Debian's name for this machine's (dpkg --print-architecture), which the package
# is made for; ICON_SIZES the sizes the build draws the icon at, in pixels, blank-separated.
set -euo pipefail
source "$(dirname "$0")/../common/checks.sh"

usage='usage: check_package.sh PACKAGE.deb ARCHITECTURE "ICON_SIZES"'
deb=${1:?$usage}
arch=${2:?$usage}
read -ra icon_sizes <<<"${3:?$usage}"
[ -f "$deb" ] || fail "no package $deb"

scratch

need appstreamcli desktop-file-validate dpkg-deb file man

# --- The package file.
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
[ "$(basename "$deb")" = "tavrelo_${version}_$arch.deb" ] ||
  record_failure "the package file is $(basename "$deb"), not tavrelo_${version}_$arch.deb"
[ "$(field Package)" = tavrelo ] || record_failure "Package is \"$(field Package)\""
[ "$(field Architecture)" = "$arch" ] || record_failure "Architecture is \"$(field Architecture)\", not $arch"
depends=$(field Depends)
echo "Depends: $depends"
for needed in fonts-dejavu-extra qt6-translations-l10n libqt6widgets6 libc6; do
  [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] || record_failure "Depends lacks $needed"
done
[ "$(field Recommends)" = qt6-wayland ] || record_failure "Recommends is \"$(field Recommends)\", not qt6-wayland"

dpkg-deb -x "$deb" "$work/root"
root=$work/root

# The software-centre entry and the menu entry carry one id.
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfos[@]} -eq 1 ] && [ -f "${metainfos[0]}" ] || record_failure "not exactly one metainfo file"
metainfo=${metainfos[0]}
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
entry=$root/usr/share/applications/$id.desktop
[ -f "$entry" ] || record_failure "no menu entry named after the id $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || record_failure "the metainfo does not launch $id.desktop"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || record_failure "the metainfo has no release $version"
# The homepage the build was given is the package's Homepage field.
check_metainfo "$metainfo" "$(field Homepage)"
report=$(desktop-file-validate "$entry" 2>&1) && [ -z "$report" ] || record_failure "desktop-file-validate: $report"

# A made-up maker must reach no file: an earlier caption showed one to every user.
if grep -rlE 'tavrelo\.invalid|Tavrelo-Entwicklung' "$root" >"$work/placeholders"; then
  record_failure "placeholder name or address in: $(tr '\n' ' ' <"$work/placeholders")"
fi

# Every icon size, each a PNG of its size, and the scalable drawing.
for size in "${icon_sizes[@]}"; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/tavrelo.png
  if [ -f "$icon" ]; then
    check_png_icon "$icon" "$size"
  else
    record_failure "no ${size}x$size icon"
  fi
done
file -b "$root/usr/share/icons/hicolor/scalable/apps/tavrelo.svg" | grep -q SVG || record_failure "no scalable SVG icon"

# The manual page, compressed without name or date (bytes 4 to 7 of a gzip file are the date).
page=$root/usr/share/man/man1/tavrelo.1.gz
if gzip -t "$page" 2>/dev/null; then
  [ "$(od -An -tx1 -j4 -N4 "$page" | tr -d ' \n')" = 00000000 ] || record_failure "the manual page's gzip carries a date"
  zcat "$page" | grep -q '^\.SH TASTEN' || record_failure "the manual page has no section on the keys"
  zcat "$page" >"$work/tavrelo.1"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$work/tavrelo.1" 2>&1 >/dev/null) || true
  [ -z "$warnings" ] || record_failure "the manual page renders with warnings: $warnings"
else
  record_failure "no compressed manual page usr/share/man/man1/tavrelo.1.gz"
fi
file -b "$root/usr/bin/tavrelo" | grep -q ', stripped' || record_failure "the program is not stripped"

# What dpkg does on install and purge is all in the file list: no maintainer script runs, and no
# configuration file stays after a removal.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's:^\./::' | grep -v '^$' | sort >"$work/control-files"
unexpected=$(grep -vxE 'control|md5sums' "$work/control-files" | tr '\n' ' ' || true)
[ -z "$unexpected" ] || record_failure "the package carries more than control and md5sums: $unexpected"

verdict "check(s) of the package"
