# Sourced by the host tests. Points the LADSPA hosts at the build folder and,
# in a sanitizer build, preloads the sanitizer runtime that the library
# needs (the Debian hosts are not built with it).
#   $1: folder holding urx-plugins-ladspa.so; $2: runtime to preload, or empty
export LADSPA_PATH=$1
if [ -n "${2:-}" ]; then
  export LD_PRELOAD=$2
  # The hosts' own allocations at exit are not ours to judge.
  export ASAN_OPTIONS=detect_leaks=0
fi
