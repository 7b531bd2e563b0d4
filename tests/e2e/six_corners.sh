#!/usr/bin/env bash
# Tavrelo in a real X server, used the way a person uses it: started from its file under a German
# locale, typed at through real key events, read back through the clipboard, ended with Esc.
#
#   six_corners.sh PROGRAM ARTIFACTS_DIR
#
# The user tabs to the corner count, types 6 over the selected "4" and expects a hexagon frame:
# miter 60,00, corner angle 120,0 and, for the 40,0 frieze board, a length difference of 23,1.
# Every wait is bounded; Xvfb, the window manager and the program are stopped on any exit.
# Screenshots of the window in that state go to ARTIFACTS_DIR.
set -euo pipefail

program=${1:?usage: six_corners.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: six_corners.sh PROGRAM ARTIFACTS_DIR}
mkdir -p "$artifacts"
log="$artifacts/e2e-six-corners.log"
: >"$log"

# Progress goes to stderr, so that it never mixes with a value a function prints.
say() { printf '%s\n' "$*" | tee -a "$log" >&2; }

for tool in Xvfb openbox xdotool xclip xprop import; do
  command -v "$tool" >/dev/null || { say "FAIL: $tool is missing (tools/install-deps.sh installs it)"; exit 1; }
done
locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' ||
  { say "FAIL: the de_DE.UTF-8 locale is missing (tools/install-deps.sh generates it)"; exit 1; }
[ -x "$program" ] || { say "FAIL: $program is not built"; exit 1; }

scratch=$(mktemp -d)
xvfb_pid="" wm_pid="" app_pid=""

stop() {
  local pid
  for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$scratch"
}
trap stop EXIT

fail() {
  say "FAIL: $*"
  if [ -n "${DISPLAY:-}" ]; then
    timeout 10 import -window root "$artifacts/e2e-failure.png" 2>/dev/null &&
      say "screen at the failure: $artifacts/e2e-failure.png"
  fi
  if [ -s "$scratch/tavrelo.out" ]; then
    say "tavrelo's output:"
    tee -a "$log" <"$scratch/tavrelo.out" >&2
  fi
  exit 1
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every 50 ms until it succeeds.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local tries=$((seconds * 20))
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "no $what within $seconds s"
    sleep 0.05
  done
}

# A private X server on a free display number of its own choosing (-displayfd).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.err" &
xvfb_pid=$!
wait_until 20 "display number from Xvfb" test -s "$scratch/display"
export DISPLAY=":$(head -n 1 "$scratch/display")"
say "X server on $DISPLAY"

# A window manager gives the window the keyboard focus as a desktop would.
openbox --sm-disable >"$scratch/openbox.out" 2>&1 &
wm_pid=$!
wait_until 20 "window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

mkdir -m 700 "$scratch/runtime"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY LC_ALL=de_DE.UTF-8 XDG_RUNTIME_DIR="$scratch/runtime" \
  "$program" >"$scratch/tavrelo.out" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" --name '^Tavrelo' | head -n 1) ||
  fail "no visible window titled Tavrelo… within 20 s"
[ -n "$window" ] || fail "no visible window titled Tavrelo…"
say "window $window: $(xdotool getwindowname "$window")"
active_window() { [ "$(xdotool getactivewindow)" = "$window" ]; }
wait_until 20 "keyboard focus on the window" active_window

keys() { xdotool key --clearmodifiers --delay 30 "$@"; }

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# copy_selection KEYS...: presses KEYS (ending in ctrl+c) and prints what reached the clipboard.
# A marker is put there first, so an old value is never mistaken for the new one.
copy_selection() {
  local marker="tavrelo-e2e-$RANDOM$RANDOM"
  printf '%s' "$marker" | xclip -i -selection clipboard
  wait_until 5 "marker in the clipboard" sh -c "[ \"\$(timeout 5 xclip -o -selection clipboard)\" = '$marker' ]"
  keys "$@"
  local tries=100 value
  while value=$(clipboard) && [ "$value" = "$marker" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "nothing was copied by the keys $*"
    sleep 0.05
  done
  printf '%s' "$value"
}

# expect WHAT EXPECTED ACTUAL
expect() {
  if [ "$3" = "$2" ]; then
    say "ok: $1 shows \"$3\""
  else
    fail "$1 shows \"$3\", expected \"$2\""
  fi
}

# The focus starts in the miter field. One Tab reaches the read-only result field, which reacts to
# no key, so select-all and copy there read it without changing anything.
expect "length difference at the start" "40,0" "$(copy_selection Tab ctrl+a ctrl+c)"

# Tab twice more wraps around to the corner count, whose "4" the focus selects; 6 replaces it.
keys Tab Tab 6

# On to the result field again: corner angle, miter, result.
expect "length difference for 6 corners" "23,1" "$(copy_selection Tab Tab Tab ctrl+a ctrl+c)"

# The clipboard round trip above went through the program's event loop after the repaint, so the
# screen now shows the hexagon state.
timeout 10 import -window root "$artifacts/e2e-screen.png" || fail "no screenshot of the screen"
timeout 10 import -frame -window "$window" "$artifacts/e2e-six-corners.png" ||
  fail "no screenshot of the window"
say "screenshots: $artifacts/e2e-six-corners.png, $artifacts/e2e-screen.png"

# Shift+Tab moves back into the miter field, selecting its text; the copy happens on the key press,
# before the field's reaction to the key's release normalises the text.
expect "miter angle for 6 corners" "60,00" "$(copy_selection shift+Tab ctrl+c)"
expect "corner angle for 6 corners" "120,0" "$(copy_selection shift+Tab ctrl+c)"

# Esc in the corner-angle field ends the program with exit code 0.
keys Escape
tries=200
while kill -0 "$app_pid" 2>/dev/null; do
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || fail "the program still runs 10 s after Esc"
  sleep 0.05
done
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with exit code $status after Esc"
say "ok: Esc ended the program with exit code 0"
say "PASS"
