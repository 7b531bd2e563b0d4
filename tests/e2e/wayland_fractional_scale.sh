#!/usr/bin/env bash
# Tavrelo on a Wayland screen at 150 %, a scale between whole numbers, beside a monitor at 100 %.
#
#   wayland_fractional_scale.sh PROGRAM ARTIFACTS_DIR
#
# The compositor is sway on its headless backend with HEADLESS-1 at scale 1 and HEADLESS-2 at
# scale 1.5 (see wayland_two_screens.sh for how it runs as root). The program starts on HEADLESS-1,
# where the sketch's size in screen pixels is its logical size, and is moved to HEADLESS-2.
#
# A Qt that speaks the compositor's fractional-scale protocol (from 6.5 on) draws the window in the
# screen's own pixels at 1.5: the sketch's frame is then one screen pixel thick on every side, and
# the sketch has about one and a half times the dark pixels it has at scale 1 (its lines one and a
# half times as long, as thin). An older Qt (Debian 12's 6.4) draws at the next whole scale, 2, and
# the compositor shrinks that picture, the thin lines to grey: there only the window's coming up
# on the screen at 150 % and its end are checked, and the screen is recorded.
# Screenshots of the whole screen at 150 % and of the sketch area go to ARTIFACTS_DIR.
set -euo pipefail

program=${1:?usage: wayland_fractional_scale.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: wayland_fractional_scale.sh PROGRAM ARTIFACTS_DIR}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common/desktop.sh"
desktop_begin e2e-wayland-fractional-scale "$artifacts"
scratch=$DESKTOP_SCRATCH

desktop_need_tools sway swaymsg grim setpriv ldd
python=/usr/bin/python3
[ -x "$python" ] || fail "$python is missing (tools/install-deps.sh test installs it)"
[ -x "$program" ] || fail "$program is not built"

source "$here/sway_window.sh"
program_qt_version "$program"
fractional=0
qt_at_least 6 5 && fractional=1
say "Qt $qt_version: fractional scale protocol $([ $fractional = 1 ] && echo spoken || echo not spoken)"

desktop_user_for_compositor
desktop_reachable "$program"
program=$DESKTOP_PROGRAM

cat >"$scratch/sway.conf" <<'CONF'
output HEADLESS-1 resolution 1280x1024 position 0 0 scale 1
output HEADLESS-2 resolution 1800x1350 position 1280 0 scale 1.5
xwayland disable
for_window [app_id="de.tavrelo.Tavrelo"] floating enable
CONF
desktop_start_sway "$scratch/sway.conf" WLR_HEADLESS_OUTPUTS=2

[ "$(output_scale HEADLESS-1)" = "1.0" ] || fail "HEADLESS-1 is not at scale 1: $(output_scale HEADLESS-1)"
[ "$(output_scale HEADLESS-2)" = "1.5" ] || fail "HEADLESS-2 is not at scale 1.5: $(output_scale HEADLESS-2)"
say "sway with HEADLESS-1 at scale 1 and HEADLESS-2 at scale 1.5"

desktop_run timeout 5 swaymsg focus output HEADLESS-1 >/dev/null || fail "sway could not focus HEADLESS-1"
app_out="$artifacts/e2e-fractional-scale-tavrelo.out"
DESKTOP_OUT=$app_out desktop_start tavrelo LC_ALL=C.UTF-8 XDG_SESSION_TYPE=wayland "$program"
app_pid=$DESKTOP_PID
DESKTOP_SHOW_ON_FAILURE+=("$app_out")
wait_until 20 "window of the program on HEADLESS-1" on_output HEADLESS-1

