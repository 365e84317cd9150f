#!/usr/bin/env bash
# Builds the DSP, core and metadata libraries and the plug-in for 32-bit x86 in
# build/m32 and runs their tests there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build/m32
jobs=$(nproc)
cmake -S . -B "$dir" -DURX_M32=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The test executables of these areas that this build configured (some need
# libraries that have no i386 package here).
available=$(cmake --build "$dir" --target help | sed -n 's/^\.\.\. \([a-z0-9_]*_test\)$/\1/p')
targets=()
while IFS= read -r src; do
  name=${src%.cpp}
  name=${name//\//_}
  if grep -qx "$name" <<<"$available"; then
    targets+=("$name")
  fi
done < <(cd tests && find dsp core metadata plugins -name '*_test.cpp' | sort)

if [ ${#targets[@]} -eq 0 ]; then
  echo "[ERR] No 32-bit test executables configured in $dir" >&2
  exit 1
fi
cmake --build "$dir" -j "$jobs" --target "${targets[@]}"

failed=()
for t in "${targets[@]}"; do
  if ! "$dir/tests/$t" --gtest_brief=1; then
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "[ERR] 32-bit tests failed: ${failed[*]}" >&2
  exit 1
fi
echo "32-bit DSP, core, metadata and plug-in tests passed (${#targets[@]} executables)"
