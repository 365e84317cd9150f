#!/usr/bin/env bash
# The CMake install step of the VST component puts the core library and the
# eight loaders into the configured VST folder, and a loader found there
# loads the core library beside it (through the "vst" folder of a home).
#   install_test.sh <build folder> <VST install folder> <scanner or empty> [preload]
set -euo pipefail
build=$1
folder=$2
scanner=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --component urx-vst > /dev/null
installed=$stage$folder
for lib in core dyna_processor_mono dyna_processor_stereo dyna_processor_lr dyna_processor_ms \
           sc_dyna_processor_mono sc_dyna_processor_stereo sc_dyna_processor_lr sc_dyna_processor_ms; do
  if [ ! -f "$installed/urx-plugins-vst-$lib.so" ]; then
    echo "[ERR] not installed: $installed/urx-plugins-vst-$lib.so" >&2
    find "$stage" -type f >&2
    exit 1
  fi
done
count=$(find "$stage" -type f | wc -l)
if [ "$count" -ne 9 ]; then
  echo "[ERR] $count files installed, 9 expected" >&2
  find "$stage" -type f >&2
  exit 1
fi

if [ -z "$scanner" ]; then
  exit 0
fi
# A home whose "vst" folder is the installed one.
home=$stage/home
mkdir -p "$home"
ln -s "$installed" "$home/vst"
. "$(dirname "$0")/host_env.sh" "$home" "${4:-}"
out=$("$scanner" -f -v "$installed/urx-plugins-vst-dyna_processor_mono.so" 2>&1)
if ! grep -q 'name="Dynamic Processor Mono"' <<< "$out"; then
  echo "[ERR] the installed mono loader did not load the installed core library" >&2
  echo "$out" >&2
  exit 1
fi