# crisp_at OUTPUT NAME: true once the sketch on OUTPUT has a frame one screen pixel thick.
crisp_at() {
  local m
  m=$(measure "$1" "$2") || return 1
  printf '%s\n' "$m" >"$scratch/$2.txt"
  [ "$(field "$m" top_rows)" = 1 ] && [ "$(field "$m" bottom_rows)" = 1 ] &&
    [ "$(field "$m" left_cols)" = 1 ] && [ "$(field "$m" right_cols)" = 1 ]
}
# scaled_at OUTPUT NAME: true once the sketch on OUTPUT is crisp and 1.5 times its logical size,
# within a pixel.
scaled_at() {
  local m w h
  crisp_at "$1" "$2" || return 1
  m=$(cat "$scratch/$2.txt")
  w=$(field "$m" width) h=$(field "$m" height)
  [ $((2 * w - 3 * logical_width)) -ge -2 ] && [ $((2 * w - 3 * logical_width)) -le 2 ] &&
    [ $((2 * h - 3 * logical_height)) -ge -2 ] && [ $((2 * h - 3 * logical_height)) -le 2 ]
}
# keep NAME: the sketch area as seen, as a picture in ARTIFACTS_DIR.
keep() {
  if command -v convert >/dev/null; then
    convert "$scratch/$1-sketch.ppm" "$artifacts/e2e-fractional-scale-$1.png"
  else
    cp "$scratch/$1-sketch.ppm" "$artifacts/e2e-fractional-scale-$1.ppm"
  fi
}

deadline=$((SECONDS + $(desktop_limit 15)))
until crisp_at HEADLESS-1 monitor; do
  [ "$SECONDS" -lt "$deadline" ] ||
    fail "on HEADLESS-1 at scale 1 the sketch's frame is not one pixel thick: $(cat "$scratch/monitor.txt" 2>/dev/null)"
  sleep 0.2
done
keep monitor
monitor=$(cat "$scratch/monitor.txt")
logical_width=$(field "$monitor" width) logical_height=$(field "$monitor" height)
say "ok: at scale 1: $monitor"

desktop_run timeout 5 swaymsg '[app_id="de.tavrelo.Tavrelo"] move container to output HEADLESS-2' >/dev/null ||
  fail "sway could not move the window to HEADLESS-2"
desktop_run timeout 5 swaymsg focus output HEADLESS-2 >/dev/null || true
wait_until 10 "window on HEADLESS-2" on_output HEADLESS-2
if [ "$fractional" = 0 ]; then
  sleep 1
  desktop_run timeout 10 grim -o HEADLESS-2 - >"$artifacts/e2e-fractional-scale-screen.png" || true
  say "Qt $qt_version draws at scale 2 for the compositor to shrink: the sketch at 150 % is not checked"
  desktop_run timeout 5 swaymsg '[app_id="de.tavrelo.Tavrelo"] kill' >/dev/null || fail "sway could not close the window"
  desktop_end_of_program "$app_pid" "closing the window"
  say "PASS"
  exit 0
fi
deadline=$((SECONDS + $(desktop_limit 15)))
until scaled_at HEADLESS-2 laptop; do
  if [ "$SECONDS" -ge "$deadline" ]; then
    [ -s "$scratch/laptop-sketch.ppm" ] && keep laptop
    fail "at scale 1.5 the sketch of $logical_width x $logical_height is not as the screen's pixels give it: $(cat "$scratch/laptop.txt" 2>/dev/null)"
  fi
  sleep 0.2
done
keep laptop
desktop_run timeout 10 grim -o HEADLESS-2 - >"$artifacts/e2e-fractional-scale-screen.png" || true
laptop=$(cat "$scratch/laptop.txt")
say "ok: at scale 1.5: $laptop"

# Lines as thin as at scale 1 and one and a half times as long: about one and a half times the
# dark pixels. Drawn at 2 and shrunk, the lines would be thicker or grey.
dark1=$(field "$monitor" dark) dark15=$(field "$laptop" dark)
[ $((dark15 * 100)) -ge $((dark1 * 135)) ] && [ $((dark15 * 100)) -le $((dark1 * 165)) ] ||
  fail "dark pixels at scale 1.5: $dark15, at scale 1: $dark1; crisp lines give about one and a half times as many"
say "ok: dark pixels $dark15 at scale 1.5, $dark1 at scale 1"

desktop_run timeout 5 swaymsg '[app_id="de.tavrelo.Tavrelo"] kill' >/dev/null || fail "sway could not close the window"
desktop_end_of_program "$app_pid" "closing the window"
say "PASS"
