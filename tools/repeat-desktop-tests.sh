#!/usr/bin/env bash
# The desktop tests (real X server, Wayland compositor, screen reader, the package) run many times
# in a row, to see whether a machine passes them every time and not just once:
#
#   tools/repeat-desktop-tests.sh [--build DIR] [--times N] [--two-cores] [--load [N]] [-R REGEX]
#
#   --build DIR   the build folder whose tests run (build); it must be built with its tests
#   --times N     how often each test runs; the first failure ends the run (20)
#   --two-cores   the tests on the first two cores only (taskset -c 0,1), two at a time, as on the
#                 smallest machine the tests are meant for
#   --load [N]    N busy loops (one per core of the machine unless N is given) for as long as the
#                 tests run, on every core, the two of --two-cores among them: a machine that is
#                 busy with something else. Each loop ends by itself after --load-hours (4) should
#                 this script be killed before it can end them.
#   -R REGEX      only the tests whose names match REGEX, as in ctest
#
# The exit code is ctest's: 0 when every test passed every time.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build times=20 two_cores=0 load=0 load_hours=4 regex=()
usage() { sed -n '2,/^set -euo/s/^# \{0,1\}//p' "$0" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
  --build) build=${2:?--build needs a folder}; shift 2 ;;
  --times) times=${2:?--times needs a number}; shift 2 ;;
  --two-cores) two_cores=1; shift ;;
  --load)
    if [[ "${2:-}" =~ ^[0-9]+$ ]]; then load=$2; shift 2; else load=$(nproc --all); shift; fi ;;
  --load-hours) load_hours=${2:?--load-hours needs a number}; shift 2 ;;
  -R) regex=(-R "${2:?-R needs a regular expression}"); shift 2 ;;
  *) usage ;;
  esac
done
[[ "$times" =~ ^[1-9][0-9]*$ ]] || { echo "--times wants a positive number, not $times" >&2; exit 2; }
[ -f "$build/CTestTestfile.cmake" ] || { echo "$build has no tests; build it with its tests first (make test does)" >&2; exit 2; }

pin=() jobs=$(nproc)
if [ "$two_cores" = 1 ]; then
  command -v taskset >/dev/null || { echo "taskset is missing (util-linux)" >&2; exit 2; }
  [ "$(nproc --all)" -ge 2 ] || { echo "this machine has fewer than two cores" >&2; exit 2; }
  pin=(taskset -c 0,1) jobs=2
fi

# The busy loops: plain shell loops, each under timeout so that none outlives its bound, ended by
# their process ids when the tests are done.
loops=()
end_load() {
  local pid
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap end_load EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for ((i = 0; i < load; i++)); do
  timeout "${load_hours}h" bash -c 'while :; do :; done' &
  loops+=("$!")
done

echo "== desktop tests of $build, $times times each, $jobs at a time$([ "$two_cores" = 1 ] && echo ", on cores 0 and 1")$([ "$load" -gt 0 ] && echo ", beside $load busy loops")"
started=$SECONDS
status=0
"${pin[@]}" ctest --test-dir "$build" -L 'desktop|e2e|a11y|package' "${regex[@]}" \
  --repeat "until-fail:$times" -j "$jobs" --output-on-failure || status=$?
echo "== $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s, ctest's exit code $status"
exit "$status"
