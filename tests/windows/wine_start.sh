#!/bin/sh
# wine_start.sh PREFIX: the Wine prefix of the build folder, made once (wineboot -i, about 10 s),
# and one Wine server kept running for the whole test run (wineserver -p), so that each test's
# program starts in a fraction of a second. wine_stop.sh ends it.
set -eu
prefix=$1
export WINEPREFIX="$prefix" WINEDEBUG=-all
mkdir -p "$prefix"
# The server and the programs wineboot leaves running hold no file of ctest's open.
wineserver -p </dev/null >/dev/null 2>&1
if [ ! -f "$prefix/system.reg" ]; then
  wineboot -i </dev/null >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; exit 1; }
fi
# The prefix answers: a program of its own runs.
wine cmd /c exit 7 </dev/null >/dev/null 2>&1 && status=0 || status=$?
[ "$status" -eq 7 ] || { echo "Wine in $prefix does not run programs (cmd answered $status)" >&2; exit 1; }
