#!/usr/bin/env bash
# The packaged program carries the hardening Debian asks of its programs on this machine: what
# dpkg-buildflags gives (with every hardening feature on) is looked for in the program file itself,
# as Debian's own hardening check does, with readelf.
#
#   check_hardening.sh PACKAGE.deb
#
# - position-independent executable (always: Debian's compiler builds them);
# - stack protector (-fstack-protector*): the program calls __stack_chk_fail;
# - checked buffer functions (_FORTIFY_SOURCE): the program calls the C library's checked variants;
# - read-only relocations (-z relro): a GNU_RELRO segment;
# - immediate binding (-z now): BIND_NOW;
# - control-flow protection (-fcf-protection, where this Debian gives it): IBT and SHSTK marked;
# - no executable stack.
# Format-string checks act while compiling and leave nothing in the file to look for.
set -euo pipefail
source "$(dirname "$0")/../common/checks.sh"

deb=${1:?usage: check_hardening.sh PACKAGE.deb}
[ -f "$deb" ] || fail "no package $deb"
need dpkg-deb dpkg-buildflags readelf

scratch
dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/tavrelo
[ -f "$program" ] || fail "the package has no usr/bin/tavrelo"

flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cppflags=$(flags CPPFLAGS) cxxflags=$(flags CXXFLAGS) ldflags=$(flags LDFLAGS)
echo "dpkg-buildflags: CPPFLAGS=$cppflags"
echo "dpkg-buildflags: CXXFLAGS=$cxxflags"
echo "dpkg-buildflags: LDFLAGS=$ldflags"

readelf -hW "$program" >"$work/header"
readelf -dW "$program" >"$work/dynamic"
readelf -lW "$program" >"$work/segments"
readelf -nW "$program" >"$work/notes"
readelf --dyn-syms -W "$program" >"$work/symbols"

check() { # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    record_failure "$what"
  fi
}
has() { grep -Eq "$1" "$2"; }
# The functions the program imports, one a line; imports REGEX: one of them matches REGEX whole.
awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' "$work/symbols" >"$work/imports"
imports() { grep -Eqx "$1" "$work/imports"; }
asks() { [[ " $1 " == *" $2"* ]]; }

check "position-independent executable" \
  sh -c "grep -Eq 'Type:[[:space:]]+DYN' '$work/header' && grep -Eq 'FLAGS_1.*PIE' '$work/dynamic'"
if asks "$cxxflags" -fstack-protector; then
  check "stack protector (__stack_chk_fail)" imports '__stack_chk_fail'
fi
if asks "$cppflags" -D_FORTIFY_SOURCE; then
  check "checked buffer functions ($(grep -Ex '__[a-z_]+_chk' "$work/imports" | paste -sd' '))" \
    imports '__[a-z_]+_chk'
fi
if asks "$ldflags" -Wl,-z,relro; then
  check "read-only relocations (GNU_RELRO)" has 'GNU_RELRO' "$work/segments"
fi
if asks "$ldflags" -Wl,-z,now; then
  check "immediate binding (BIND_NOW)" has '(BIND_NOW|FLAGS[^_].*NOW)' "$work/dynamic"
fi
if asks "$cxxflags" -fcf-protection; then
  check "control-flow protection (IBT, SHSTK)" has 'x86 feature: IBT, SHSTK' "$work/notes"
fi
check "no executable stack" sh -c "grep -E 'GNU_STACK' '$work/segments' | grep -Eqv 'RWE'"

verdict "hardening check(s)"
