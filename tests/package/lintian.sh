#!/usr/bin/env bash
# Debian's own checker on the package file: no error and no warning, pedantic tags shown.
#
#   lintian.sh PACKAGE.deb
set -euo pipefail
source "$(dirname "$0")/../common/checks.sh"

deb=${1:?usage: lintian.sh PACKAGE.deb}
need lintian
scratch
log=$work/lintian.log
status=0
lintian --fail-on error,warning --info --pedantic "$deb" >"$log" 2>&1 || status=$?
# Run as root, lintian says that it would rather not be; that is no finding about the package.
grep -v 'running with root privileges' "$log" >&2 || true
[ "$status" -eq 0 ] || record_failure "lintian found errors or warnings"
verdict "lintian check(s)"
