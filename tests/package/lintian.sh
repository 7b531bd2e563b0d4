#!/usr/bin/env bash
# Debian's own checker on the package file: no error and no warning, pedantic tags shown.
#
#   lintian.sh PACKAGE.deb
#
# TAVRELO_HOMEPAGE in the environment is the homepage the build was given (empty: none). A build
# given no web address has no homepage for the software-centre entry, which AppStream 1.0
# (Debian 13) warns about and lintian there reports as a failed validation of the entry: that one
# finding is let pass for such a build, where lintian knows it; check_metainfo (checks.sh) holds the
# entry itself to no other finding, and any other error or warning fails here.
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
if [ "$status" -ne 0 ] && [ -z "${TAVRELO_HOMEPAGE:-}" ] \
  && grep -q '^W: tavrelo: appstream-metadata-validation-failed' "$log" \
  && ! grep -E '^[EW]: ' "$log" | grep -qv '^W: tavrelo: appstream-metadata-validation-failed'; then
  echo "the software-centre entry of a build without a web address has no homepage: let pass" >&2
  status=0
fi
[ "$status" -eq 0 ] || record_failure "lintian found errors or warnings"
verdict "lintian check(s)"
