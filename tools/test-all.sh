#!/usr/bin/env bash
# Every test of the project, from nothing: the source format, the normal build with all its tests,
# the desktop tests and the checks of the Debian package among them, on Debian 12 the same build and
# tests in a clean Debian 13 root with the package installed there, the tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzzer for a bounded time. Each of these
# builds treats the compiler's warnings as errors (TAVRELO_WERROR), and so does CI, which runs this;
# a developer's own build, and `make run` or `make package`, only show them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# How long each part took, printed at the end however the run ends (a failing part is marked so),
# so that every run shows its time against the 90 minutes CI gives it.
timings=() part_name="" part_started=$SECONDS run_started=$SECONDS
part() {
  part_end ""
  part_name=$1 part_started=$SECONDS
  echo "== $1"
}
part_end() {
  [ -n "$part_name" ] || return 0
  timings+=("$(printf '%-72s %s%s' "$part_name" "$(minutes $((SECONDS - part_started)))" "$1")")
  part_name=""
}
minutes() { printf '%3d min %02d s' $(($1 / 60)) $(($1 % 60)); }
timing_summary() {
  local status=$? line
  part_end "$([ "$status" -eq 0 ] || echo "  (failed, exit code $status)")"
  echo "== time taken"
  for line in "${timings[@]}"; do echo "   $line"; done
  printf '   %-72s %s\n' "in all" "$(minutes $((SECONDS - run_started)))"
  exit "$status"
}
trap timing_summary EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

part "source format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

part "normal build and all tests"
# The tests and benchmarks explicitly on: `make run` and `make package` turn them off in this folder.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRELO_WERROR=ON \
  -DTAVRELO_BUILD_TESTS=ON -DTAVRELO_BUILD_BENCH=ON -DTAVRELO_FUZZ=OFF -DTAVRELO_BUILD_UI=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

part "Windows build and tests under Wine"
# Cross-built with mingw-w64; its replay tool must answer as the Linux one just built does.
cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVRELO_WERROR=ON -DTAVRELO_LINUX_REPLAY="$PWD/build/tools/tavrelo-replay"
cmake --build build-windows -j "$jobs"
ctest --test-dir build-windows --output-on-failure -j "$jobs" --timeout 600

# Debian 13 in a clean root of its own, from a Debian 12 machine: the same tests there, and the
# package just made here installed and used there. On Debian 13 itself the build above is that test.
if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = bookworm ]; then
  part "Debian 13: build and tests in a clean root, the Debian 12 package there"
  bash tools/test-debian13.sh build
fi

part "all tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRELO_SANITIZE=ON -DTAVRELO_WERROR=ON \
  -DTAVRELO_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900

part "fuzzers"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVRELO_FUZZ=ON -DTAVRELO_WERROR=ON -DTAVRELO_BUILD_UI=OFF -DTAVRELO_BUILD_TESTS=ON -DTAVRELO_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target tavrelo_fuzzers
ctest --test-dir build-fuzz --output-on-failure -L fuzz --timeout 300
