#!/usr/bin/env bash
# Tavrelo under a real Wayland compositor, used the way a person on a Wayland desktop uses it:
# started from its file under a German locale with no X server anywhere, typed at through the
# compositor's virtual keyboard, read back through the clipboard, ended with Esc.
#
#   wayland_six_corners.sh PROGRAM ARTIFACTS_DIR
#
# The compositor is sway on its headless backend. Sway will not run as root, so when this runs as
# root (as on a build machine) compositor and program run as an unprivileged user of their own,
# created on first use; otherwise they run as the user who runs this.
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
mkdir -p "$artifacts"
log="$artifacts/e2e-wayland.log"
: >"$log"

# Progress goes to stderr, so that it never mixes with a value a function prints.
say() { printf '%s\n' "$*" | tee -a "$log" >&2; }

for tool in sway swaymsg wtype grim wl-copy wl-paste setpriv; do
  command -v "$tool" >/dev/null || { say "FAIL: $tool is missing (tools/install-deps.sh installs it)"; exit 1; }
done
# The window tree comes as JSON; Debian's own interpreter reads it.
python=/usr/bin/python3
[ -x "$python" ] || { say "FAIL: $python is missing (tools/install-deps.sh installs it)"; exit 1; }
locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' ||
  { say "FAIL: the de_DE.UTF-8 locale is missing (tools/install-deps.sh generates it)"; exit 1; }
[ -x "$program" ] || { say "FAIL: $program is not built"; exit 1; }

# Under /tmp, whatever TMPDIR says: the desktop user must reach the compositor's configuration and,
# maybe, a copy of the program, and the sockets' paths must stay short.
scratch=$(mktemp -d /tmp/tavrelo-wayland.XXXXXX)
chmod 755 "$scratch"
sway_pid="" keyboard_pid="" app_pid="" app_out=""

stop() {
  local pid
  for pid in "$app_pid" "$keyboard_pid" "$sway_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      # A process that ignores the polite request gets 5 s, then is killed.
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 143' TERM INT HUP

# The desktop user. Root creates one without a login or home of its own.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  user=tavrelo-e2e
  if ! id -u "$user" >/dev/null 2>&1; then
    # Another run may create it at the same moment; what counts is that it exists afterwards.
    PATH="$PATH:/usr/sbin:/sbin" useradd --system --user-group --no-create-home --home-dir /nonexistent \
      --shell /usr/sbin/nologin "$user" 2>>"$log" || true
    id -u "$user" >/dev/null 2>&1 || { say "FAIL: cannot create the user $user"; exit 1; }
  fi
  as_user=(setpriv "--reuid=$user" "--regid=$user" --init-groups)
  owner=$user
else
  owner=$(id -un)
fi
say "desktop user: $owner"

# A home and a runtime directory of the session's own: private to the desktop user.
mkdir -m 700 "$scratch/home" "$scratch/runtime"
chown "$owner:" "$scratch/home" "$scratch/runtime"
session_env=("PATH=$PATH" "HOME=$scratch/home" "XDG_RUNTIME_DIR=$scratch/runtime" "LANG=C.UTF-8")

# run_as_user VAR=VALUE... COMMAND...: runs COMMAND as the desktop user in the session's
# environment only; nothing of this shell's environment (an X display, a bus) leaks in.
run_as_user() { "${as_user[@]}" env -i "${session_env[@]}" "$@"; }

fail() {
  say "FAIL: $*"
  if [ -n "${WAYLAND_DISPLAY_NAME:-}" ]; then
    run_as_user "WAYLAND_DISPLAY=$WAYLAND_DISPLAY_NAME" timeout 10 grim - >"$artifacts/e2e-wayland-failure.png" 2>/dev/null &&
      say "screen at the failure: $artifacts/e2e-wayland-failure.png"
  fi
  local out
  for out in "$app_out" "$scratch/sway.out"; do
    if [ -s "$out" ]; then
      say "--- $out:"
      tail -n 40 "$out" | tee -a "$log" >&2
    fi
  done
  exit 1
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND again and again, 50 ms apart, until it succeeds.
# The limit is on the clock, not on a count: asking the compositor takes a while itself.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $seconds s"
    sleep 0.05
  done
}

# A build tree under a folder that only root may enter is out of the desktop user's reach; then
# the user runs a copy. The program carries everything but system libraries in its one file, and
# the copy keeps the file name, from which the program takes its title.
if ! run_as_user test -x "$program" || ! run_as_user test -r "$program"; then
  mkdir -m 755 "$scratch/bin"
  cp "$program" "$scratch/bin/"
  program="$scratch/bin/$(basename "$program")"
  chmod 755 "$program"
  say "the desktop user runs a copy of the program: $program"
fi
# The leak checker of a sanitizer build reads its suppressions as the desktop user too.
if [[ "${LSAN_OPTIONS:-}" =~ (^|:)suppressions=([^:]+) ]]; then
  suppressions=${BASH_REMATCH[2]}
  if ! run_as_user test -r "$suppressions"; then
    cp "$suppressions" "$scratch/lsan.supp"
    chmod 644 "$scratch/lsan.supp"
    LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=$suppressions/suppressions=$scratch/lsan.supp}
  fi
fi
program_env=(LC_ALL=de_DE.UTF-8 XDG_SESSION_TYPE=wayland)
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  [ -z "${!name:-}" ] || program_env+=("$name=${!name}")
done

