#!/usr/bin/env bash
# The ThreadSanitizer build in build/tsan, shared by the ThreadSanitizer
# stages: configures it (always with the same options, so a second stage
# rebuilds nothing) and builds the targets named on the command line.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build/tsan
flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DURX_BUILD_BENCH=OFF -DURX_PROFILE=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
  -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread > /dev/null
cmake --build "$dir" -j "$(nproc)" --target "$@"
