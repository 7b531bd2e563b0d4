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

source "$here/sway_window.sh"
sway_tests_need "$program"
program_qt_version "$program"
fractional=0
qt_at_least 6 5 && fractional=1
say "Qt $qt_version: fractional scale protocol $([ $fractional = 1 ] && echo spoken || echo not spoken)"

desktop_user_for_compositor
desktop_reachable "$program"
program=$DESKTOP_PROGRAM

start_two_screens 1800x1350 1.5

start_program_on HEADLESS-1 "$artifacts/e2e-fractional-scale-tavrelo.out"

# crisp_at OUTPUT NAME: true once the sketch on OUTPUT has a frame one screen pixel thick.
crisp_at() {
  local m
  m=$(measure "$1" "$2") || return 1
  printf '%s\n' "$m" >"$scratch/$2.txt"
  thin_frame "$m"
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
keep() { keep_sketch "$1" "$artifacts/e2e-fractional-scale-$1"; }

desktop_waited 15 crisp_at HEADLESS-1 monitor ||
  fail "on HEADLESS-1 at scale 1 the sketch's frame is not one pixel thick: $(cat "$scratch/monitor.txt" 2>/dev/null)"
keep monitor
monitor=$(cat "$scratch/monitor.txt")
logical_width=$(field "$monitor" width) logical_height=$(field "$monitor" height)
say "ok: at scale 1: $monitor"

move_window HEADLESS-2
if [ "$fractional" = 0 ]; then
  # The record is taken once the window shows its sketch there, whatever its lines look like.
  desktop_waited 15 measure HEADLESS-2 laptop || say "no sketch seen on HEADLESS-2 for the record"
  desktop_run timeout "$DESKTOP_CALL_SECONDS" grim -o HEADLESS-2 - >"$artifacts/e2e-fractional-scale-screen.png" || true
  say "Qt $qt_version draws at scale 2 for the compositor to shrink: the sketch at 150 % is not checked"
  close_window "$app_pid"
  say "PASS"
  exit 0
fi
if ! desktop_waited 15 scaled_at HEADLESS-2 laptop; then
  [ -s "$scratch/laptop-sketch.ppm" ] && keep laptop
  fail "at scale 1.5 the sketch of $logical_width x $logical_height is not as the screen's pixels give it: $(cat "$scratch/laptop.txt" 2>/dev/null)"
fi
keep laptop
desktop_run timeout "$DESKTOP_CALL_SECONDS" grim -o HEADLESS-2 - >"$artifacts/e2e-fractional-scale-screen.png" || true
laptop=$(cat "$scratch/laptop.txt")
say "ok: at scale 1.5: $laptop"

# Lines as thin as at scale 1 and one and a half times as long: about one and a half times the
# dark pixels. Drawn at 2 and shrunk, the lines would be thicker or grey.
dark1=$(field "$monitor" dark) dark15=$(field "$laptop" dark)
[ $((dark15 * 100)) -ge $((dark1 * 135)) ] && [ $((dark15 * 100)) -le $((dark1 * 165)) ] ||
  fail "dark pixels at scale 1.5: $dark15, at scale 1: $dark1; crisp lines give about one and a half times as many"
say "ok: dark pixels $dark15 at scale 1.5, $dark1 at scale 1"

close_window "$app_pid"
say "PASS"
