#!/usr/bin/env bash
# installer.sh SETUP PREFIX VERSION WINE64 BUILT_PROGRAM: the installer in a fresh Wine prefix of its own, with a
# server of its own: a silent install; the program, the uninstaller, the Start-menu shortcut and the
# uninstall entry (64-bit registry view) are there; the installed program is the one built; a
# silent uninstall leaves none of them. The prefix is removed again unless something failed.
set -eu
setup=$1 prefix=$2 version=$3 wine64=$4 built=$5
export WINEPREFIX="$prefix" WINEDEBUG=-all
rm -rf "$prefix"
mkdir -p "$prefix"
xvfb_pid=
stop_all() {
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || wait "$xvfb_pid" 2>/dev/null || true
  rm -f "$prefix.display"
}
fail() { echo "FAIL: $*" >&2; stop_all; exit 1; }
trap stop_all EXIT
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >"$prefix/../installer-wineboot.log" 2>&1 || fail "wineboot -i"

drive_c="$prefix/drive_c"
program_dir="$drive_c/Program Files/Tavrelo"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavrelo.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrelo'

"$wine64" "$setup" /S </dev/null || fail "the silent install ended with $?"
[ -f "$program_dir/tavrelo.exe" ] || fail "no tavrelo.exe in $program_dir"
[ -f "$program_dir/uninstall.exe" ] || fail "no uninstall.exe in $program_dir"
[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
[ ! -e "$drive_c/Program Files (x86)/Tavrelo" ] || fail "installed into the 32-bit Program Files"

# The entry as the 64-bit view shows it; `reg query` reads what the server holds, written to
# system.reg or not.
entry=$("$wine64" reg query "$key" /reg:64 </dev/null | tr -d '\r') || fail "no uninstall key $key"
printf "%s\n" "$entry"
expect() {
  printf "%s\n" "$entry" | grep -Eq "^ +$1 +REG_SZ +$2\$" || fail "uninstall value $1 is not $2"
}
expect DisplayName 'Tavrelo'
expect DisplayVersion "$version"
expect DisplayIcon 'C:\\Program Files\\Tavrelo\\tavrelo\.exe,0'
expect UninstallString '"C:\\Program Files\\Tavrelo\\uninstall\.exe"'
expect QuietUninstallString '"C:\\Program Files\\Tavrelo\\uninstall\.exe" /S'
printf "%s\n" "$entry" | grep -Eq '^ +Publisher +REG_SZ' || fail "no Publisher value"

# The installed program is the one built, which the window tests drive.
cmp -s "$program_dir/tavrelo.exe" "$built" || fail "the installed tavrelo.exe differs from $built"

# The uninstaller copies itself away and returns at once: wait for its work, bounded.
"$wine64" "$program_dir/uninstall.exe" /S </dev/null || fail "the silent uninstall ended with $?"
waited=0
while [ -e "$program_dir" ] || [ -e "$shortcut" ]; do
  [ "$waited" -lt 300 ] || fail "after 30 s the uninstall has left: $(ls -A "$program_dir" 2>/dev/null) $(ls "$shortcut" 2>/dev/null)"
  sleep 0.1
  waited=$((waited + 1))
done
if "$wine64" reg query "$key" /reg:64 </dev/null >/dev/null 2>&1; then
  fail "the uninstall key is still there"
fi
stop_all
trap - EXIT
rm -rf "$prefix" "$prefix/../installer-wineboot.log"
echo "installed, ran and uninstalled without a trace"
