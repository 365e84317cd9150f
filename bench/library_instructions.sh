#!/bin/bash
# Instructions per call and per frame per channel of the stereo variant
# through the LADSPA and LV2 libraries, by callgrind: the collection is on
# only inside the run callback, so the count per call at two block sizes
# gives the straight line.
#
#   bench/library_instructions.sh <build dir> [ladspa .so] [lv2 .so]
#
# The libraries default to the build's own (the benchmark's); URX_BENCH_CPU
# picks the core (0), URX_BENCH_MIN_TIME the seconds per case (0.05).
set -euo pipefail
build=$1
export URX_BENCH_LADSPA=${2:-}
export URX_BENCH_LV2=${3:-}
bench=$build/bench/plugin_library_bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Total collected instructions / calls of the callback.
per_call() {
  local callback=$1 filter=$2 file=$out/cg.$RANDOM
  taskset -c "${URX_BENCH_CPU:-0}" valgrind -q --tool=callgrind --callgrind-out-file="$file" \
    --toggle-collect="$callback" "$bench" --benchmark_filter="$filter" --benchmark_min_time="${URX_BENCH_MIN_TIME:-0.05}" >/dev/null 2>&1
  python3 - "$file" "$callback" <<'PY'
import re, sys
path, callback = sys.argv[1], sys.argv[2].rstrip('*')
names, calls, total, want = {}, 0, 0, False
for line in open(path):
    m = re.match(r'c?fn=\((\d+)\)(?: (.*))?', line)
    if m:
        if m.group(2):
            names[m.group(1)] = m.group(2)
        want = line.startswith('cfn=') and names.get(m.group(1), '').startswith(callback)
        continue
    m = re.match(r'calls=(\d+)', line)
    if m and want:
        calls += int(m.group(1))
        want = False
    m = re.match(r'totals: (\d+)', line)
    if m:
        total = int(m.group(1))
print(total / calls)
PY
}

printf '%-14s %12s %12s %14s %26s\n' case "at 16" "at 4096" "per call" "per frame per channel"
for fmt in ladspa lv2; do
  for zones in "" _zones; do
    a=$(per_call "urx::${fmt}_run*" "run/${fmt}_stereo${zones}/16\$")
    b=$(per_call "urx::${fmt}_run*" "run/${fmt}_stereo${zones}/4096\$")
    python3 -c "
a, b = $a, $b
slope = (b - a) / (4096 - 16)
print('%-14s %12.0f %12.0f %14.0f %26.2f' % ('${fmt}${zones}', a, b, a - 16 * slope, slope / 2))"
  done
done
