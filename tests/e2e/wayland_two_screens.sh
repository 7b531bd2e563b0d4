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

desktop_need_tools sway swaymsg grim setpriv ldd
python=/usr/bin/python3
[ -x "$python" ] || fail "$python is missing (tools/install-deps.sh test installs it)"
[ -x "$program" ] || fail "$program is not built"

desktop_user_for_compositor
desktop_reachable "$program"
program=$DESKTOP_PROGRAM

# Two screens side by side: the monitor at 100 % on the left, the laptop at 200 % on the right
# (1600 x 1200 pixels, 800 x 600 at its scale, room for the whole window).
cat >"$scratch/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1280x1024 position 0 0 scale 1
output HEADLESS-2 resolution 1600x1200 position 1280 0 scale 2
xwayland disable
for_window [app_id="de.tavrelo.Tavrelo"] floating enable
CONF
desktop_start_sway "$scratch/sway.conf" WLR_HEADLESS_OUTPUTS=2

source "$here/sway_window.sh"
[ "$(output_scale HEADLESS-1)" = "1.0" ] || fail "HEADLESS-1 is not at scale 1: $(output_scale HEADLESS-1)"
[ "$(output_scale HEADLESS-2)" = "2.0" ] || fail "HEADLESS-2 is not at scale 2: $(output_scale HEADLESS-2)"
say "sway with HEADLESS-1 at scale 1 and HEADLESS-2 at scale 2"

# sketch_at OUTPUT SCALE NAME: true once the screenshot of OUTPUT shows a sketch whose frame is
# one screen pixel thick on every side and which is the control's logical size times SCALE wide
# and high; its measurements are then in $scratch/NAME.txt.
sketch_at() {
  local m
  m=$(measure "$1" "$3") || return 1
  printf '%s\n' "$m" >"$scratch/$3.txt"
  local w h
  w=$(field "$m" width) h=$(field "$m" height)
  [ "$(field "$m" top_rows)" = 1 ] && [ "$(field "$m" bottom_rows)" = 1 ] &&
    [ "$(field "$m" left_cols)" = 1 ] && [ "$(field "$m" right_cols)" = 1 ] &&
    [ "$w" -eq "$((logical_width * $2))" ] && [ "$h" -eq "$((logical_height * $2))" ]
}

# step OUTPUT SCALE NAME WHAT: waits (bounded) until the sketch on OUTPUT is in its pixels; on a
# timeout the last measurement tells what was seen. Keeps the sketch area as a PNG.
step() {
  local deadline=$((SECONDS + $(desktop_limit 15)))
  until sketch_at "$1" "$2" "$3"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      [ -s "$scratch/$3-sketch.ppm" ] && cp "$scratch/$3-sketch.ppm" "$artifacts/e2e-two-screens-$3-failure.ppm"
      fail "$4: the sketch on $1 is not in the screen's pixels at scale $2: $(cat "$scratch/$3.txt" 2>/dev/null)"
    fi
    sleep 0.2
  done
  if command -v convert >/dev/null; then
    convert "$scratch/$3-sketch.ppm" "$artifacts/e2e-two-screens-$3.png"
  else
    cp "$scratch/$3-sketch.ppm" "$artifacts/e2e-two-screens-$3.ppm"
  fi
  say "ok: $4: $(cat "$scratch/$3.txt")"
}

# The program opens where the user works: on the laptop's screen at 200 %.
desktop_run timeout 5 swaymsg focus output HEADLESS-2 >/dev/null || fail "sway could not focus HEADLESS-2"
app_out="$artifacts/e2e-two-screens-tavrelo.out"
DESKTOP_OUT=$app_out desktop_start tavrelo LC_ALL=C.UTF-8 XDG_SESSION_TYPE=wayland "$program"
app_pid=$DESKTOP_PID
DESKTOP_SHOW_ON_FAILURE+=("$app_out")
wait_until 20 "window of the program on HEADLESS-2" on_output HEADLESS-2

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
deadline=$((SECONDS + $(desktop_limit 15)))
until first_frame; do
  [ "$SECONDS" -lt "$deadline" ] ||
    fail "at the start on HEADLESS-2 the sketch is not in the screen's pixels: $(cat "$scratch/start.txt" 2>/dev/null)"
  sleep 0.2
done
start=$(cat "$scratch/start.txt")
logical_width=$(($(field "$start" width) / 2))
logical_height=$(($(field "$start" height) / 2))
say "the sketch area is $logical_width x $logical_height logical pixels"
step HEADLESS-2 2 start "started on the screen at 200 %"
dark2=$(field "$(cat "$scratch/start.txt")" dark)

# move_to OUTPUT SCALE NAME WHAT: the window moved to OUTPUT with no key pressed, then step.
move_to() {
  desktop_run timeout 5 swaymsg "[app_id=\"de.tavrelo.Tavrelo\"] move container to output $1" >/dev/null ||
    fail "sway could not move the window to $1"
  desktop_run timeout 5 swaymsg focus output "$1" >/dev/null || true
  wait_until 10 "window on $1" on_output "$1"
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
  desktop_run timeout 5 swaymsg output HEADLESS-2 scale 1 >/dev/null || fail "sway could not set HEADLESS-2 to scale 1"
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

desktop_run timeout 5 swaymsg '[app_id="de.tavrelo.Tavrelo"] kill' >/dev/null || fail "sway could not close the window"
desktop_end_of_program "$app_pid" "closing the window"
say "PASS"
