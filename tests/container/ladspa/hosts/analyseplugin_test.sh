#!/usr/bin/env bash
# listplugins and analyseplugin from ladspa-sdk find the library through
# LADSPA_PATH and describe every variant exactly as the checked-in texts say.
#   analyseplugin_test.sh <plugin folder> <fixture folder> [preload]
set -euo pipefail
. "$(dirname "$0")/host_env.sh" "$1" "${3:-}"
fixtures=$2
library=$1/urx-plugins-ladspa.so
status=0

if ! diff -u "$fixtures/listplugins.txt" <(listplugins 2>&1 | sed "s|^$library:|LIBRARY:|"); then
  echo "[ERR] listplugins differs from $fixtures/listplugins.txt" >&2
  status=1
fi

for fixture in "$fixtures"/analyseplugin/*.txt; do
  variant=$(basename "$fixture" .txt)
  if ! diff -u "$fixture" <(analyseplugin "$library" "http://urx-plugins.org/plugins/ladspa/$variant" 2>&1); then
    echo "[ERR] analyseplugin output for $variant differs from $fixture" >&2
    status=1
  fi
done
exit $status
