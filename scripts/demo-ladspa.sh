#!/usr/bin/env bash
# Runs one variant of the installed LADSPA library on a test signal made
# with sox and prints the levels that went in and came out.
#
#   scripts/demo-ladspa.sh [variant]     (default: dyna_processor_mono)
#
# The library is looked up in LADSPA_PATH when it is set, else in the
# folders a user or a system install puts it (~/.ladspa, then the system
# LADSPA folders). The setting: threshold -20 dBFS with a hard knee, 4:1
# compression above it, 1:1 below, RMS sidechain over 10 ms, external
# sidechain in the sc_ variants. Each input is a 1 kHz sine whose level
# shows that setting: loud channels are compressed, quiet ones pass, and in
# the sc_ variants the sidechain inputs decide.
set -euo pipefail

LIBRARY=urx-plugins-ladspa.so
LABEL_PREFIX=http://urx-plugins.org/plugins/ladspa/
RATE=48000
SECONDS_TOTAL=3
SETTLE=1        # seconds left out of the levels, while the envelope settles

variant=${1:-dyna_processor_mono}

err() { echo "[ERR] $*" >&2; exit 1; }

# Sine amplitudes (0 = silence), one per audio input in port order.
case "$variant" in
  dyna_processor_mono)        amplitudes=(0.5) ;;
  dyna_processor_stereo)      amplitudes=(0.5 0.5) ;;
  dyna_processor_lr)          amplitudes=(0.5 0.125) ;;
  dyna_processor_ms)          amplitudes=(0.5 0) ;;
  sc_dyna_processor_mono)     amplitudes=(0.25 0.9) ;;
  sc_dyna_processor_stereo)   amplitudes=(0.25 0.25 0.9 0.9) ;;
  sc_dyna_processor_lr)       amplitudes=(0.25 0.25 0.9 0.05) ;;
  sc_dyna_processor_ms)       amplitudes=(0.25 0.25 0.9 0.9) ;;
  *) err "Unknown variant: $variant (one of dyna_processor_mono, dyna_processor_stereo, dyna_processor_lr, dyna_processor_ms and the same with the prefix sc_)" ;;
esac

for tool in sox applyplugin analyseplugin; do
  command -v "$tool" > /dev/null || err "$tool not found (Debian packages sox and ladspa-sdk)"
done

if [ -z "${LADSPA_PATH:-}" ]; then
  LADSPA_PATH="$HOME/.ladspa:/usr/local/lib/ladspa:/usr/local/lib/x86_64-linux-gnu/ladspa:/usr/lib/x86_64-linux-gnu/ladspa:/usr/lib/ladspa"
fi
export LADSPA_PATH

library=
IFS=: read -r -a folders <<< "$LADSPA_PATH"
for d in "${folders[@]}"; do
  if [ -n "$d" ] && [ -f "$d/$LIBRARY" ]; then
    library="$d/$LIBRARY"
    break
  fi
done
[ -n "$library" ] || err "$LIBRARY is not installed in $LADSPA_PATH"

label="$LABEL_PREFIX$variant"
info=$(analyseplugin "$library" "$label") || err "analyseplugin cannot read $label from $library"

# The value of one control input, by its LADSPA port name; the port's
# default for everything the setting leaves alone.
control_value() {
  local name=$1 default=$2
  case "$name" in
    "Sidechain type"*)          [[ "$variant" == sc_* ]] && echo 2 || echo 0 ;;   # external or feed-forward
    "Sidechain mode"*)          echo 1 ;;       # RMS
    "Sidechain reactivity"*)    echo 10 ;;      # ms
    "Sidechain source Left"*)   echo 2 ;;
    "Sidechain source Right"*)  echo 3 ;;
    "Sidechain source Side"*)   echo 1 ;;
    "Sidechain source"*)        echo 0 ;;       # middle
    "Sidechain preamp"*)        echo 1 ;;
    "Attack time default"*)     echo 20 ;;
    "Release time default"*)    echo 100 ;;
    "Point enable 0"*)          echo 1 ;;
    "Threshold 0"*|"Gain 0"*)   echo 0.1 ;;     # -20 dB
    "Knee 0"*)                  echo 1 ;;       # hard knee
    "Low-level ratio"*)         echo 1 ;;
    "High-level ratio"*)        echo 4 ;;
    "Input gain"*|"Output gain"*|"Overall makeup gain"*|"Wet gain"*) echo 1 ;;
    "Dry gain"*|"Bypass")       echo 0 ;;
    *)                          echo "${default:-0}" ;;
  esac
}

controls=()
inputs=()
outputs=()
while IFS= read -r line; do
  line=${line#Ports:}
  line=${line#$'\t'}
  [[ "$line" == \"* ]] || continue
  name=${line#\"}
  name=${name%%\"*}
  rest=${line#\"$name\" }
  case "$rest" in
    "input, control"*)
      default=
      [[ "$rest" =~ default\ ([^,]+) ]] && default=${BASH_REMATCH[1]}
      controls+=("$(control_value "$name" "$default")") ;;
    "input, audio"*)    inputs+=("$name") ;;
    "output, audio"*)   outputs+=("$name") ;;
  esac
done <<< "$info"

[ ${#inputs[@]} -eq ${#amplitudes[@]} ] || err "$label has ${#inputs[@]} audio inputs, expected ${#amplitudes[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

channels=()
for i in "${!amplitudes[@]}"; do
  f="$work/in$i.wav"
  if [ "${amplitudes[$i]}" = 0 ]; then
    sox -D -n -r $RATE -c 1 -b 16 "$f" trim 0 $SECONDS_TOTAL
  else
    sox -D -n -r $RATE -c 1 -b 16 "$f" synth $SECONDS_TOTAL sine 1000 vol "${amplitudes[$i]}"
  fi
  channels+=("$f")
done
if [ ${#channels[@]} -eq 1 ]; then
  cp "${channels[0]}" "$work/input.wav"
else
  sox -D -M "${channels[@]}" "$work/input.wav"
fi

peak=$(applyplugin "$work/input.wav" "$work/output.wav" "$library" "$label" "${controls[@]}" 2>&1) ||
  err "applyplugin failed: $peak"

# "rms <dB> peak <dB>" of one channel after the settling time.
levels() {
  sox "$1" -n remix "$2" trim $SETTLE stats 2>&1 |
    awk '/^RMS lev dB/ { rms = $4 } /^Pk lev dB/ { pk = $4 } END { printf "rms %7s dB  peak %7s dB", rms, pk }'
}

echo "Variant: $variant ($(sed -n 's/^Plugin Name: "\(.*\)"$/\1/p' <<< "$info"))"
echo "Library: $library"
echo "Setting: threshold -20 dBFS, hard knee, 4:1 above, 1:1 below, RMS sidechain 10 ms$([[ "$variant" == sc_* ]] && echo ', external sidechain')"
echo "Signal:  ${SECONDS_TOTAL} s of 1 kHz sine at $RATE Hz; levels over the last $((SECONDS_TOTAL - SETTLE)) s"
for i in "${!inputs[@]}"; do
  echo "input  $((i + 1))  $(levels "$work/input.wav" $((i + 1)))  \"${inputs[$i]}\""
done
for i in "${!outputs[@]}"; do
  echo "output $((i + 1))  $(levels "$work/output.wav" $((i + 1)))  \"${outputs[$i]}\""
done
echo "$peak"
