#!/usr/bin/env bash
# Tavrelo under a real Wayland compositor, used the way a person on a Wayland desktop uses it:
# started from its file under a German locale with no X server anywhere, typed at through the
# compositor's virtual keyboard, read back through the clipboard, ended with Esc.
#
#   wayland_six_corners.sh PROGRAM ARTIFACTS_DIR
#
# The compositor is sway on its headless backend. Sway will not run as root, so when this runs as
# root (as on a build machine) compositor and program run as the unprivileged user nobody, in a home
# and runtime folder of the session's own; otherwise they run as the user who runs this. No user is
# created.
#
# The user checks the start (focus in the miter field, "45.00" selected, length difference 40,0),
# tabs to the corner count, types 6 over the selected "4" and expects a hexagon frame: miter 60,00,
# corner angle 120,0 and, for the 40,0 frieze board, a length difference of 23,1. Then a frieze
# width that is no number brings up the error box, Enter closes it, and typing goes on in the frieze
# field. Esc ends the program with exit code 0; in a second run, closing the window does too.
# Every wait is bounded; the compositor and the program are stopped on any exit. Screenshots of
# the screen in the hexagon state and with the error box go to ARTIFACTS_DIR.
set -euo pipefail

program=${1:?usage: wayland_six_corners.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: wayland_six_corners.sh PROGRAM ARTIFACTS_DIR}
source "$(dirname "$0")/../common/desktop.sh"
desktop_begin e2e-wayland "$artifacts"

desktop_need_tools sway swaymsg wtype grim wl-copy wl-paste setpriv
# The window tree comes as JSON; Debian's own interpreter reads it.
python=/usr/bin/python3
[ -x "$python" ] || fail "$python is missing (tools/install-deps.sh test installs it)"
desktop_need_german_locale
[ -x "$program" ] || fail "$program is not built"

desktop_user_for_compositor
desktop_reachable "$program"
program=$DESKTOP_PROGRAM

# The compositor: one screen as a desktop has, no X server, no key bindings of its own, so every key
# reaches the program. The program's window floats at its own size, as on a stacking desktop.
cat >"$DESKTOP_SCRATCH/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1280x1024
xwayland disable
for_window [app_id="de.tavrelo.Tavrelo"] floating enable
EOF
desktop_start_sway "$DESKTOP_SCRATCH/sway.conf"
desktop_start_wayland_keyboard

