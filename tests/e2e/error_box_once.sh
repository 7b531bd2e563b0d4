#!/usr/bin/env bash
# A key held as the error box opens, in a real X server: the box comes once.
#
#   error_box_once.sh PROGRAM ARTIFACTS_DIR
#
# In the frieze width, End and then Shift+x: the x's release shows "'40,0X' ist kein gültiger
# Gleitkommawert."; the Shift, still down as the box opened, comes up in the box, and Return closes
# it. The text has not changed since the x's release answered it, so no second box follows. The same
# with Ctrl+V pasting "x". After each box, BackSpace takes the letter away again and the width is
# copied back: had a second box opened, the keys would have gone to it. Every wait is bounded;
# Xvfb, the window manager and the program are stopped on any exit.
set -euo pipefail

program=${1:?usage: error_box_once.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: error_box_once.sh PROGRAM ARTIFACTS_DIR}
source "$(dirname "$0")/../common/desktop.sh"
desktop_begin e2e-error-box-once "$artifacts"

desktop_need_tools Xvfb openbox xdotool xclip setxkbmap import
desktop_need_german_locale
[ -x "$program" ] || fail "$program is not built"

desktop_start_xvfb
desktop_start_openbox
desktop_run setxkbmap -layout de || fail "setxkbmap cannot set the German layout"

DESKTOP_OUT="$DESKTOP_SCRATCH/tavrelo.out" desktop_start tavrelo LC_ALL=de_DE.UTF-8 "$program"
app_pid=$DESKTOP_PID
DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/tavrelo.out")

window=$(desktop_run timeout "$(desktop_limit 20)" xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Tavrelo' |
  head -n 1) || fail "no visible window titled Tavrelo… within $(desktop_limit 20) s"
[ -n "$window" ] || fail "no visible window titled Tavrelo…"
active_window() { [ "$(desktop_run xdotool getactivewindow)" = "$window" ]; }
wait_until 20 "keyboard focus on the window" active_window

keys() { desktop_run xdotool key --clearmodifiers --delay 30 "$@" || fail "xdotool could not type $*"; }
box_windows() { desktop_run xdotool search --onlyvisible --pid "$app_pid" --name '^Tavrelo$' | grep -vx "$window" || true; }
box_open() { [ -n "$(box_windows)" ]; }
box_closed() { ! box_open; }

# The box's message, selected with three clicks into its text, as the primary selection.
box_message() {
  local box marker holder geometry width height
  box=$(box_windows | head -n 1)
  marker="tavrelo-test-$RANDOM$RANDOM"
  printf '%s' "$marker" >"$DESKTOP_SCRATCH/primary"
  desktop_start primary xclip -quiet -i -selection primary "$DESKTOP_SCRATCH/primary"
  holder=$DESKTOP_PID
  primary_is_marker() { [ "$(desktop_run timeout 5 xclip -o -selection primary)" = "$marker" ]; }
  wait_until 5 "the primary selection" primary_is_marker
  geometry=$(desktop_run xdotool getwindowgeometry --shell "$box")
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  [ -n "$width" ] && [ -n "$height" ] || fail "no size for the error box"
  desktop_run xdotool mousemove --window "$box" $((width * 3 / 5)) $((height * 3 / 10)) click --repeat 3 --delay 80 1
  primary_changed() { [ "$(desktop_run timeout 5 xclip -o -selection primary)" != "$marker" ]; }
  wait_until 10 "message selected in the box" primary_changed
  desktop_stop "$holder"
  desktop_run timeout 5 xclip -o -selection primary
}

# One error box for a key and the modifier held with it: its message, Return closes it, the focus
# comes back, BackSpace takes the letter away and the width reads 40,0 again.
one_box_for() {
  local what=$1 message=$2
  shift 2
  keys "$@"
  wait_until 20 "error box after $what" box_open
  [ "$(box_windows | wc -l)" -eq 1 ] || fail "more than one box after $what"
  desktop_run timeout 10 import -window root "$artifacts/e2e-error-box-once-$what.png" || fail "no screenshot of the screen"
  expect "the box's message after $what" "$message" "$(box_message)"
  keys Return
  wait_until 20 "error box closed after $what" box_closed
  wait_until 20 "keyboard focus on the window again after $what" active_window
  keys BackSpace
  expect_copied "frieze width after the box of $what" "40,0" ctrl+a ctrl+c
  box_closed || fail "a second box opened after $what"
}

# From the miter field two Tabs reach the frieze width.
keys Tab Tab
one_box_for shift-x "'40,0X' ist kein gültiger Gleitkommawert." End shift+x

printf 'x' >"$DESKTOP_SCRATCH/clipboard"
desktop_start clipboard xclip -quiet -i -selection clipboard "$DESKTOP_SCRATCH/clipboard"
clipboard_is_x() { [ "$(desktop_run timeout 5 xclip -o -selection clipboard)" = x ]; }
wait_until 5 "the clipboard" clipboard_is_x
one_box_for ctrl-v "'40,0x' ist kein gültiger Gleitkommawert." End ctrl+v

keys Escape
desktop_end_of_program "$app_pid" "Esc"
say "PASS"
