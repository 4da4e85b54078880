#!/usr/bin/env bash
# The whole test suite built with the address and undefined-behaviour sanitizers
# and run by ctest; any report fails the test that caused it.
#
# Kept cheap so that it fits in CI beside the ordinary build: its own build
# folder (SANITIZE_BUILD_DIR, default build-sanitize), no optimisation and line
# tables only, clang when installed (it compiles this code base at about a
# third of g++'s cost), and only the test programs and the program the tests
# start (no benchmarks, demos or generators). Leaks count too, except those of
# the system libraries listed in lsan-suppressions.txt.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
jobs="${SANITIZE_JOBS:-2}"

# Also in force while building: test discovery runs the test programs.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan-suppressions.txt:print_suppressions=0"

compiler=(-DCMAKE_CXX_COMPILER=g++ "-DCMAKE_CXX_FLAGS=-O0 -g1")
if command -v clang++ >/dev/null 2>&1; then
  compiler=(-DCMAKE_CXX_COMPILER=clang++ "-DCMAKE_CXX_FLAGS=-O0 -gline-tables-only")
fi

started=$SECONDS
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None "${compiler[@]}" \
  -DORTELLO_SANITIZE=ON -DORTELLO_BENCH=OFF -DORTELLO_FUZZ=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target ortello_all_tests
echo "sanitize: built in $((SECONDS - started)) s"

started=$SECONDS
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 900
echo "sanitize: suite passed in $((SECONDS - started)) s"
