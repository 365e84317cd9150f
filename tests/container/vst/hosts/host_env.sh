# Sourced by the host tests. Gives the host a home of its own, whose ".vst"
# (or, for an installed tree, "vst") holds the core library, and in a
# sanitizer build preloads the sanitizer runtime that our libraries need
# (the Debian hosts are not built with it).
#   $1: the home folder; $2: runtime to preload, or empty
export HOME=$1
export XDG_CACHE_HOME=$1/cache
export LD_LIBRARY_PATH=/usr/lib/ardour7${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
if [ -n "${2:-}" ]; then
  export LD_PRELOAD=$2
  # The hosts' own allocations at exit are not ours to judge.
  export ASAN_OPTIONS=detect_leaks=0
fi
