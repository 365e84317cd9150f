#!/usr/bin/env bash
# Runs the DSP tests (those labelled dsp) on emulated processor models, each
# with the name of the operation table that its model must get
# (URX_DSP_EXPECT_TABLE), so that
# detection and selection are checked on processors this machine is not.
#   scripts/test-qemu.sh [64-bit build [32-bit build]]
# The builds default to those of scripts/test.sh (build/test) and
# scripts/test-m32.sh (build/m32).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build64=${1:-build/test}
build32=${2:-build/m32}

# emulator, processor model, expected table, build
runs=(
  "qemu-x86_64 Nehalem sse3 $build64"                       # SSE3, no AVX
  "qemu-x86_64 SandyBridge avx $build64"                    # AVX without FMA3
  "qemu-x86_64 Haswell avx_fma3 $build64"                   # AVX with FMA3
  "qemu-x86_64 Haswell,vendor=AuthenticAMD avx_fma3 $build64"
  "qemu-x86_64 SandyBridge,-xsave sse3 $build64"            # AVX reported, state not enabled
  "qemu-i386 pentium3 x86_cmov $build32"                    # SSE without SSE2
  "qemu-i386 coreduo sse $build32"                          # SSE3, but a 32-bit build
)

# The executables of the tests labelled dsp in a build, once each.
dsp_executables() {
  ctest --test-dir "$1" -N -L '^dsp$' --show-only=json-v1 | jq -r '.tests[].command[0]' | sort -u
}

jobs=()
for run in "${runs[@]}"; do
  read -r emulator model table build <<<"$run"
  mapfile -t exes < <(dsp_executables "$build")
  if [ ${#exes[@]} -eq 0 ]; then
    echo "[ERR] No DSP tests in $build: run scripts/test.sh and scripts/test-m32.sh first" >&2
    exit 1
  fi
  for exe in "${exes[@]}"; do
    if [ ! -x "$exe" ]; then
      echo "[ERR] Missing $exe: run scripts/test.sh and scripts/test-m32.sh first" >&2
      exit 1
    fi
    jobs+=("$emulator $model $table $exe")
  done
done

run_one() {
  read -r emulator model table exe <<<"$1"
  local log
  log=$(mktemp)
  if URX_DSP_EXPECT_TABLE=$table "$emulator" -cpu "$model" "$exe" --gtest_brief=1 >"$log" 2>&1; then
    echo "ok   $model $(basename "$exe")"
    rm -f "$log"
  else
    echo "FAIL $model $(basename "$exe")"
    grep -v "TCG doesn't support requested feature" "$log" || true
    rm -f "$log"
    return 1
  fi
}
export -f run_one

parallel=$(nproc)
[ "$parallel" -gt 8 ] && parallel=8
if ! printf '%s\n' "${jobs[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$1"' _ {}; then
  echo "[ERR] DSP tests failed on an emulated processor" >&2
  exit 1
fi
echo "DSP tests passed on ${#runs[@]} emulated processor models"
