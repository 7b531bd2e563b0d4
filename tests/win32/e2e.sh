#!/bin/bash
# e2e.sh SCENARIO BUILD PREFIX ARTIFACTS: tavrelo.exe in a real Wine window on a private X server
# (Xvfb, openbox, German keyboard), typed at with xdotool, looked at with tavrelo-probe.exe.
# Scenarios: six_corners, error_box, dpi96, dpi144. Every wait is bounded and waits on a state.
set -u
scenario=$1 build=$2 prefix=$3 artifacts=$4
loader=/usr/lib/wine/wine64
export WINEPREFIX=$prefix WINEDEBUG=-all LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
mkdir -p "$artifacts"
work=$(mktemp -d /tmp/tavrelo-w32e2e.XXXXXX)
xvfb_pid= wm_pid= program_pid=

cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
probe() { "$loader" "$build/tavrelo-probe.exe" "$@"; }
# Waits until every condition holds; prints the state it saw otherwise.
expect() { probe wait 5000 "$@" || fail "expected $*"; }

# The prefix once per build folder; the server it leaves is ended, so that this test's server
# starts on this test's display.
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; fail "wineboot"; }
  wineserver -k 2>/dev/null
fi

Xvfb -displayfd 5 -screen 0 1280x900x24 -nolisten tcp 5>"$work/display" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb gave no display"
export DISPLAY=:$(cat "$work/display")
setxkbmap de || fail "setxkbmap de"
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!

wineserver -p
case $scenario in
  dpi96) dpi=96 ;;
  dpi144) dpi=144 ;;
  *) dpi=120 ;;
esac
"$loader" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1 \
  || fail "setting LogPixels"

"$loader" "$build/tavrelo.exe" &
program_pid=$!
probe wait 15000 window=shown focus=EditGehrungsWinkel || fail "the window did not come up"

# The program's exit code once Esc has been released in it.
ends_on_escape() {
  xdotool key Escape
  for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$program_pid" 2>/dev/null && fail "Esc did not end the program"
  wait "$program_pid"; status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "exit code $status after Esc"
  echo "Esc ended the program with exit code 0"
}

case $scenario in
  six_corners)
    # The start values, the focus in the miter field with its whole text selected.
    expect EditEckenanzahl=4 EditEckWinkel=90,0 EditGehrungsWinkel=45.00 EditLaengendifferenz=40,0 \
      EditFriesbreite=40,0 focus=EditGehrungsWinkel selection=0:5
    # Shift+Tab twice into the corner count, whose text the dialog manager selects.
    xdotool key shift+Tab shift+Tab
    expect focus=EditEckenanzahl selection=0:1
    xdotool type 6
    expect EditEckenanzahl=6 EditEckWinkel=120,0 EditGehrungsWinkel=60,00 EditLaengendifferenz=23,1
    probe state
    import -window root "$artifacts/win32-six-corners.png" || fail "screenshot"
    ends_on_escape
    ;;
  error_box)
    # Tab twice from the miter field: past the result into the frieze width.
    xdotool key Tab Tab
    expect focus=EditFriesbreite selection=0:4
    xdotool key End X
    expect boxes=1 box.title=Tavrelo "box.text='40,0X' ist kein gültiger Gleitkommawert." box.owner=Form1
    xdotool key Return
    expect boxes=0 focus=EditFriesbreite EditFriesbreite=40,0X
    # Back to a number: its result follows, and no second box came.
    xdotool key BackSpace
    xdotool key BackSpace
    xdotool type 5
    expect EditFriesbreite=40,5 EditLaengendifferenz=40,5 boxes=0
    ends_on_escape
    ;;
  dpi96|dpi144)
    probe layout $dpi || fail "a caption is cut at $dpi dpi"
    expect name.EditEckenanzahl="Anzahl der Ecken" name.EditEckWinkel=Eckwinkel \
      name.EditGehrungsWinkel=Gehrungswinkel "name.EditLaengendifferenz=Längendifferenz" \
      name.EditFriesbreite=Friesbreite
    probe state
    import -window root "$artifacts/win32-$scenario.png" || fail "screenshot"
    ends_on_escape
    ;;
  *) fail "no scenario $scenario" ;;
esac
echo "PASS $scenario"
