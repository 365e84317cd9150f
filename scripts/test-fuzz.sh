#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UBSan, coverage
# instrumentation) and runs each for a bounded time. Any crash, leak, timeout
# or sanitizer report fails the run.
#   URX_FUZZ_SECONDS   time per target (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build/fuzz
seconds=${URX_FUZZ_SECONDS:-60}

CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DURX_SANITIZE=ON -DURX_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null

mapfile -t targets < <(cmake --build "$dir" --target help | sed -n 's/^\.\.\. \(fuzz_[A-Za-z0-9_]*\).*$/\1/p' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "[ERR] No fuzz target found" >&2
  exit 1
fi
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The targets run side by side: each is one process on its own core.
pids=()
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  corpus=$dir/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "tests/fuzz/corpus/$name" ] && seeds=("tests/fuzz/corpus/$name")
  echo "== $t (${seconds} s)"
  # Stderr of the target is closed (readers warn on bad input); libFuzzer
  # and the sanitizers keep reporting on their own descriptor.
  "$dir/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$dir/$name-" "$corpus" "${seeds[@]}" \
    >"$dir/$name.log" 2>&1 &
  pids+=($!)
done

passed=0
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  name=${t#fuzz_}
  if wait "${pids[$i]}"; then
    passed=$((passed + 1))
    echo "== $t"
    grep -E '^(stat::number_of_executed_units|Done )' "$dir/$name.log" || true
  else
    failed=$((failed + 1))
    tail -n 60 "$dir/$name.log"
    echo "[ERR] $t failed; artefacts in $dir" >&2
  fi
done

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
