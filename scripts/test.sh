#!/usr/bin/env bash
# Builds everything and runs every test.
#   scripts/test.sh            default build in build/test
#   scripts/test.sh sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build/sanitize
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

mode=${1:-default}
jobs=$(nproc)
case "$mode" in
  default)  dir=build/test;     flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) dir=build/sanitize; flags=(-DCMAKE_BUILD_TYPE=Debug -DURX_SANITIZE=ON -DURX_BUILD_BENCH=OFF) ;;
  *) echo "[ERR] Unknown test mode: $mode" >&2; exit 2 ;;
esac

cmake -S . -B "$dir" "${flags[@]}"
cmake --build "$dir" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
