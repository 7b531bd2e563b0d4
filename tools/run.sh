#!/usr/bin/env bash
# Starts the built program in the user's desktop session.
set -euo pipefail
build=${1:-build}
program="$build/ui/tavrelo"
if [ ! -x "$program" ]; then
  echo "Tavrelo's window is not built yet: $program is missing." >&2
  exit 1
fi
# Whether there is a display the program decides itself (ui/start.cpp): without one it says so,
# starts nothing and ends with 1.
exec "$program"
