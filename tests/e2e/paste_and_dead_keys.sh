#!/usr/bin/env bash
# Tavrelo in a real X server with a German keyboard, given text the ways that press no key in the
# field: the middle button pastes the primary selection, and a dead key makes a character of the
# digit after it. The results must follow the field each time.
#
#   paste_and_dead_keys.sh PROGRAM ARTIFACTS_DIR
#
# The user empties the corner count and middle-clicks an "8" into it: miter 67,50, corner angle
# 135,0, and for the 40,0 frieze board a length difference of 16,6. Then in the frieze width
# 2, ^, 5 gives "2⁵", which is no number: the error box says so.
# Every wait is bounded; Xvfb, the window manager and the program are stopped on any exit.
set -euo pipefail

program=${1:?usage: paste_and_dead_keys.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: paste_and_dead_keys.sh PROGRAM ARTIFACTS_DIR}
source "$(dirname "$0")/../common/desktop.sh"
desktop_begin e2e-paste-and-dead-keys "$artifacts"

desktop_need_tools Xvfb openbox xdotool xclip setxkbmap import
desktop_need_german_locale
[ -x "$program" ] || fail "$program is not built"

desktop_start_xvfb
desktop_start_openbox
# The German layout, whose ^ key is a dead key.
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

# The focus starts in the miter field; three Tabs wrap around to the corner count, whose "4" the
# focus selects, and BackSpace empties it (a count on its way changes nothing yet).
keys Tab Tab Tab BackSpace

# An "8" selected in another program is the primary selection; the middle button pastes it where
# the mouse is, into the corner count. The window is laid out for a text height of 20 and 640
# pixels across; the count sits at 136..217 by 0..28 of that, scaled with the window.
# xclip holds the selection in the foreground for as long as it runs, and is stopped on exit.
primary_is() { [ "$(desktop_run timeout "$DESKTOP_CALL_SECONDS" xclip -o -selection primary)" = "$1" ]; }
hold_primary() {
  printf '%s' "$1" >"$DESKTOP_SCRATCH/primary"
  desktop_start primary xclip -quiet -i -selection primary "$DESKTOP_SCRATCH/primary"
  primary_holder=$DESKTOP_PID
  wait_until 5 "the primary selection" primary_is "$1"
}
hold_primary 8
width=$(desktop_run xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
[ -n "$width" ] || fail "no width for the window"
desktop_run xdotool mousemove --window "$window" $((176 * width / 640)) $((14 * width / 640)) click 2

# Tab on to the result field (corner angle, miter, result), where select-all and copy change
# nothing; then back into the miter and the corner angle, each copied on the key press before
# its field's own reaction to the release.
expect_copied "length difference after the middle button's 8" "16,6" Tab Tab Tab ctrl+a ctrl+c
expect_copied "miter angle after the middle button's 8" "67,50" shift+Tab ctrl+c
expect_copied "corner angle after the middle button's 8" "135,0" shift+Tab ctrl+c
desktop_run timeout "$DESKTOP_CALL_SECONDS" import -window root "$artifacts/e2e-middle-button.png" || fail "no screenshot of the screen"

# From the corner angle three Tabs reach the frieze width, all of it selected. 2, then the dead
# ^ and 5: the input context swallows both presses and hands over "⁵".
keys Tab Tab Tab 2 dead_circumflex 5

box_window() { desktop_run xdotool search --onlyvisible --pid "$app_pid" --name '^Tavrelo$' | grep -vx "$window" | head -n 1; }
box_open() { [ -n "$(box_window)" ]; }
wait_until 20 "error box" box_open
box=$(box_window)
desktop_run timeout "$DESKTOP_CALL_SECONDS" import -window root "$artifacts/e2e-dead-key-box.png" || fail "no screenshot of the screen"
# The box's text can be selected with the mouse, which hands it over as the primary selection: a
# triple click on the message, above the OK button and right of the stop icon.
primary_marker="tavrelo-test-$RANDOM$RANDOM"
desktop_stop "$primary_holder"
hold_primary "$primary_marker"
box_width=$(desktop_run xdotool getwindowgeometry --shell "$box" | sed -n 's/^WIDTH=//p')
box_height=$(desktop_run xdotool getwindowgeometry --shell "$box" | sed -n 's/^HEIGHT=//p')
[ -n "$box_width" ] && [ -n "$box_height" ] || fail "no size for the error box"
desktop_run xdotool mousemove --window "$box" $((box_width * 3 / 5)) $((box_height * 3 / 10)) click --repeat 3 --delay 80 1
primary_changed() { [ "$(desktop_run timeout "$DESKTOP_CALL_SECONDS" xclip -o -selection primary)" != "$primary_marker" ]; }
wait_until 10 "message selected in the box" primary_changed
expect "the error box's message" "'2⁵' ist kein gültiger Gleitkommawert." "$(desktop_run timeout "$DESKTOP_CALL_SECONDS" xclip -o -selection primary)"
keys Return
box_closed() { ! box_open; }
wait_until 20 "error box closed" box_closed

# Esc ends the program with exit code 0.
wait_until 20 "keyboard focus on the window again" active_window
keys Escape
desktop_end_of_program "$app_pid" "Esc"
say "PASS"
