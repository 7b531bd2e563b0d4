#!/usr/bin/env bash
# Tavrelo in a real X server, used the way a person uses it: started from its file under a German
# locale, typed at through real key events, read back through the clipboard, ended with Esc.
#
#   six_corners.sh PROGRAM ARTIFACTS_DIR
#
# The user tabs to the corner count, types 6 over the selected "4" and expects a hexagon frame:
# miter 60,00, corner angle 120,0 and, for the 40,0 frieze board, a length difference of 23,1.
# The window manager gets the window's icon at every size.
# Every wait is bounded; Xvfb, the window manager and the program are stopped on any exit.
# Screenshots of the window in that state go to ARTIFACTS_DIR.
set -euo pipefail

program=${1:?usage: six_corners.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: six_corners.sh PROGRAM ARTIFACTS_DIR}
source "$(dirname "$0")/../common/desktop.sh"
desktop_begin e2e-six-corners "$artifacts"

desktop_need_tools Xvfb openbox xdotool xclip xprop import
desktop_need_german_locale
[ -x "$program" ] || fail "$program is not built"

desktop_start_xvfb
desktop_start_openbox

DESKTOP_OUT="$DESKTOP_SCRATCH/tavrelo.out" desktop_start tavrelo LC_ALL=de_DE.UTF-8 "$program"
app_pid=$DESKTOP_PID
DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/tavrelo.out")

window=$(desktop_run timeout "$(desktop_limit 20)" xdotool search --sync --onlyvisible --pid "$app_pid" \
  --name '^Tavrelo' | head -n 1) || fail "no visible window titled Tavrelo… within $(desktop_limit 20) s"
[ -n "$window" ] || fail "no visible window titled Tavrelo…"
say "window $window: $(desktop_run xdotool getwindowname "$window")"
active_window() { [ "$(desktop_run xdotool getactivewindow)" = "$window" ]; }
wait_until 20 "keyboard focus on the window" active_window

# The window manager gets the program's picture at every size it is drawn in, for title bar, task
# bar and task switcher alike.
icon_sizes=$(desktop_run xprop -len 4000000 -id "$window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)):.*/\1x\2/p' | sort -n | xargs)
expect "the window icon's sizes" "16x16 24x24 32x32 48x48 64x64 128x128 256x256" "$icon_sizes"

keys() { desktop_run xdotool key --clearmodifiers --delay 30 "$@" || fail "xdotool could not type $*"; }

# The focus starts in the miter field. One Tab reaches the read-only result field, which reacts to
# no key, so select-all and copy there read it without changing anything.
expect_copied "length difference at the start" "40,0" Tab ctrl+a ctrl+c

# Tab twice more wraps around to the corner count, whose "4" the focus selects; 6 replaces it.
keys Tab Tab 6

# On to the result field again: corner angle, miter, result.
expect_copied "length difference for 6 corners" "23,1" Tab Tab Tab ctrl+a ctrl+c

# The clipboard round trip above went through the program's event loop after the repaint, so the
# screen now shows the hexagon state.
desktop_run timeout "$DESKTOP_CALL_SECONDS" import -window root "$artifacts/e2e-screen.png" || fail "no screenshot of the screen"
desktop_run timeout "$DESKTOP_CALL_SECONDS" import -frame -window "$window" "$artifacts/e2e-six-corners.png" ||
  fail "no screenshot of the window"
say "screenshots: $artifacts/e2e-six-corners.png, $artifacts/e2e-screen.png"

# Shift+Tab moves back into the miter field, selecting its text; the copy happens on the key press,
# before the field's reaction to the key's release normalises the text.
expect_copied "miter angle for 6 corners" "60,00" shift+Tab ctrl+c
expect_copied "corner angle for 6 corners" "120,0" shift+Tab ctrl+c

# Esc in the corner-angle field ends the program with exit code 0.
keys Escape
desktop_end_of_program "$app_pid" "Esc"
say "PASS"