# The compositor: one screen as a desktop has, no X server, no key bindings of its own, so every key
# reaches the program. The program's window floats at its own size, as on a stacking desktop.
cat >"$scratch/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1280x1024
xwayland disable
for_window [app_id="de.tavrelo.Tavrelo"] floating enable
EOF
chmod 644 "$scratch/sway.conf"
# Started as a simple command, not through the function, so that $! is sway itself.
"${as_user[@]}" env -i "${session_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman sway -c "$scratch/sway.conf" >"$scratch/sway.out" 2>&1 &
sway_pid=$!

display_socket() {
  local s
  for s in "$scratch"/runtime/wayland-*; do
    [ -S "$s" ] && { basename "$s"; return 0; }
  done
  return 1
}
ipc_socket() {
  local s
  for s in "$scratch"/runtime/sway-ipc.*.sock; do
    [ -S "$s" ] && { printf '%s' "$s"; return 0; }
  done
  return 1
}
wait_until 20 "Wayland socket from sway" display_socket
wait_until 20 "control socket from sway" ipc_socket
WAYLAND_DISPLAY_NAME=$(display_socket)
session_env+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY_NAME" "SWAYSOCK=$(ipc_socket)")
wait_until 20 "answer from sway" run_as_user timeout 5 swaymsg -t get_version
say "sway on $WAYLAND_DISPLAY_NAME"

# A keyboard that stays for the whole session, as on a desktop. Otherwise the seat would have a
# keyboard only while a wtype runs, and a busy program could miss the first keys of each call
# while it takes up the keyboard that has just appeared.
"${as_user[@]}" env -i "${session_env[@]}" wtype -s 900000 &
keyboard_pid=$!
keyboard_present() { run_as_user timeout 5 swaymsg -r -t get_inputs | grep -q '"type": "keyboard"'; }
wait_until 10 "lasting keyboard" keyboard_present

# windows: one line per window: "*" for the one with the keyboard focus, else "-"; then the
# protocol it came by, its application id and its title, separated by tabs.
windows() {
  run_as_user timeout 5 swaymsg -r -t get_tree | "$python" -c '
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
start_program() {
  app_out="$artifacts/e2e-wayland-tavrelo-$1.out"
  "${as_user[@]}" env -i "${session_env[@]}" "${program_env[@]}" "$program" >"$app_out" 2>&1 &
  app_pid=$!
  wait_until 20 "focused window titled Tavrelo…" main_focused
}

# end_of_program WHAT: waits for the program's end and checks its exit code.
end_of_program() {
  local status=0
  wait_until 10 "end of the program after $1" sh -c "! kill -0 $app_pid"
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status after $1"
  say "ok: $1 ended the program with exit code 0"
}

# keys WTYPE-ARGUMENTS...: the compositor's virtual keyboard needs a moment before its first key.
keys() { run_as_user timeout 20 wtype -s 300 -d 30 "$@" || fail "wtype could not type $*"; }
ctrl_a=(-M ctrl -k a -m ctrl) ctrl_c=(-M ctrl -k c -m ctrl) shift_tab=(-M shift -k Tab -m shift)

# copy_selection WTYPE-ARGUMENTS...: types them (ending in ctrl+c) and prints what reached the
# clipboard. The clipboard is emptied first, so an old value is never mistaken for the new one.
copy_selection() {
  run_as_user timeout 5 wl-copy --clear || fail "cannot empty the clipboard"
  keys "$@"
  local deadline=$((SECONDS + 5)) value
  until value=$(run_as_user timeout 5 wl-paste --no-newline 2>/dev/null); do
    [ "$SECONDS" -lt "$deadline" ] || fail "nothing was copied by the keys $*"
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

screenshot() {
  run_as_user timeout 10 grim - >"$artifacts/$1" || fail "no screenshot $1"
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
expect "selected miter angle at the start" "45.00" "$(copy_selection "${ctrl_c[@]}")"
# One Tab reaches the read-only result field, which reacts to no key, so select-all and copy there
# read it without changing anything.
expect "length difference at the start" "40,0" "$(copy_selection -k Tab "${ctrl_a[@]}" "${ctrl_c[@]}")"

# Tab twice more wraps around to the corner count, whose "4" the focus selects; 6 replaces it.
keys -k Tab -k Tab 6
# On to the result field again: corner angle, miter, result.
expect "length difference for 6 corners" "23,1" "$(copy_selection -k Tab -k Tab -k Tab "${ctrl_a[@]}" "${ctrl_c[@]}")"
# The clipboard round trip went through the program's event loop after the repaint, so the screen
# shows the hexagon state.
screenshot e2e-wayland-six-corners.png

# Shift+Tab moves back into the miter field, selecting its text; the copy happens on the key press.
expect "miter angle for 6 corners" "60,00" "$(copy_selection "${shift_tab[@]}" "${ctrl_c[@]}")"
expect "corner angle for 6 corners" "120,0" "$(copy_selection "${shift_tab[@]}" "${ctrl_c[@]}")"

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
expect "length difference for a 50 frieze" "28,9" \
  "$(copy_selection -k BackSpace 50 "${shift_tab[@]}" "${ctrl_a[@]}" "${ctrl_c[@]}")"

# Esc in the read-only result field ends the program with exit code 0.
keys -k Escape
end_of_program "Esc"

# Closing the window, as its close button does, ends the program with exit code 0 as well.
start_program 2
# A close request that comes while the program is still settling in can go unanswered; a key that
# is answered shows it is ready, as a person would be before reaching for the close button.
expect "selected miter angle at the second start" "45.00" "$(copy_selection "${ctrl_c[@]}")"
run_as_user timeout 5 swaymsg '[app_id="de.tavrelo.Tavrelo"] kill' >/dev/null || fail "sway could not close the window"
end_of_program "closing the window"
say "PASS"
