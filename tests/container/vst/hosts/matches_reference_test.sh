#!/usr/bin/env bash
# The 32-bit VST loaders and core against the 64-bit ones: each build's
# render program drives its own loaders over the same signal and parameters
# (a 64-bit program cannot load a 32-bit library); the outputs must be equal
# and the bank chunks byte for byte the same. The loaders find their core in
# ~/.vst of a home folder of the test's own.
#   matches_reference_test.sh <render> <vst folder> <reference render> <reference vst folder> <compare> <folder> <variant>...
set -euo pipefail
render=$1 vst=$2 ref_render=$3 ref_vst=$4 compare=$5 dir=$6
shift 6

for f in "$ref_render" "$ref_vst/urx-plugins-vst-core.so"; do
  if [ ! -f "$f" ]; then
    echo "[ERR] $f missing: build the 64-bit targets vst_render and the VST libraries first" >&2
    exit 1
  fi
done
if ! file -L "$vst/urx-plugins-vst-core.so" | grep -q 'ELF 32-bit' ||
   ! file -L "$ref_vst/urx-plugins-vst-core.so" | grep -q 'ELF 64-bit'; then
  echo "[ERR] expected a 32-bit core against a 64-bit one" >&2
  exit 1
fi

rm -rf "$dir"
mkdir -p "$dir/home32" "$dir/home64"
ln -s "$vst" "$dir/home32/.vst"
ln -s "$ref_vst" "$dir/home64/.vst"
loaders=() ref_loaders=()
for v in "$@"; do
  loaders+=("$vst/urx-plugins-vst-$v.so")
  ref_loaders+=("$ref_vst/urx-plugins-vst-$v.so")
done

HOME="$dir/home32" "$render" "$dir/m32.f32" "$dir/m32.chunks" "${loaders[@]}"
HOME="$dir/home64" "$ref_render" "$dir/x86_64.f32" "$dir/x86_64.chunks" "${ref_loaders[@]}"
"$compare" compare "$dir/m32.f32" "$dir/x86_64.f32" 0
if ! cmp "$dir/m32.chunks" "$dir/x86_64.chunks"; then
  echo "[ERR] the bank chunks of the two builds differ" >&2
  exit 1
fi
echo "bank chunks equal ($(stat -c %s "$dir/m32.chunks") bytes)"
