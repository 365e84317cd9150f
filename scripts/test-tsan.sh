#!/usr/bin/env bash
# ThreadSanitizer build in build/tsan of the tests that run threads against
# each other: the executor, the exchange buffers and the triple buffer, the
# inline display drawn beside processing, and the LV2 library with a render
# thread beside run. Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build/tsan
jobs=$(nproc)

sources=(
  core/executor_test.cpp
  core/exchange_buffers_test.cpp
  core/util/triple_buffer_test.cpp
  plugins/dyna_processor_display_test.cpp
  container/lv2/lv2_descriptors_test.cpp
  container/lv2/lv2_library_test.cpp
)
targets=()
suites=()
for src in "${sources[@]}"; do
  name=${src%.cpp}
  targets+=("${name//\//_}")
  while IFS= read -r suite; do
    suites+=("$suite")
  done < <(sed -n 's/^ *TEST\(_F\|_P\)\?(\([A-Za-z0-9_]*\),.*/\2/p' "tests/$src" | sort -u)
done
bash scripts/tsan-build.sh "${targets[@]}"

# Test names are Suite.Name, or Prefix/Suite.Name/Param for parameterised ones.
regex="(^|/)($(IFS='|'; echo "${suites[*]}"))\\."
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 -R "$regex" --no-tests=error
