#!/usr/bin/env bash
# ThreadSanitizer run of the JACK host: a build with -fsanitize=thread in
# build/tsan, then the standalone program against a jackd on the dummy
# driver of its own while our JACK client plays through it and the editor's
# timer takes meters and meshes, ended by closing its window; then the JACK
# tests of that build (the wrapper with editor-side edits while JACK
# processes, the timer, the program's paths). Any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

dir=build/tsan
bash scripts/tsan-build.sh urx-plugins-profile urx_jackplay urx_xwindow \
  container_jack_jack_wrapper_test container_jack_jack_timer_test container_jack_jack_program_test urx-plugins-ladspa

helpers=$dir/src/container/jack
work=$(mktemp -d)
jack_pid=
x_pid=
program_pid=
cleanup() {
  for pid in $program_pid $jack_pid $x_pid; do kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 history_size=7 suppressions=$PWD/tests/container/jack/tsan.supp"
export HOME=$work/home
mkdir -p "$HOME"
# A fixed name: JACK gives a place that a server left behind back only
# to a server of the same name.
export JACK_DEFAULT_SERVER=urx-tsan
jackd -n "$JACK_DEFAULT_SERVER" --no-realtime -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
jack_pid=$!
jack_wait -w -t 30 > /dev/null 2>&1 || { echo "[ERR] jackd did not start" >&2; exit 1; }

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp > /dev/null 2>&1 &
x_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

"$helpers/urx-plugins-profile" dyna_processor_stereo > "$work/program.out" 2> "$work/program.err" &
program_pid=$!
title="URX Dynamic Processor Stereo - Dynamikprozessor Stereo (Client ID: dyna_processor_stereo)"
window=$("$helpers/urx_xwindow" wait "$title" 60) || { cat "$work/program.err" >&2; exit 1; }

sox -n -r 48000 -c 1 -b 32 -e floating-point "$work/in.wav" synth 5 sine 1000 vol 0.5
"$helpers/urx_jackplay" "$work/in.wav" "$work/out.wav" \
  --to dyna_processor_stereo:in_l --to dyna_processor_stereo:in_r \
  --from dyna_processor_stereo:out_l --from dyna_processor_stereo:out_r &
player_pid=$!
# Meanwhile the user turns knobs: the mouse wheel over a grid of points of
# the window (no window manager: it sits at the screen's origin) moves
# whatever control lies there, while JACK processes.
read -r width height < <(xdotool getwindowgeometry "$((window))" | awk '/Geometry/ { split($2, g, "x"); print g[1], g[2] }')
wheel=()
for y in $(seq 40 $((height / 8)) "$height"); do
  for x in $(seq 40 $((width / 10)) "$width"); do
    wheel+=(mousemove "$x" "$y" click 4 click 4 click 5)
  done
done
xdotool "${wheel[@]}"
wait "$player_pid"
"$helpers/urx_xwindow" close "$window" || true
status=0
wait "$program_pid" || status=$?
program_pid=
if [ "$status" -ne 0 ] || grep -q "ThreadSanitizer" "$work/program.err"; then
  echo "[ERR] the program under ThreadSanitizer ended with $status:" >&2
  cat "$work/program.err" >&2
  exit 1
fi
echo "The program ran under ThreadSanitizer without a report"

# The tests start servers of their own; a host has room for only a few.
kill "$jack_pid" "$x_pid"
wait "$jack_pid" "$x_pid" 2> /dev/null || true
jack_pid=
x_pid=
unset JACK_DEFAULT_SERVER DISPLAY

ctest --test-dir "$dir" -L jack -E jack_install --output-on-failure --timeout 600
