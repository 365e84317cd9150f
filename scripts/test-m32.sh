#!/usr/bin/env bash
# Builds every deliverable for 32-bit x86 in build/m32 (cmake/toolchain-i686.cmake,
# with the i386 libraries that install-deps adds) and runs its tests there:
# all of them except those labelled hosts that load our libraries into
# Debian's host programs, which are 64-bit and cannot load a 32-bit library.
# Our own test hosts, built 32-bit, drive the 32-bit libraries instead, the
# editor tests run on their own Xvfb, the JACK program's host tests run it
# against Debian's jackd (a 64-bit server serves 32-bit clients), and the
# tests labelled m32 hold the 32-bit output against the 64-bit build in
# build/test (its reference targets are built here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build/m32
ref=build/test
jobs=$(nproc)

if [ ! -f "$ref/CMakeCache.txt" ]; then
  cmake -S . -B "$ref" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$ref" -j "$jobs" --target urx-plugins-ladspa ladspa_render urx-plugins-lv2 vst_render

# A folder configured before the toolchain file existed keeps its old
# compiler flags and 64-bit libraries: start it afresh.
if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_TOOLCHAIN_FILE:.*toolchain-i686' "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
cmake -S . -B "$dir" --toolchain cmake/toolchain-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DURX_REFERENCE_BUILD="$PWD/$ref"
cmake --build "$dir" -j "$jobs"

count=$(ctest --test-dir "$dir" -N -LE '^hosts$' | sed -n 's/^Total Tests: //p')
jack=$(ctest --test-dir "$dir" -N -L '^jack$' -L '^hosts$' -E '^jack_demo_script$' | sed -n 's/^Total Tests: //p')
m32=$(ctest --test-dir "$dir" -N -L '^m32$' | sed -n 's/^Total Tests: //p')
if [ "${count:-0}" -eq 0 ] || [ "${m32:-0}" -eq 0 ]; then
  echo "[ERR] No 32-bit tests, or none against the 64-bit build, configured in $dir" >&2
  exit 1
fi
if ! ctest --test-dir "$dir" -LE '^hosts$' -j "$jobs" --output-on-failure --timeout 600; then
  echo "[ERR] 32-bit tests failed" >&2
  exit 1
fi
# One at a time: each starts a jackd and an Xvfb of its own (a host holds
# only a few JACK servers at once). The demonstration script is the main
# job's, run with the 64-bit build; after the other tests here it missed its
# window now and then (never alone), so it stays out of this stage.
if [ "${jack:-0}" -gt 0 ] && ! ctest --test-dir "$dir" -L '^jack$' -L '^hosts$' -E '^jack_demo_script$' \
     --output-on-failure --timeout 600; then
  echo "[ERR] 32-bit JACK program tests failed" >&2
  exit 1
fi
echo "32-bit tests passed ($count tests, $m32 of them against the 64-bit build; ${jack:-0} JACK program tests)"
