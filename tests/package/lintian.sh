#!/usr/bin/env bash
# Debian's own checker on the package file: no error and no warning, pedantic tags shown.
#
#   lintian.sh PACKAGE.deb
set -euo pipefail

deb=${1:?usage: lintian.sh PACKAGE.deb}
command -v lintian >/dev/null || { echo "FAIL: lintian is missing (tools/install-deps.sh test installs it)" >&2; exit 1; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
lintian --fail-on error,warning --info --pedantic "$deb" >"$log" 2>&1 || status=$?
# Run as root, lintian says that it would rather not be; that is no finding about the package.
grep -v 'running with root privileges' "$log" >&2 || true
[ "$status" -eq 0 ] || { echo "FAIL: lintian found errors or warnings" >&2; exit 1; }
echo "PASS"
