#!/usr/bin/env bash
# The CMake install step of the LADSPA component puts the library into the
# configured LADSPA folder, and listplugins finds all eight variants there.
#   install_test.sh <build folder> <LADSPA install folder> [preload]
set -euo pipefail
build=$1
folder=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --component urx-ladspa > /dev/null
installed=$stage$folder/urx-plugins-ladspa.so
if [ ! -f "$installed" ]; then
  echo "[ERR] not installed: $installed" >&2
  find "$stage" -type f >&2
  exit 1
fi

. "$(dirname "$0")/host_env.sh" "$stage$folder" "${3:-}"
count=$(listplugins 2>&1 | grep -c '(48689[78][0-9]/http://urx-plugins.org/plugins/ladspa/' || true)
if [ "$count" -ne 8 ]; then
  echo "[ERR] listplugins found $count of the 8 variants in $stage$folder" >&2
  exit 1
fi
