#!/bin/bash
# Instructions per call and per frame per channel of the stereo variant
# through the LADSPA and LV2 libraries, by callgrind: the collection is on
# only inside the run callback, so the count per call at two block sizes
# gives the straight line. Each count is the difference between one and two
# loops of the programme in one instance: what an instance does once (its
# first settings, the first graphs) drops out, and the figure stays the same
# from run to run.
#
#   bench/library_instructions.sh <build dir> [ladspa .so] [lv2 .so]
#
# The libraries default to the build's own (the benchmark's); URX_BENCH_CPU
# picks the core (0).
set -euo pipefail
build=$1
export URX_BENCH_LADSPA=${2:-}
export URX_BENCH_LV2=${3:-}
bench=$build/bench/plugin_library_bench
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Collected instructions and calls of the callback in one run of the
# benchmark with the given loops of the programme.
count() {
  local callback=$1 filter=$2 loops=$3 file=$out/cg.$RANDOM
  URX_BENCH_LOOPS=$loops taskset -c "${URX_BENCH_CPU:-0}" valgrind -q --tool=callgrind --callgrind-out-file="$file" \
    --toggle-collect="$callback" "$bench" --benchmark_filter="$filter" >/dev/null 2>&1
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
print(total, calls)
PY
}

# Instructions per call of the second loop of the programme.
per_call() {
  local one two
  one=$(count "$1" "$2" 1)
  two=$(count "$1" "$2" 2)
  python3 -c "
t1, c1 = map(int, '$one'.split())
t2, c2 = map(int, '$two'.split())
print((t2 - t1) / (c2 - c1))"
}

printf '%-14s %12s %12s %14s %26s\n' case "at 16" "at 4096" "per call" "per frame per channel"
for fmt in ladspa lv2; do
  for zones in "" _zones; do
    a=$(per_call "urx::${fmt}_run*" "run/${fmt}_stereo${zones}/16/")
    b=$(per_call "urx::${fmt}_run*" "run/${fmt}_stereo${zones}/4096/")
    python3 -c "
a, b = $a, $b
slope = (b - a) / (4096 - 16)
print('%-14s %12.0f %12.0f %14.0f %26.2f' % ('${fmt}${zones}', a, b, a - 16 * slope, slope / 2))"
  done
done
