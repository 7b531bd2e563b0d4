#!/usr/bin/env bash
# The package installed by dpkg, used and purged again, all in a throw-away root of its own: dpkg
# unpacks it there with its own database and log, the installed program goes through the
# six-corner end-to-end test, and after the purge none of its files is left. The machine's own
# packages, database and log are not touched, so a Tavrelo installed here in any way stays as it is.
#
#   install_in_root.sh PACKAGE.deb ARTIFACTS_DIR
set -euo pipefail
source "$(dirname "$0")/../common/checks.sh"

deb=${1:?usage: install_in_root.sh PACKAGE.deb ARTIFACTS_DIR}
artifacts=${2:?usage: install_in_root.sh PACKAGE.deb ARTIFACTS_DIR}
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$deb" ] || fail "no package $deb"
mkdir -p "$artifacts"

scratch /tmp/tavrelo-package.XXXXXX

# An empty system for dpkg: a database that knows no package, and a log of its own. The
# dependencies are this machine's libraries, which the program finds in their usual places.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" "$root/var/log"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
dpkg=(dpkg "--root=$root" "--log=$root/var/log/dpkg.log")
[ "$(id -u)" -eq 0 ] || dpkg+=(--force-not-root)
# Everything but the database and the log, before and after.
tree() { (cd "$root" && find . -mindepth 1 | { grep -vE '^\./var(/lib(/dpkg(/.*)?)?|/log(/dpkg\.log)?)?$' || true; } | sort); }
tree >"$work/before"

echo "== installing into $root"
if ! PATH="$PATH:/usr/sbin:/sbin" "${dpkg[@]}" --force-depends -i "$deb" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  record_failure "dpkg -i $deb failed"
fi
status=$("${dpkg[@]}" -s tavrelo 2>/dev/null | sed -n 's/^Status: //p')
[ "$status" = "install ok installed" ] || record_failure "dpkg has tavrelo as \"$status\" after installing"
program=$root/usr/bin/tavrelo
if [ ! -x "$program" ]; then
  record_failure "no usr/bin/tavrelo after installing"
else
  echo "== the installed program in the end-to-end test"
  if bash "$here/../e2e/six_corners.sh" "$program" "$artifacts" >"$work/e2e.log" 2>&1; then
    echo "end-to-end test of the installed program: PASS"
  else
    cat "$work/e2e.log" >&2
    record_failure "the end-to-end test of the installed program failed"
  fi
  # With neither maker nor homepage in the metadata, the build gave neither: the title bar then
  # says just Tavrelo.
  if ! grep -qE '<developer_name>|<url ' "$root"/usr/share/metainfo/*.metainfo.xml; then
    grep -qE '^window [0-9]+: Tavrelo$' "$work/e2e.log" ||
      record_failure "the window title is not just \"Tavrelo\": $(grep '^window' "$work/e2e.log")"
  fi
fi

echo "== purging"
"${dpkg[@]}" --purge tavrelo >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; record_failure "dpkg --purge tavrelo failed"; }
status=$("${dpkg[@]}" -s tavrelo 2>/dev/null | sed -n 's/^Status: //p' || true)
case "$status" in
"" | *not-installed) ;;
*) record_failure "dpkg still has tavrelo as \"$status\" after the purge" ;;
esac
tree >"$work/after"
if left=$(comm -13 "$work/before" "$work/after") && [ -n "$left" ]; then
  record_failure "left behind after the purge: $(echo "$left" | tr '\n' ' ')"
else
  echo "purged: nothing of the package is left"
fi

verdict "check(s) of the installed package"