# windows: one line per window: "*" for the one with the keyboard focus, else "-"; then the
# protocol it came by, its application id and its title, separated by tabs.
windows() {
  desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg -r -t get_tree | "$python" -c '
import json, sys
def walk(node):
    if node.get("app_id") is not None or node.get("shell") is not None:
        print("*" if node.get("focused") else "-", node.get("shell"), node.get("app_id"),
              node.get("name"), sep="\t")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
focused_title() { windows | awk -F'\t' '$1 == "*" { print $4 }'; }
# focus_on PATTERN: the focused window's title matches the extended regular expression PATTERN.
focus_on() { focused_title | grep -Eq "$1"; }
# The window's caption is "Tavrelo", followed by the maker's name and web address when the build
# gives them; the error box is titled with the application's title, "Tavrelo", so with a build that
# gives neither, the two titles are alike. What tells them apart is that the box is a second window.
window_count() { windows | wc -l; }
main_focused() { [ "$(window_count)" -eq 1 ] && focus_on '^Tavrelo( |$)'; }
box_focused() { [ "$(window_count)" -eq 2 ] && focus_on '^Tavrelo$'; }

# start_program RUN: starts the program as a desktop user would, and waits until its window has
# the keyboard focus. What it prints goes to the artifacts, one file per run.
app_pid=""
start_program() {
  local out="$artifacts/e2e-wayland-tavrelo-$1.out"
  DESKTOP_OUT=$out desktop_start tavrelo LC_ALL=de_DE.UTF-8 XDG_SESSION_TYPE=wayland "$program"
  app_pid=$DESKTOP_PID
  DESKTOP_SHOW_ON_FAILURE+=("$out")
  wait_until 20 "focused window titled Tavrelo…" main_focused
}

# keys WTYPE-ARGUMENTS...: the compositor's virtual keyboard needs a moment before its first key.
keys() { desktop_run timeout "$DESKTOP_CALL_SECONDS" wtype -s 300 -d 30 "$@" || fail "wtype could not type $*"; }
ctrl_a=(-M ctrl -k a -m ctrl) ctrl_c=(-M ctrl -k c -m ctrl) shift_tab=(-M shift -k Tab -m shift)

screenshot() {
  desktop_run timeout "$DESKTOP_CALL_SECONDS" grim - >"$artifacts/$1" || fail "no screenshot $1"
  say "screenshot: $artifacts/$1"
}

start_program 1
windows | awk -F'\t' '$1 == "*" && $2 == "xdg_shell" { found = 1 } END { exit !found }' ||
  fail "the window is not a native Wayland window: $(windows)"
say "ok: native Wayland window \"$(focused_title)\""
# The desktop finds the window's icon and name through the menu entry de.tavrelo.Tavrelo.desktop.
windows | awk -F'\t' '$1 == "*" && $3 == "de.tavrelo.Tavrelo" { found = 1 } END { exit !found }' ||
  fail "the window does not name the menu entry de.tavrelo.Tavrelo: $(windows)"
say "ok: the window names the menu entry de.tavrelo.Tavrelo"

# The first activation put the focus into the miter field with its text selected: copying alone
# takes "45.00", on the key press, before the field's reaction to the release normalises it.
expect_copied "selected miter angle at the start" "45.00" "${ctrl_c[@]}"
# One Tab reaches the read-only result field, which reacts to no key, so select-all and copy there
# read it without changing anything.
expect_copied "length difference at the start" "40,0" -k Tab "${ctrl_a[@]}" "${ctrl_c[@]}"

# Tab twice more wraps around to the corner count, whose "4" the focus selects; 6 replaces it.
keys -k Tab -k Tab 6
# On to the result field again: corner angle, miter, result.
expect_copied "length difference for 6 corners" "23,1" -k Tab -k Tab -k Tab "${ctrl_a[@]}" "${ctrl_c[@]}"
# The clipboard round trip went through the program's event loop after the repaint, so the screen
# shows the hexagon state.
screenshot e2e-wayland-six-corners.png

# Shift+Tab moves back into the miter field, selecting its text; the copy happens on the key press.
expect_copied "miter angle for 6 corners" "60,00" "${shift_tab[@]}" "${ctrl_c[@]}"
expect_copied "corner angle for 6 corners" "120,0" "${shift_tab[@]}" "${ctrl_c[@]}"

# Back past the corner count to the frieze field, whose text the focus selects; "x" replaces it and
# the release of x brings up the error box, which takes the keyboard.
keys "${shift_tab[@]}" "${shift_tab[@]}" x
wait_until 10 "error box with the focus" box_focused
say "ok: the error box \"$(focused_title)\" has the focus"
screenshot e2e-wayland-error-box.png
# Enter closes it; the window has the focus again, the box is gone.
keys -k Return
wait_until 10 "focus back on the window after Enter" main_focused
say "ok: Enter closed the error box"
# The window is active again, but only its first activation moves the focus to the miter field: the
# focus is back in the frieze field, caret after the "x". Backspace empties it, 50 is typed, and
# Shift+Tab reads the result: 50 / tan 60° = 28,87…
expect_copied "length difference for a 50 frieze" "28,9" -k BackSpace 50 "${shift_tab[@]}" "${ctrl_a[@]}" "${ctrl_c[@]}"

# Esc in the read-only result field ends the program with exit code 0.
keys -k Escape
desktop_end_of_program "$app_pid" "Esc"

# Closing the window, as its close button does, ends the program with exit code 0 as well.
start_program 2
# A close request that comes while the program is still settling in can go unanswered; a key that
# is answered shows it is ready, as a person would be before reaching for the close button.
expect_copied "selected miter angle at the second start" "45.00" "${ctrl_c[@]}"
desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg '[app_id="de.tavrelo.Tavrelo"] kill' >/dev/null || fail "sway could not close the window"
desktop_end_of_program "$app_pid" "closing the window"
say "PASS"
