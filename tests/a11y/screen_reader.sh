#!/usr/bin/env bash
# Tavrelo as a screen reader meets it: a real X server with a window manager, a private session
# bus with the desktop's accessibility bus on it, and the program under a German locale with its
# accessibility bridge on. check_accessibility.py then reads and types through AT-SPI.
#
#   screen_reader.sh PROGRAM ARTIFACTS_DIR
#
# Every wait is bounded; everything started here is stopped on any exit.
set -euo pipefail

program=${1:?usage: screen_reader.sh PROGRAM ARTIFACTS_DIR}
artifacts=${2:?usage: screen_reader.sh PROGRAM ARTIFACTS_DIR}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$artifacts"
log="$artifacts/a11y-screen-reader.log"

say() { printf '%s\n' "$*" | tee -a "$log" >&2; }
# stop_all PID...: ends each of these processes that still runs, and waits for it.
stop_all() {
  local pid
  for pid in "$@"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
}

# The inner half runs inside the private session bus that the outer half opens.
if [ "${TAVRELO_A11Y_INSIDE:-}" != 1 ]; then
  : >"$log"
  # The distribution's own Python: the accessibility bindings are installed for it only.
  python=/usr/bin/python3
  launcher=/usr/libexec/at-spi-bus-launcher
  for tool in Xvfb openbox xdotool xprop dbus-run-session "$python" "$launcher"; do
    command -v "$tool" >/dev/null || { say "FAIL: $tool is missing (tools/install-deps.sh installs it)"; exit 1; }
  done
  "$python" -c 'import pyatspi' 2>/dev/null ||
    { say "FAIL: python3-pyatspi is missing (tools/install-deps.sh installs it)"; exit 1; }
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' ||
    { say "FAIL: the de_DE.UTF-8 locale is missing (tools/install-deps.sh generates it)"; exit 1; }
  [ -x "$program" ] || { say "FAIL: $program is not built"; exit 1; }

  scratch=$(mktemp -d)
  xvfb_pid="" wm_pid=""
  stop_outer() {
    stop_all "$wm_pid" "$xvfb_pid"
    rm -rf "$scratch"
  }
  trap stop_outer EXIT

  wait_for() {
    local tries=$(($1 * 20)) what=$2
    shift 2
    until "$@" >/dev/null 2>&1; do
      tries=$((tries - 1))
      [ "$tries" -gt 0 ] || { say "FAIL: no $what"; exit 1; }
      sleep 0.05
    done
  }

  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.err" &
  xvfb_pid=$!
  wait_for 20 "display number from Xvfb" test -s "$scratch/display"
  export DISPLAY=":$(head -n 1 "$scratch/display")"
  say "X server on $DISPLAY"
  openbox --sm-disable >"$scratch/openbox.out" 2>&1 &
  wm_pid=$!
  wait_for 20 "window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

  status=0
  TAVRELO_A11Y_INSIDE=1 PYTHON="$python" LAUNCHER="$launcher" SCRATCH="$scratch" \
    timeout 240 dbus-run-session -- bash "$0" "$program" "$artifacts" || status=$?
  [ "$status" -eq 0 ] && say "PASS" || say "FAIL: exit status $status"
  exit "$status"
fi

# Inside the session bus: the accessibility bus, the program, the checks.
bus_pid="" app_pid=""
stop_inner() { stop_all "$app_pid" "$bus_pid"; }
trap stop_inner EXIT

"$LAUNCHER" --launch-immediately >"$SCRATCH/bus.out" 2>&1 &
bus_pid=$!
tries=200
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'; do
  tries=$((tries - 1))
  [ "$tries" -gt 0 ] || { say "FAIL: the accessibility bus did not come up within 10 s"; exit 1; }
  sleep 0.05
done

mkdir -m 700 "$SCRATCH/runtime"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u LC_ALL -u LC_NUMERIC -u LC_MESSAGES -u LANGUAGE \
  LANG=de_DE.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR="$SCRATCH/runtime" \
  "$program" >"$SCRATCH/tavrelo.out" 2>&1 &
app_pid=$!

status=0
"$PYTHON" "$here/check_accessibility.py" --pid "$app_pid" --log "$log" || status=$?
# The checks end the program with Esc: it must end by itself, with exit code 0 (under the
# sanitizers that includes the leak check at exit).
if [ "$status" -eq 0 ]; then
  tries=600
  while kill -0 "$app_pid" 2>/dev/null; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { say "FAIL: the program still runs 30 s after Esc"; status=1; break; }
    sleep 0.05
  done
  if [ "$status" -eq 0 ]; then
    wait "$app_pid" || status=$?
    app_pid=""
    if [ "$status" -eq 0 ]; then
      say "ok: Esc ended the program with exit code 0"
    else
      say "FAIL: the program ended with exit code $status after Esc"
    fi
  fi
fi
if [ "$status" -ne 0 ] && [ -s "$SCRATCH/tavrelo.out" ]; then
  say "tavrelo's output:"
  tee -a "$log" <"$SCRATCH/tavrelo.out" >&2
fi
exit "$status"
