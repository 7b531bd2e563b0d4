#!/usr/bin/env bash
# Tavrelo on a Wayland desktop with two screens of different scale, as a laptop at 200 % beside a
# monitor at 100 %: the sketch must be drawn in the pixels of the screen the window is on, from the
# start and after every move between the screens, with no key pressed.
#
#   wayland_two_screens.sh PROGRAM ARTIFACTS_DIR
#
# The compositor is sway on its headless backend with two outputs, HEADLESS-1 at scale 1 and
# HEADLESS-2 at scale 2. Sway will not run as root, so when this runs as root the compositor and
# the program run as the unprivileged user nobody, in a home and runtime folder of the session's
# own; otherwise they run as the user who runs this. No user is created.
#
# The program is started on the scale-2 output, moved to the scale-1 output and back, and then
# (with Qt 6.6 or later) that output is set to scale 1 under it. Each time a
# screenshot of that output (grim) is searched for the sketch's black frame, which the sketch draws
# one bitmap pixel wide around its outermost pixels:
# - in the screen's own pixels the frame is one screen pixel thick on every side, and the sketch
#   is as many screen pixels wide as the scale gives;
# - at scale 2 the sketch has about twice the dark pixels it has at scale 1 (its lines are twice as
#   long and as thin); drawn at scale 1 and enlarged it would have four times as many.
# Screenshots of the sketch area at each step go to ARTIFACTS_DIR.
set -euo pipefail

program=${1:?usage: wayland_two_screens.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: wayland_two_screens.sh PROGRAM ARTIFACTS_DIR}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common/desktop.sh"
desktop_begin e2e-wayland-two-screens "$artifacts"
scratch=$DESKTOP_SCRATCH

source "$here/sway_window.sh"
sway_tests_need "$program"
desktop_user_for_compositor
desktop_reachable "$program"
program=$DESKTOP_PROGRAM

# The monitor at 100 % on the left, the laptop at 200 % on the right (1600 x 1200 pixels, 800 x 600
# at its scale, room for the whole window).
start_two_screens 1600x1200 2

# sketch_at OUTPUT SCALE NAME: true once the screenshot of OUTPUT shows a sketch whose frame is
# one screen pixel thick on every side and which is the control's logical size times SCALE wide
# and high; its measurements are then in $scratch/NAME.txt.
sketch_at() {
  local m
  m=$(measure "$1" "$3") || return 1
  printf '%s\n' "$m" >"$scratch/$3.txt"
  local w h
  w=$(field "$m" width) h=$(field "$m" height)
  thin_frame "$m" && [ "$w" -eq "$((logical_width * $2))" ] && [ "$h" -eq "$((logical_height * $2))" ]
}

# step OUTPUT SCALE NAME WHAT: waits (bounded) until the sketch on OUTPUT is in its pixels; on a
# timeout the last measurement tells what was seen. Keeps the sketch area as a PNG.
step() {
  if ! desktop_waited 15 sketch_at "$1" "$2" "$3"; then
    [ -s "$scratch/$3-sketch.ppm" ] && cp "$scratch/$3-sketch.ppm" "$artifacts/e2e-two-screens-$3-failure.ppm"
    fail "$4: the sketch on $1 is not in the screen's pixels at scale $2: $(cat "$scratch/$3.txt" 2>/dev/null)"
  fi
  keep_sketch "$3" "$artifacts/e2e-two-screens-$3"
  say "ok: $4: $(cat "$scratch/$3.txt")"
}

# The program opens where the user works: on the laptop's screen at 200 %.
start_program_on HEADLESS-2 "$artifacts/e2e-two-screens-tavrelo.out"

# At the start the sketch's frame must be one screen pixel thick: drawn at scale 1 and enlarged it
# would be two. Its size at scale 2 gives the control's logical size, which the moves must keep.
logical_width="" logical_height=""
first_frame() {
  local m
  m=$(measure HEADLESS-2 start) || return 1
  printf '%s\n' "$m" >"$scratch/start.txt"
  [ "$(field "$m" top_rows)" = 1 ] && [ "$(field "$m" left_cols)" = 1 ] &&
    [ $(($(field "$m" width) % 2)) -eq 0 ] && [ $(($(field "$m" height) % 2)) -eq 0 ]
}
desktop_waited 15 first_frame ||
  fail "at the start on HEADLESS-2 the sketch is not in the screen's pixels: $(cat "$scratch/start.txt" 2>/dev/null)"
start=$(cat "$scratch/start.txt")
logical_width=$(($(field "$start" width) / 2))
logical_height=$(($(field "$start" height) / 2))
say "the sketch area is $logical_width x $logical_height logical pixels"
step HEADLESS-2 2 start "started on the screen at 200 %"
dark2=$(field "$(cat "$scratch/start.txt")" dark)

# move_to OUTPUT SCALE NAME WHAT: the window moved to OUTPUT with no key pressed, then step.
move_to() {
  move_window "$1"
  step "$@"
}
move_to HEADLESS-1 1 monitor "moved to the monitor at 100 %"
dark1=$(field "$(cat "$scratch/monitor.txt")" dark)
move_to HEADLESS-2 2 back "moved back to the screen at 200 %"
dark2back=$(field "$(cat "$scratch/back.txt")" dark)

# The laptop's screen set to 100 % under the window, which stays where it is: the sketch follows
# again, with no key pressed and no move. Qt 6.4 (Debian 12) keeps drawing such a window at its
# old scale; from Qt 6.6 on the toolkit repaints it in the new one.
program_qt_version "$program"
if qt_at_least 6 6; then
  desktop_run timeout "$DESKTOP_CALL_SECONDS" swaymsg output HEADLESS-2 scale 1 >/dev/null || fail "sway could not set HEADLESS-2 to scale 1"
  step HEADLESS-2 1 rescaled "its screen set to 100 % under the window"
else
  say "Qt $qt_version does not follow a screen's own change of scale: not checked"
fi

# Crisp lines at twice the length: about twice the dark pixels (the frame exactly twice less its
# corners, the slanted lines a little more or less by their steps). Enlarged, it would be four times.
for dark2n in "$dark2" "$dark2back"; do
  [ $((dark2n * 10)) -ge $((dark1 * 18)) ] && [ $((dark2n * 10)) -le $((dark1 * 22)) ] ||
    fail "dark pixels at scale 2: $dark2n, at scale 1: $dark1; crisp lines give about twice as many"
done
say "ok: dark pixels $dark2 at scale 2, $dark1 at scale 1, $dark2back at scale 2 again"

close_window "$app_pid"
say "PASS"
