#!/usr/bin/env bash
# Builds the project in release mode and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build/release
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DURX_BUILD_TESTS=OFF
cmake --build "$dir" -j "$(nproc)"

for bench in "$dir"/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.05
done
