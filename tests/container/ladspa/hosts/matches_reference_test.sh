#!/usr/bin/env bash
# The 32-bit library's output against the 64-bit library's for the same
# signal and controls: each rendered by a host program of its own build
# (a 64-bit program cannot load a 32-bit library).
#   matches_reference_test.sh <render> <library> <reference render> <reference library> <folder> <tolerance>
set -euo pipefail
render=$1 library=$2 ref_render=$3 ref_library=$4 dir=$5 tolerance=$6

for f in "$ref_render" "$ref_library"; do
  if [ ! -f "$f" ]; then
    echo "[ERR] $f missing: build the 64-bit targets urx-plugins-ladspa and ladspa_render first" >&2
    exit 1
  fi
done
if ! file -L "$library" | grep -q 'ELF 32-bit' || ! file -L "$ref_library" | grep -q 'ELF 64-bit'; then
  echo "[ERR] expected a 32-bit library against a 64-bit one" >&2
  exit 1
fi

mkdir -p "$dir"
"$render" render "$library" "$dir/m32.f32"
"$ref_render" render "$ref_library" "$dir/x86_64.f32"
"$render" compare "$dir/m32.f32" "$dir/x86_64.f32" "$tolerance"
