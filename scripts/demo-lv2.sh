#!/usr/bin/env bash
# Processes a demonstration signal through one installed LV2 variant with
# lilv's lv2apply and prints the input and output levels of every channel.
#   scripts/demo-lv2.sh [VARIANT] [-c SYMBOL VALUE]...
# VARIANT is a variant identifier (default dyna_processor_stereo); without
# -c options the variant runs as a 4:1 compressor at -20 dB, otherwise with
# its defaults changed by the given controls. The plug-ins are looked up
# where LV2 hosts look (LV2_PATH, else ~/.lv2 and the system folders).
set -euo pipefail

variant=${1:-dyna_processor_stereo}
[ $# -gt 0 ] && shift
uri="http://urx-plugins.org/plugins/lv2/$variant"

for tool in lv2ls lv2info lv2apply sox; do
  if ! command -v "$tool" >/dev/null; then
    echo "[ERR] $tool is missing: run scripts/install-deps.sh" >&2
    exit 1
  fi
done
if ! lv2ls | grep -qxF "$uri"; then
  echo "[ERR] $uri is not installed: install the plug-ins first (see README.md)" >&2
  exit 1
fi

info=$(lv2info "$uri")
# Audio inputs of the variant: each gets the same signal.
inputs=$(awk '/^\tPort [0-9]+:/ { audio = 0; input = 0 }
              /AudioPort/ { audio = 1 }
              /#InputPort/ { input = 1 }
              /^\t\tSymbol:/ { if (audio && input) n++ }
              END { print n + 0 }' <<<"$info")

controls=("$@")
if [ ${#controls[@]} -eq 0 ]; then
  suffixes=("")
  grep -q 'Symbol:      pe0_l$' <<<"$info" && suffixes=(_l _r)
  grep -q 'Symbol:      pe0_m$' <<<"$info" && suffixes=(_m _s)
  for s in "${suffixes[@]}"; do
    controls+=(-c "pe0$s" 1 -c "tl0$s" 0.1 -c "gl0$s" 0.1 -c "kn0$s" 1 -c "hlr$s" 4)
  done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two seconds of a 1 kHz tone at -6 dBFS, then two seconds at -26 dBFS.
sox -n -r 48000 -c 1 -b 32 -e floating-point "$work/loud.wav" synth 2 sine 1000 vol 0.5
sox -n -r 48000 -c 1 -b 32 -e floating-point "$work/quiet.wav" synth 2 sine 1000 vol 0.05
sox "$work/loud.wav" "$work/quiet.wav" "$work/tone.wav"
channels=()
for ((i = 0; i < inputs; i++)); do channels+=("$work/tone.wav"); done
if [ "$inputs" -gt 1 ]; then
  sox -M "${channels[@]}" "$work/in.wav"
else
  cp "$work/tone.wav" "$work/in.wav"
fi

echo "Variant: $uri"
echo "Controls: ${controls[*]:-(defaults)}"
lv2apply -i "$work/in.wav" -o "$work/out.wav" "${controls[@]}" "$uri"

# RMS and peak of one channel over a time range, in dBFS.
levels() {
  sox "$1" -n remix "$2" trim "$3" "$4" stat 2>&1 |
    awk '/^RMS +amplitude/ { rms = $3 } /^Maximum amplitude/ { peak = $3 }
         END { printf "RMS %7.2f dBFS, peak %7.2f dBFS", 20 * log(rms) / log(10), 20 * log(peak) / log(10) }'
}

out_channels=$(soxi -c "$work/out.wav" 2>/dev/null)
for part in "loud 1 1" "quiet 3 1"; do
  read -r name start length <<<"$part"
  echo "The $name part ($start s to $((start + length)) s):"
  for ((c = 1; c <= inputs; c++)); do
    echo "  input  $c: $(levels "$work/in.wav" "$c" "$start" "$length")"
  done
  for ((c = 1; c <= out_channels; c++)); do
    echo "  output $c: $(levels "$work/out.wav" "$c" "$start" "$length")"
  done
done
