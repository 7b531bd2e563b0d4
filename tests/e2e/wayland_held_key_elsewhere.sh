#!/usr/bin/env bash
# A key held in Tavrelo while another Wayland window takes the keyboard, under sway's headless
# compositor: the 6 goes down in the corner count, the other window gets the keyboard, the 6 comes
# up there, and back in Tavrelo the count's results are those of a hexagon frame.
#
#   wayland_held_key_elsewhere.sh PROGRAM ARTIFACTS_DIR
#
# The other window is a second Tavrelo, the switch the compositor's own keys, bound in its
# configuration, so that press, switch, release and switch back come from one keyboard in that
# order. The compositor's keyboard leave reaches the window as the toolkit's deactivation, after one
# round trip to the compositor; TAVRELO_AWAY_MS (300) is how long the keyboard stays away. Every
# wait is bounded; sway and both programs are stopped on any exit.
set -euo pipefail

program=${1:?usage: wayland_held_key_elsewhere.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: wayland_held_key_elsewhere.sh PROGRAM ARTIFACTS_DIR}
source "$(dirname "$0")/../common/desktop.sh"
desktop_begin e2e-wayland-held-key "$artifacts"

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
bindsym F13 [con_mark="other"] focus
bindsym F14 [con_mark="tavrelo"] focus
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

main_pid=""
other_pid=""
focused_pid() {
  desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg -r -t get_tree | "$python" -c '
import json, sys
def walk(node):
    if node.get("focused") and node.get("pid") is not None:
        print(node["pid"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
focus_is() { [ "$(focused_pid)" = "$1" ]; }

DESKTOP_OUT="$artifacts/e2e-wayland-held-key-other.out" desktop_start other LC_ALL=de_DE.UTF-8 XDG_SESSION_TYPE=wayland "$program"
other_pid=$DESKTOP_PID
wait_until 20 "the other window focused" focus_is "$other_pid"
DESKTOP_OUT="$artifacts/e2e-wayland-held-key-tavrelo.out" desktop_start tavrelo LC_ALL=de_DE.UTF-8 XDG_SESSION_TYPE=wayland "$program"
main_pid=$DESKTOP_PID
DESKTOP_SHOW_ON_FAILURE+=("$artifacts/e2e-wayland-held-key-tavrelo.out")
wait_until 20 "Tavrelo focused" focus_is "$main_pid"

desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg "[pid=$other_pid] mark other" >/dev/null || fail "sway could not mark the other window"
desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg "[pid=$main_pid] mark tavrelo" >/dev/null || fail "sway could not mark Tavrelo"

# From the miter field three Tabs reach the corner count, its "4" selected; the 6 goes down there,
# F13 (the compositor's own key) gives the other window the keyboard, the 6 comes up there, and F14
# brings the keyboard back: one keyboard, so the compositor keeps that order whatever the speed.
keys -k Tab -k Tab -k Tab -P 6 -k F13 -s "${TAVRELO_AWAY_MS:-300}" -p 6 -k F14
wait_until 20 "Tavrelo focused again" focus_is "$main_pid"

expect_copied "length difference" "23,1" -k Tab -k Tab -k Tab "${ctrl_a[@]}" "${ctrl_c[@]}"
screenshot e2e-wayland-held-key-elsewhere.png
expect_copied "miter angle" "60,00" "${shift_tab[@]}" "${ctrl_c[@]}"
expect_copied "corner angle" "120,0" "${shift_tab[@]}" "${ctrl_c[@]}"

keys -k Escape
desktop_end_of_program "$main_pid" "Esc"
say "PASS"
