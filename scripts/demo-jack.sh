#!/usr/bin/env bash
# Runs one variant in the installed standalone JACK program, plays a
# demonstration signal through its ports with a JACK client of ours, prints
# the input and output levels and shows the editor window.
#   scripts/demo-jack.sh [VARIANT] [BUILD]
# VARIANT is a variant identifier (default dyna_processor_stereo); BUILD the
# build folder that holds the helpers urx_jackplay and urx_xwindow (default
# build/release). The program is taken from PATH, else ~/.local/bin.
#
# A JACK server that already runs is used; without one, jackd on the dummy
# driver is started for the demonstration and stopped afterwards. The editor
# shows on the user's display when there is one (close it to end);
# otherwise on a private Xvfb display, where a screenshot is saved.
set -euo pipefail

variant=${1:-dyna_processor_stereo}
build=${2:-build/release}
helpers="$build/src/container/jack"
program=$(command -v urx-plugins-profile || true)
[ -n "$program" ] || program="$HOME/.local/bin/urx-plugins-profile"

err() { echo "[ERR] $*" >&2; exit 1; }
for tool in jackd jack_wait jack_lsp jack_samplerate sox Xvfb; do
  command -v "$tool" > /dev/null || err "$tool is missing: run scripts/install-deps.sh"
done
[ -x "$program" ] || err "urx-plugins-profile is not installed: run scripts/run.sh"
[ -x "$helpers/urx_jackplay" ] && [ -x "$helpers/urx_xwindow" ] || err "the helpers are not built in $helpers"

work=$(mktemp -d)
jack_pid=
x_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2> /dev/null && wait "$program_pid" 2> /dev/null
  if [ -n "$jack_pid" ]; then
    kill "$jack_pid" 2> /dev/null && wait "$jack_pid" 2> /dev/null
    echo "Stopped the JACK server of the demonstration (pid $jack_pid)"
  fi
  [ -n "$x_pid" ] && kill "$x_pid" 2> /dev/null && wait "$x_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# jack_wait --check never starts a server itself.
if jack_wait -c 2> /dev/null | grep -qx running; then
  echo "JACK: using the server that runs"
else
  jackd --no-realtime -d dummy -r 48000 -p 1024 > "$work/jackd.log" 2>&1 &
  jack_pid=$!
  echo "JACK: no server runs; started jackd --no-realtime -d dummy (pid $jack_pid)"
  jack_wait -w -t 30 > /dev/null 2>&1 || err "jackd did not start: $(cat "$work/jackd.log")"
fi
rate=$(jack_samplerate)

# The user's display when it answers, else a private one.
if [ -n "${DISPLAY:-}" ] && xdpyinfo > /dev/null 2>&1; then
  own_display=0
else
  exec 3> "$work/display"
  Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp > /dev/null 2>&1 &
  x_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || err "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
  own_display=1
fi

# The program's gprof profile goes into the build folder, not the working one.
export GMON_OUT_PREFIX=${GMON_OUT_PREFIX:-$(realpath "$build")/gmon-demo}
"$program" "$variant" > "$work/program.out" 2> "$work/program.err" &
program_pid=$!
profile="$GMON_OUT_PREFIX.$program_pid"
for _ in $(seq 300); do grep -q '^Plugin name:' "$work/program.out" && break; sleep 0.1; done
line=$(sed -n 's/^Plugin name: *\(.*\) (\(.*\))$/\1|\2/p' "$work/program.out")
[ -n "$line" ] || err "urx-plugins-profile did not start: $(cat "$work/program.err")"
title="URX ${line#*|} - ${line%|*} (Client ID: $variant)"
window=$("$helpers/urx_xwindow" wait "$title" 30) || err "no editor window: $(cat "$work/program.err")"

# The client's audio ports, inputs and outputs, in the order JACK lists them.
ports=$(jack_lsp -p "$variant:")
inputs=()
outputs=()
while IFS= read -r name && IFS= read -r props; do
  case "$props" in
    *input*)  inputs+=("$name") ;;
    *output*) outputs+=("$name") ;;
  esac
done <<< "$ports"
[ ${#inputs[@]} -gt 0 ] || err "$variant has no JACK input ports"

# Two seconds of a 1 kHz tone at -6 dBFS, then two seconds at -26 dBFS,
# into every input.
sox -n -r "$rate" -c 1 -b 32 -e floating-point "$work/loud.wav" synth 2 sine 1000 vol 0.5
sox -n -r "$rate" -c 1 -b 32 -e floating-point "$work/quiet.wav" synth 2 sine 1000 vol 0.05
sox "$work/loud.wav" "$work/quiet.wav" "$work/in.wav"
args=()
for p in "${inputs[@]}"; do args+=(--to "$p"); done
for p in "${outputs[@]}"; do args+=(--from "$p"); done

echo "Variant: $variant ($title)"
echo "Controls: the variant's defaults (change them in the editor)"
echo "Playing through: ${inputs[*]} -> ${outputs[*]}"
"$helpers/urx_jackplay" "$work/in.wav" "$work/out.wav" "${args[@]}"

# RMS and peak of one channel over a time range, in dBFS; the recording
# starts with the playing, so the times match the signal's.
levels() {
  sox "$1" -n remix "$2" trim "$3" "$4" stat 2>&1 |
    awk '/^RMS +amplitude/ { rms = $3 } /^Maximum amplitude/ { peak = $3 }
         function db(v) { return (v > 0) ? 20 * log(v) / log(10) : -999 }
         END { printf "RMS %7.2f dBFS, peak %7.2f dBFS", db(rms), db(peak) }'
}
for part in "loud 1 1" "quiet 3 1"; do
  read -r name start length <<< "$part"
  echo "The $name part ($start s to $((start + length)) s):"
  for ((c = 1; c <= ${#inputs[@]}; c++)); do
    echo "  input  $c: $(levels "$work/in.wav" 1 "$start" "$length")  ${inputs[$((c - 1))]}"
  done
  for ((c = 1; c <= ${#outputs[@]}; c++)); do
    echo "  output $c: $(levels "$work/out.wav" "$c" "$start" "$length")  ${outputs[$((c - 1))]}"
  done
done

if [ "$own_display" = 1 ]; then
  shot="${URX_DEMO_SCREENSHOT_DIR:-$build}/editor-$variant.png"
  sleep 0.5
  "$helpers/urx_xwindow" shot "$window" "$shot"
  echo "Editor (no display here; shown on a private Xvfb display): screenshot $(realpath "$shot")"
  "$helpers/urx_xwindow" close "$window"
else
  echo "Editor: shown on $DISPLAY; close its window to end"
fi
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || err "urx-plugins-profile ended with status $status: $(cat "$work/program.err")"
[ -f "$profile" ] && echo "Profile: $profile (gprof $program $profile)"
true
