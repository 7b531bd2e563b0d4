#!/usr/bin/env bash
# Starts the built program in the user's desktop session.
set -euo pipefail
build=${1:-build}
program="$build/ui/tavrelo"
if [ ! -x "$program" ]; then
  echo "Tavrelo's window is not built yet: $program is missing." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: Tavrelo is a desktop program and needs an X11 or Wayland session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi
exec "$program"
