#!/usr/bin/env bash
# Builds the DSP, core and metadata libraries and the plug-in for 32-bit x86 in
# build/m32 and runs their tests there: the tests labelled dsp, core,
# metadata and plugins (the only areas the 32-bit build configures).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build/m32
jobs=$(nproc)
labels='^(dsp|core|metadata|plugins)$'
cmake -S . -B "$dir" -DURX_M32=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$dir" -j "$jobs"

count=$(ctest --test-dir "$dir" -N -L "$labels" | sed -n 's/^Total Tests: //p')
if [ "${count:-0}" -eq 0 ]; then
  echo "[ERR] No 32-bit tests configured in $dir" >&2
  exit 1
fi
if ! ctest --test-dir "$dir" -L "$labels" -j "$jobs" --output-on-failure --timeout 600; then
  echo "[ERR] 32-bit tests failed" >&2
  exit 1
fi
echo "32-bit DSP, core, metadata and plug-in tests passed ($count tests)"
