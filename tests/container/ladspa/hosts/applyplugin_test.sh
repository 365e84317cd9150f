#!/usr/bin/env bash
# applyplugin from ladspa-sdk runs one variant on sine signals made by sox
# (through scripts/demo-ladspa.sh), and the levels sox measures on the output
# are those the transfer curve predicts from the measured inputs.
#   applyplugin_test.sh <plugin folder> <demo script> <variant> [preload]
set -euo pipefail
. "$(dirname "$0")/host_env.sh" "$1" "${4:-}"
demo=$2
variant=$3

report=$("$demo" "$variant")
echo "$report"

# RMS level (dB) of input or output n.
level() {
  awk -v kind="$1" -v n="$2" '$1 == kind && $2 == n { print $4 }' <<< "$report"
}

# Setting of the demo: hard knee at -20 dBFS, 4:1 above, 1:1 below. The
# gain (dB) for a steady sidechain level l (dB), and the output level of a
# channel at level x driven by sidechain level l.
predict() {
  awk -v x="$1" -v l="$2" 'BEGIN {
    t = -20; g = (l > t) ? (t + (l - t) / 4) - l : 0
    printf "%.2f", x + g }'
}

status=0
check() {   # output n, expected level
  local got
  got=$(level output "$1")
  if ! awk -v a="$got" -v b="$2" 'BEGIN { d = a - b; exit !(d <= 0.2 && d >= -0.2) }'; then
    echo "[ERR] $variant output $1: $got dB, expected $2 dB" >&2
    status=1
  fi
}
silent() {  # output n carries nothing
  local got
  got=$(level output "$1")
  if [ "$got" != "-inf" ] && ! awk -v a="$got" 'BEGIN { exit !(a < -90) }'; then
    echo "[ERR] $variant output $1: $got dB, expected silence" >&2
    status=1
  fi
}

in1=$(level input 1); in2=$(level input 2); in3=$(level input 3); in4=$(level input 4)
case "$variant" in
  dyna_processor_mono)      check 1 "$(predict "$in1" "$in1")" ;;
  # one level, from the middle of the pair, drives both channels
  dyna_processor_stereo)    check 1 "$(predict "$in1" "$in1")"; check 2 "$(predict "$in2" "$in1")" ;;
  # each channel by itself: the quiet right one stays below the threshold
  dyna_processor_lr)        check 1 "$(predict "$in1" "$in1")"; check 2 "$(predict "$in2" "$in2")" ;;
  # left only: mid and side both carry it 6.02 dB down, are compressed
  # alike, and sum back to the left channel alone
  dyna_processor_ms)
    ms=$(awk -v x="$in1" 'BEGIN { printf "%.2f", x - 6.0206 }')
    check 1 "$(predict "$in1" "$ms")"; silent 2 ;;
  sc_dyna_processor_mono)   check 1 "$(predict "$in1" "$in2")" ;;
  sc_dyna_processor_stereo) check 1 "$(predict "$in1" "$in3")"; check 2 "$(predict "$in2" "$in3")" ;;
  sc_dyna_processor_lr)     check 1 "$(predict "$in1" "$in3")"; check 2 "$(predict "$in2" "$in4")" ;;
  sc_dyna_processor_ms)     check 1 "$(predict "$in1" "$in3")"; check 2 "$(predict "$in2" "$in3")" ;;
  *) echo "[ERR] no prediction for $variant" >&2; exit 1 ;;
esac

# The peak applyplugin saw in the float output, onset included: a number
# below full scale (no NaN, no clipping).
peak=$(sed -n 's/^Peak output: //p' <<< "$report")
if ! awk -v p="$peak" 'BEGIN { exit !(p ~ /^[0-9.e+-]+$/ && p + 0 < 1) }'; then
  echo "[ERR] $variant peak output: '$peak'" >&2
  status=1
fi
exit $status
