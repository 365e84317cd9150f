#!/usr/bin/env bash
# Builds the plug-ins in release mode, installs them for the current user
# (~/.ladspa, ~/.lv2, the JACK program into ~/.local/bin) and processes a
# demonstration signal through one variant in real hosts and in the
# standalone JACK program, printing the levels that went in and came out.
#
#   scripts/run.sh [variant]     (default: dyna_processor_stereo)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

variant=${1:-dyna_processor_stereo}
dir=build/release
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DURX_BUILD_TESTS=OFF -DURX_BUILD_BENCH=OFF -DURX_USER_INSTALL=ON
cmake --build "$dir" -j "$(nproc)"
cmake --install "$dir"

echo "== LADSPA host (applyplugin): $variant"
bash scripts/demo-ladspa.sh "$variant"

echo "== LV2 host (lv2apply): $variant"
bash scripts/demo-lv2.sh "$variant"

echo "== JACK host (urx-plugins-profile): $variant"
bash scripts/demo-jack.sh "$variant" "$dir"
