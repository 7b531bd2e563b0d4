#!/bin/sh
# wine_stop.sh PREFIX: ends the prefix's Wine server and every program still running in it.
set -eu
WINEPREFIX=$1 WINEDEBUG=-all wineserver -k 2>/dev/null || true
