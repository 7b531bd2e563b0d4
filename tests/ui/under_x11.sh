#!/usr/bin/env bash
# A window test on a real X server instead of the offscreen platform, for what only a window
# system has: the primary selection that the middle button pastes.
#
#   under_x11.sh ARTIFACTS_DIR TEST_PROGRAM [QtTest arguments...]
#
# The test program runs in an X server and window manager of its own (tests/common/desktop.sh),
# under the German locale the program's users have; its exit code is the test's.
set -euo pipefail

artifacts=${1:?usage: under_x11.sh ARTIFACTS_DIR TEST_PROGRAM [ARGS...]}
program=${2:?usage: under_x11.sh ARTIFACTS_DIR TEST_PROGRAM [ARGS...]}
shift 2
name=$(basename "$program")-x11
source "$(dirname "$0")/../common/desktop.sh"
desktop_begin "$name" "$artifacts"

desktop_need_tools Xvfb openbox
desktop_need_german_locale
[ -x "$program" ] || fail "$program is not built"

desktop_start_xvfb
desktop_start_openbox

status=0
desktop_run LC_ALL=de_DE.UTF-8 QT_QPA_PLATFORM=xcb timeout "$(desktop_limit 120)" "$program" "$@" \
  >"$DESKTOP_SCRATCH/test.out" 2>&1 || status=$?
tee -a "$DESKTOP_LOG" <"$DESKTOP_SCRATCH/test.out" >&2
# A row skipped here would leave the selection untested: on X11 it must run.
if grep -q '^SKIP' "$DESKTOP_SCRATCH/test.out"; then
  fail "a test was skipped on the X server"
fi
[ "$status" -eq 0 ] || fail "$(basename "$program") failed on the X server (exit code $status)"
say "PASS"
