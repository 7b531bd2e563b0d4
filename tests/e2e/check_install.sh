#!/usr/bin/env bash
# Installs the build into a fresh prefix, as `cmake --install` would for a user, and checks what a
# desktop needs from it: the program in bin, a valid menu entry whose Exec and Icon point at what
# was installed, a valid software-centre entry under the same id, the icon in the hicolor theme at
# every size, each drawn from the scalable drawing installed beside them, and the compressed manual
# page; and none of the files only the Debian package carries (its changelog and copyright in
# Debian's formats, lintian's notes), which have no place in a user's own prefix.
#
#   check_install.sh CMAKE BUILD_DIR BINDIR DATADIR "ICON_SIZES"
#
# ICON_SIZES are the sizes the build draws the icon at, in pixels, blank-separated.
# TAVRELO_HOMEPAGE in the environment is the homepage the build was given (empty: none).
set -euo pipefail
source "$(dirname "$0")/../common/checks.sh"

usage='usage: check_install.sh CMAKE BUILD_DIR BINDIR DATADIR "ICON_SIZES"'
cmake=${1:?$usage}
build=${2:?$usage}
bindir=${3:?$usage}
datadir=${4:?$usage}
read -ra icon_sizes <<<"${5:?$usage}"

scratch
prefix="$work/prefix"

if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install failed"
fi

program="$prefix/$bindir/tavrelo"
id=de.tavrelo.Tavrelo
entry="$prefix/$datadir/applications/$id.desktop"
metainfo="$prefix/$datadir/metainfo/$id.metainfo.xml"

[ -f "$program" ] && [ -x "$program" ] || record_failure "no executable $bindir/tavrelo"

# key KEY: the value of KEY in the [Desktop Entry] group.
key() { sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$entry"; }

if [ ! -f "$entry" ]; then
  record_failure "no menu entry $datadir/applications/$id.desktop"
else
  if ! command -v desktop-file-validate >/dev/null; then
    record_failure "desktop-file-validate is missing (tools/install-deps.sh installs desktop-file-utils)"
  elif ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
    record_failure "desktop-file-validate: $report"
  fi
  for pair in "Type=Application" "Exec=tavrelo" "Icon=tavrelo" "Categories=Utility;Calculator;" \
    "Terminal=false"; do
    [ "$(key "${pair%%=*}")" = "${pair#*=}" ] || record_failure "the entry lacks $pair (has \"$(key "${pair%%=*}")\")"
  done
  # German texts: the name is the program's, the comment says what it is for in German.
  [ "$(key Name)" = "Tavrelo" ] || record_failure "Name is \"$(key Name)\", not Tavrelo"
  case "$(key Comment)" in
  *Gehrungswinkel*) ;;
  *) record_failure "the German comment is missing (Comment=\"$(key Comment)\")" ;;
  esac
  # What a launcher runs: the Exec word must be the installed program.
  [ -x "$prefix/$bindir/$(key Exec | cut -d' ' -f1)" ] || record_failure "Exec does not name the installed program"
fi

if [ ! -f "$metainfo" ]; then
  record_failure "no software-centre entry $datadir/metainfo/$id.metainfo.xml"
elif ! command -v appstreamcli >/dev/null; then
  record_failure "appstreamcli is missing (tools/install-deps.sh installs appstream)"
else
  check_metainfo "$metainfo" "${TAVRELO_HOMEPAGE:-}"
  grep -q "<id>$id</id>" "$metainfo" || record_failure "the software-centre entry's id is not $id"
fi

theme="$prefix/$datadir/icons/hicolor"
for size in "${icon_sizes[@]}"; do
  icon="$theme/${size}x$size/apps/tavrelo.png"
  if [ -f "$icon" ]; then
    check_png_icon "$icon" "$size"
  else
    record_failure "no icon $datadir/icons/hicolor/${size}x$size/apps/tavrelo.png"
  fi
done
svg="$theme/scalable/apps/tavrelo.svg"
grep -q '<svg' "$svg" 2>/dev/null || record_failure "no scalable icon hicolor/scalable/apps/tavrelo.svg"
# Every size is the scalable drawing drawn at that size, the 32 x 32 one too: one picture, one source.
if ! command -v rsvg-convert >/dev/null; then
  record_failure "rsvg-convert is missing (tools/install-deps.sh installs librsvg2-bin)"
elif [ -f "$svg" ]; then
  for size in "${icon_sizes[@]}"; do
    icon="$theme/${size}x$size/apps/tavrelo.png"
    [ -f "$icon" ] || continue
    rsvg-convert -w "$size" -h "$size" -o "$work/drawn-$size.png" "$svg" ||
      { record_failure "rsvg-convert could not draw the scalable icon at $size"; continue; }
    cmp -s "$work/drawn-$size.png" "$icon" || record_failure "the ${size}x$size icon is not the scalable drawing at that size"
  done
fi

page="$prefix/$datadir/man/man1/tavrelo.1.gz"
gzip -t "$page" 2>/dev/null || record_failure "no compressed manual page $datadir/man/man1/tavrelo.1.gz"

# Debian's own files belong to its package only.
for debian_file in "$datadir/lintian/overrides/tavrelo" "$datadir/doc/tavrelo/changelog.gz" \
  "$datadir/doc/tavrelo/changelog.Debian.gz" "$datadir/doc/tavrelo/copyright"; do
  [ ! -e "$prefix/$debian_file" ] || record_failure "the install holds the Debian package's $debian_file"
done

if [ "$failures" -gt 0 ]; then
  echo "installed files:" >&2
  (cd "$prefix" && find . -type f | sort) >&2
fi
verdict "check(s) of the install"
