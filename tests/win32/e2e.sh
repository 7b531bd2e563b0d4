#!/bin/bash
# e2e.sh SCENARIO BUILD PREFIX ARTIFACTS: tavrelo.exe in a real Wine window on a private X server
# (Xvfb, openbox, German keyboard), typed at with xdotool, looked at with tavrelo-probe.exe.
# Scenarios: six_corners, error_box, dpi96, dpi144, key_held_away, paste, separator, click.
# Every wait is bounded and waits on a state.
set -u
scenario=$1 build=$2 prefix=$3 artifacts=$4
loader=/usr/lib/wine/wine64
export WINEPREFIX=$prefix WINEDEBUG=-all LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
mkdir -p "$artifacts"
work=$(mktemp -d /tmp/tavrelo-w32e2e.XXXXXX)
xvfb_pid= wm_pid= program_pid= other_pid=

cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null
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

# No key repeats within a scenario: a key held across a slow step would type itself again.
Xvfb -displayfd 5 -screen 0 1280x900x24 -nolisten tcp -ardelay 60000 5>"$work/display" &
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

# The comma of de-DE as the decimal separator, whatever an earlier scenario chose.
"$loader" reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d , /f >/dev/null 2>&1 \
  || fail "setting sDecimal"

"$loader" "$build/tavrelo.exe" &
program_pid=$!
probe wait 15000 window=shown focus=EditGehrungsWinkel || fail "the window did not come up"

# The window's X id, for activating it again.
tavrelo_window=$(xdotool search --sync --onlyvisible --name '^Tavrelo' | head -1)
[ -n "$tavrelo_window" ] || fail "no X window named Tavrelo"

# Another program's window, active and with the keyboard, until Tavrelo's is activated again.
other_window() {
  xmessage -name other -title other "another program" &
  other_pid=$!
  other=$(xdotool search --sync --onlyvisible --name '^other$' | head -1)
  [ -n "$other" ] || fail "the other window did not come up"
}

# Clicks into a field's middle.
click_into() {
  local place
  place=$(probe center "$1" | tr -d '\r') || fail "no place for $1"
  xdotool mousemove $place click 1
}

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
    expect EditEckenanzahl=6 EditEckWinkel=120,0 EditGehrungsWinkel=60,00 EditLaengendifferenz=23,1 \
      "description.Imagegehrung=Zwei Bretter, Gehrungswinkel 60,00"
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
      name.EditFriesbreite=Friesbreite "name.Imagegehrung=Skizze der Gehrung" \
      "description.Imagegehrung=Zwei Bretter, Gehrungswinkel 45,00"
    probe state
    import -window root "$artifacts/win32-$scenario.png" || fail "screenshot"
    ends_on_escape
    ;;
  key_held_away)
    # 6 goes down in the corner count, the keyboard goes to another window before it comes up: the
    # field's new text counts all the same.
    xdotool key shift+Tab shift+Tab
    expect focus=EditEckenanzahl selection=0:1
    other_window
    xdotool windowactivate --sync "$tavrelo_window"
    expect focus=EditEckenanzahl
    xdotool keydown 6
    expect EditEckenanzahl=6
    xdotool windowactivate --sync "$other" keyup 6
    expect EditEckenanzahl=6 EditEckWinkel=120,0 EditGehrungsWinkel=60,00 EditLaengendifferenz=23,1
    xdotool windowactivate --sync "$tavrelo_window"
    expect focus=EditEckenanzahl EditEckenanzahl=6 EditEckWinkel=120,0 EditGehrungsWinkel=60,00 \
      EditLaengendifferenz=23,1
    ends_on_escape
    ;;
  paste)
    # Ctrl+V over the selected corner count, then the edit's own menu's paste over it again.
    printf 6 | xclip -selection clipboard || fail "xclip"
    xdotool key shift+Tab shift+Tab
    expect focus=EditEckenanzahl selection=0:1
    xdotool key ctrl+v
    expect EditEckenanzahl=6 EditEckWinkel=120,0 EditGehrungsWinkel=60,00 EditLaengendifferenz=23,1
    printf 8 | xclip -selection clipboard || fail "xclip"
    xdotool key ctrl+a
    expect selection=0:1
    # The menu: Undo, Cut, Copy, Paste, Delete, Select all; the fourth item pastes.
    xdotool key shift+F10
    sleep 0.5
    import -window root "$artifacts/win32-paste-menu.png" || fail "screenshot"
    xdotool key Down Down Down Down Return
    expect EditEckenanzahl=8 EditEckWinkel=135,0 EditGehrungsWinkel=67,50 EditLaengendifferenz=16,6
    ends_on_escape
    ;;
  separator)
    # The frieze width's result with the comma of the start, then with the point the user chose
    # since: the next result carries the new separator.
    xdotool key Tab Tab
    expect focus=EditFriesbreite selection=0:4
    xdotool type 25
    expect EditFriesbreite=25 EditLaengendifferenz=25,0
    "$loader" reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d . /f >/dev/null 2>&1 \
      || fail "setting sDecimal"
    probe settings-changed intl || fail "broadcasting the change"
    xdotool key BackSpace
    xdotool type 6
    expect EditFriesbreite=26 EditLaengendifferenz=26.0
    ends_on_escape
    ;;
  click)
    # A click into a field puts the caret there and selects nothing, whether the window was active
    # or another one was.
    click_into EditFriesbreite
    expect focus=EditFriesbreite EditFriesbreite=40,0
    probe state | tr -d '\r' | grep -Eq '^selection=([0-9]+):\1$' || { probe state; fail "the click selected text"; }
    other_window
    click_into EditEckWinkel
    expect focus=EditEckWinkel
    probe state | tr -d '\r' | grep -Eq '^selection=([0-9]+):\1$' || { probe state; fail "the activating click selected text"; }
    ends_on_escape
    ;;
  *) fail "no scenario $scenario" ;;
esac
echo "PASS $scenario"
