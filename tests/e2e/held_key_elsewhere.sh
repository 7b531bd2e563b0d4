#!/usr/bin/env bash
# A key held in Tavrelo while another program takes the keyboard, in a real X server: the key's
# release goes to the other program, yet the field it typed into shows its results.
#
#   held_key_elsewhere.sh PROGRAM ARTIFACTS_DIR
#
# The user tabs to the corner count, holds 6 over the selected "4", switches to another program
# (another X client, activated through the window manager), lets go of the 6 there and comes
# back: the count reads 6 and the results are those of a hexagon frame, corner angle 120,0, miter
# 60,00, length difference 23,1. Once with waits between the steps, then twenty times in one
# xdotool call, so that the keyboard is away only for a moment, as when a window flashes up and
# goes while a key is down; before each of those the count is set back to 4 and its results read.
# Every wait is bounded; Xvfb, the window manager and both programs are stopped on any exit. A
# screenshot of the window in that state goes to ARTIFACTS_DIR.
set -euo pipefail

program=${1:?usage: held_key_elsewhere.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: held_key_elsewhere.sh PROGRAM ARTIFACTS_DIR}
source "$(dirname "$0")/../common/desktop.sh"
desktop_begin e2e-held-key-elsewhere "$artifacts"

desktop_need_tools Xvfb openbox xdotool xclip xmessage import
desktop_need_german_locale
[ -x "$program" ] || fail "$program is not built"

desktop_start_xvfb
desktop_start_openbox

# The other program, on screen before Tavrelo starts.
desktop_start xmessage xmessage -geometry +700+600 -name anderes "Ein anderes Programm"
other=$(desktop_run timeout "$(desktop_limit 20)" xdotool search --sync --onlyvisible --classname anderes |
  head -n 1) || fail "no window of the other program within $(desktop_limit 20) s"

DESKTOP_OUT="$DESKTOP_SCRATCH/tavrelo.out" desktop_start tavrelo LC_ALL=de_DE.UTF-8 "$program"
app_pid=$DESKTOP_PID
DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/tavrelo.out")
window=$(desktop_run timeout "$(desktop_limit 20)" xdotool search --sync --onlyvisible --pid "$app_pid" \
  --name '^Tavrelo' | head -n 1) || fail "no visible window titled Tavrelo… within $(desktop_limit 20) s"
[ -n "$window" ] || fail "no visible window titled Tavrelo…"
active_is() { [ "$(desktop_run xdotool getactivewindow)" = "$1" ]; }
wait_until 20 "keyboard focus on the window" active_is "$window"

keys() { desktop_run xdotool key --clearmodifiers --delay 30 "$@" || fail "xdotool could not type $*"; }

# From the miter field three Tabs reach the corner count, its "4" selected.
keys Tab Tab Tab
# The 6 goes down in the count; at once, before the key could repeat, the other program is
# activated, and the 6 comes up there.
desktop_run xdotool keydown 6 windowactivate --sync "$other" || fail "xdotool could not switch to the other program"
wait_until 20 "keyboard focus on the other program" active_is "$other"
desktop_run xdotool keyup 6 || fail "xdotool could not let go of the 6"
desktop_run xdotool windowactivate --sync "$window" || fail "xdotool could not switch back"
wait_until 20 "keyboard focus back on the window" active_is "$window"

# The focus is back in the count. Three Tabs on, the read-only result field reacts to no key, so
# select-all and copy there read it without changing anything; Shift+Tab then selects the miter
# and the corner angle, each copied on the key press, before any reaction to the release.
expect_copied "length difference" "23,1" Tab Tab Tab ctrl+a ctrl+c
desktop_run timeout 10 import -frame -window "$window" "$artifacts/e2e-held-key-elsewhere.png" ||
  fail "no screenshot of the window"
say "screenshot: $artifacts/e2e-held-key-elsewhere.png"
expect_copied "miter angle" "60,00" shift+Tab ctrl+c
expect_copied "corner angle" "120,0" shift+Tab ctrl+c

# The short loss: the 6 goes down here and comes up in the other program, and the window has the
# keyboard back within a few milliseconds. The count, selected by the Shift+Tab above, is set back
# to 4 first, and its results read, so that each round starts from a square frame.
shift_tabs_to_count() { keys shift+Tab; }
for round in $(seq 1 20); do
  shift_tabs_to_count
  keys 4
  expect_copied "length difference before round $round" "40,0" Tab Tab Tab ctrl+a ctrl+c
  keys shift+Tab shift+Tab shift+Tab
  desktop_run xdotool keydown 6 windowactivate --sync "$other" keyup 6 windowactivate --sync "$window" ||
    fail "xdotool could not switch to the other program and back in round $round"
  wait_until 20 "keyboard focus back on the window in round $round" active_is "$window"
  expect_copied "length difference after round $round" "23,1" Tab Tab Tab ctrl+a ctrl+c
  expect_copied "miter angle after round $round" "60,00" shift+Tab ctrl+c
  expect_copied "corner angle after round $round" "120,0" shift+Tab ctrl+c
done
say "ok: 20 of 20 short losses of the keyboard gave the hexagon's results"

keys Escape
desktop_end_of_program "$app_pid" "Esc"
say "PASS"
