#!/usr/bin/env bash
# Ardour's VST scanner loads a loader library as a real host does and
# indexes the effect: its unique ID, vendor, audio ports and editor.
#   ardour_scan_test.sh <scanner> <VST folder> <variant> <vst_uid> [preload]
set -euo pipefail
scanner=$1
folder=$2
variant=$3
uid=$4
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
ln -s "$folder" "$home/.vst"

. "$(dirname "$0")/host_env.sh" "$home" "${5:-}"
out=$("$scanner" -f -v "$folder/urx-plugins-vst-$variant.so" 2>&1)

# The packed identifier as a decimal number.
id=0
for ((i = 0; i < 4; i++)); do
  id=$((id * 256 + $(printf '%d' "'${uid:$i:1}")))
done

check() {
  if ! grep -q -- "$1" <<< "$out"; then
    echo "[ERR] the scanner's index of $variant lacks: $1" >&2
    echo "$out" >&2
    exit 1
  fi
}
check "<VST2Info id=\"$id\" "
check 'creator="URX VST"'
check 'can_process_replace="1" has_editor="1"'
check 'is_instrument="0"'
case $variant in
  sc_*) check 'name="Sidechain Dynamic Processor' ;;
  *)    check 'name="Dynamic Processor' ;;
esac
case $variant in
  sc_dyna_processor_mono) check 'n_inputs="2" n_outputs="1"' ;;
  sc_*)                   check 'n_inputs="4" n_outputs="2"' ;;
  dyna_processor_mono)    check 'n_inputs="1" n_outputs="1"' ;;
  *)                      check 'n_inputs="2" n_outputs="2"' ;;
esac
