#!/usr/bin/env bash
# Whether apt could install the package on this machine, asked without installing it: every
# dependency can be met from the configured archives or what is installed, and nothing has to be
# removed for it. Nothing changes on the machine, whatever Tavrelo is installed already.
#
#   check_apt.sh PACKAGE.deb
set -euo pipefail
source "$(dirname "$0")/../common/checks.sh"

deb=${1:?usage: check_apt.sh PACKAGE.deb}
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
need apt-get
scratch
log=$work/apt.log

# check WHAT COMMAND...: COMMAND is an apt-get simulation; it must succeed and remove nothing.
check() {
  local what=$1
  shift
  if ! env DEBIAN_FRONTEND=noninteractive "$@" >"$log" 2>&1; then
    cat "$log" >&2
    record_failure "$what: apt cannot do it"
    return
  fi
  if grep -q '^Remv ' "$log"; then
    grep '^Remv ' "$log" >&2
    record_failure "$what: apt would remove packages"
  fi
  grep -E '^(Inst|Conf) ' "$log" || true
}

# The package itself. Where the same version is installed already, apt has nothing to do and says so.
check "apt-get install ./$(basename "$deb")" apt-get install --simulate -q "$deb"
grep -qE '^Inst tavrelo |tavrelo is already the newest version' "$log" ||
  { cat "$log" >&2; record_failure "apt would not install tavrelo from $deb"; }

# Its dependencies and recommendation on their own, which apt checks also where Tavrelo is installed.
wanted=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
[ -z "$recommends" ] || wanted="$wanted, $recommends"
check "apt-get satisfy \"$wanted\"" apt-get satisfy --simulate -q "$wanted"

verdict "apt check(s)"
