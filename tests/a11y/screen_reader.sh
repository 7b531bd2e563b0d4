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
source "$here/../common/desktop.sh"
desktop_begin a11y-screen-reader "$artifacts"

# The distribution's own Python: the accessibility bindings are installed for it only.
python=/usr/bin/python3
desktop_need_tools xdotool xclip xmessage "$python"
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing (tools/install-deps.sh test installs it)"
desktop_need_german_locale
[ -x "$program" ] || fail "$program is not built"

desktop_start_accessible_x11

DESKTOP_OUT="$DESKTOP_SCRATCH/tavrelo.out" desktop_start tavrelo LANG=de_DE.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  "$program"
app_pid=$DESKTOP_PID
DESKTOP_SHOW_ON_FAILURE+=("$DESKTOP_SCRATCH/tavrelo.out")

# The checks run in the session too, with nothing of this shell's environment: they reach the
# program through the session's buses and type through its X server.
status=0
desktop_run TAVRELO_TEST_SLOWDOWN="$DESKTOP_SLOWDOWN" timeout "$(desktop_limit 240)" \
  "$python" "$here/check_accessibility.py" --pid "$app_pid" --log "$DESKTOP_LOG" || status=$?
[ "$status" -eq 0 ] || fail "the checks through the accessibility bus failed (exit status $status)"

# The checks end the program with Esc: it must end by itself, with exit code 0 (under the
# sanitizers that includes the leak check at exit).
desktop_end_of_program "$app_pid" "Esc" 30
say "PASS"
