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
# - control-flow protection (-fcf-protection, where this Debian gives it): every code address the
#   program keeps is a landing pad (ENDBR64), and the program is marked for IBT and SHSTK where the
#   C library's start files let the linker mark it;
# - no executable stack.
# Format-string checks act while compiling and leave nothing in the file to look for.
set -euo pipefail
source "$(dirname "$0")/../common/checks.sh"

deb=${1:?usage: check_hardening.sh PACKAGE.deb}
[ -f "$deb" ] || fail "no package $deb"
need dpkg-deb dpkg-buildflags readelf od c++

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
  # Every address of its own code the program keeps (its virtual functions, the initialisers and
  # functions it hands to others, all as relative relocations into .text) is a place an indirect
  # jump may land, and so starts with ENDBR64 (f3 0f 1e fa) when the code was built for it.
  read -r text_addr text_offset text_size < <(readelf -SW "$program" | awk '$2 == ".text" { print $4, $5, $6 }')
  text_addr=$((16#$text_addr)) text_offset=$((16#$text_offset)) text_size=$((16#$text_size))
  targets=0
  unmarked=()
  for target in $(readelf -rW "$program" | awk '$3 == "R_X86_64_RELATIVE" { print $4 }' | sort -u); do
    target=$((16#$target))
    [ "$target" -ge "$text_addr" ] && [ "$target" -lt $((text_addr + text_size)) ] || continue
    targets=$((targets + 1))
    [ "$(od -An -tx1 -j $((target - text_addr + text_offset)) -N4 "$program" | tr -d ' \n')" = f30f1efa ] ||
      unmarked+=("$(printf '%x' "$target")")
  done
  check "control-flow protection: ENDBR64 at each of the $targets code addresses the program keeps" \
    sh -c "[ $targets -gt 0 ] && [ ${#unmarked[@]} -eq 0 ]"
  [ ${#unmarked[@]} -eq 0 ] || echo "without ENDBR64: ${unmarked[*]:0:20}" >&2
  # The linker marks the program for IBT and SHSTK only when every object in it is marked, the C
  # library's start files among them; where they are not (Debian 13's are not, so none of its
  # programs is marked), the mark cannot be asked for.
  unmarked_start=()
  for start in Scrt1.o crti.o crtn.o; do
    readelf -nW "$(c++ -print-file-name="$start")" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' ||
      unmarked_start+=("$start")
  done
  if [ ${#unmarked_start[@]} -eq 0 ]; then
    check "control-flow protection marked (IBT, SHSTK)" has 'x86 feature: IBT, SHSTK' "$work/notes"
  else
    echo "not asked: the IBT and SHSTK mark, as the C library's ${unmarked_start[*]} carry none"
  fi
fi
check "no executable stack" sh -c "grep -E 'GNU_STACK' '$work/segments' | grep -Eqv 'RWE'"

verdict "hardening check(s)"
