#!/usr/bin/env bash
# What a host's loader sees of the library: ladspa_descriptor is the only
# exported symbol, and of the project's dependencies at most libsndfile is
# needed (no cairo, GTK, GLib, X11 or JACK).
#   linkage_test.sh <library>
set -euo pipefail
library=$1
status=0

exported=$(nm -D --defined-only "$library" | awk '{ print $3 }')
if [ "$exported" != "ladspa_descriptor" ]; then
  echo "[ERR] exported symbols besides ladspa_descriptor:" >&2
  grep -vx ladspa_descriptor <<< "$exported" | head -20 >&2
  status=1
fi

needed=$(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if grep -Ei '^lib(cairo|gtk|gdk|glib|gobject|pango|x11|jack)' <<< "$needed"; then
  echo "[ERR] $library needs libraries it must not" >&2
  status=1
fi
exit $status
