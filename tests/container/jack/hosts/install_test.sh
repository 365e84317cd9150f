#!/usr/bin/env bash
# The install step of the JACK component: the program and the core library
# land in the configured folders (checked under DESTDIR), the installed
# program runs, and the core library exports urx_jack_main alone. A user
# install configured with a throw-away HOME puts the program into
# ~/.local/bin and the library into ~/.local/lib.
#   install_test.sh <source folder> <build folder> <program folder> <library folder>
set -euo pipefail
source=$1
build=$2
bin_dir=$3
lib_dir=$4
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
status=0
# gprof writes the profile of each run here, not into the working folder.
export GMON_OUT_PREFIX=$stage/gmon

DESTDIR=$stage/root cmake --install "$build" --component urx-jack > /dev/null
program=$stage/root$bin_dir/urx-plugins-profile
library=$stage/root$lib_dir/urx-plugins-jack-core.so
for f in "$program" "$library"; do
  if [ ! -f "$f" ]; then
    echo "[ERR] not installed: $f" >&2
    find "$stage/root" -type f >&2
    exit 1
  fi
done

# Without an identifier the program lists the variants and ends with -10.
code=0
"$program" > /dev/null 2> "$stage/err" || code=$?
if [ "$code" -ne 246 ] || ! grep -qx '  dyna_processor_mono' "$stage/err"; then
  echo "[ERR] the installed program answered $code:" >&2
  cat "$stage/err" >&2
  status=1
fi

exported=$(nm -D --defined-only "$library" | awk '{ print $3 }')
if [ "$exported" != "urx_jack_main" ]; then
  echo "[ERR] the core library exports more than urx_jack_main:" >&2
  grep -vx urx_jack_main <<< "$exported" | head -20 >&2
  status=1
fi

# Configured only: the destinations a user install would use.
mkdir -p "$stage/home"
HOME=$stage/home cmake -S "$source" -B "$stage/user" -DURX_USER_INSTALL=ON \
  -DURX_BUILD_TESTS=OFF -DURX_BUILD_BENCH=OFF > /dev/null
script=$stage/user/src/container/jack/cmake_install.cmake
for dir in "$stage/home/.local/bin" "$stage/home/.local/lib"; do
  if ! grep -q "$dir" "$script"; then
    echo "[ERR] a user install does not use $dir" >&2
    status=1
  fi
done
exit $status
