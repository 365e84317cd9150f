#!/usr/bin/env bash
# Checks the house style of src/, include/ and tools/: the layout with
# clang-format (.clang-format) and a few rules with clang-tidy (.clang-tidy,
# over the compile commands of a configured build in build/style, files in
# parallel). Every finding fails the check.
#   scripts/check-style.sh          report findings
#   scripts/check-style.sh --fix    rewrite the files with clang-format, then
#                                   report what clang-tidy still finds
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

fix=0
case "${1:-}" in
  "")    ;;
  --fix) fix=1 ;;
  *) echo "[ERR] Unknown option: $1 (only --fix)" >&2; exit 2 ;;
esac

mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'include/*.h' 'tools/*.cpp' 'tools/*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "[ERR] No sources found" >&2
  exit 1
fi

status=0
if [ "$fix" -eq 1 ]; then
  clang-format -i --style=file "${files[@]}"
elif ! clang-format --dry-run --Werror --style=file "${files[@]}"; then
  echo "[ERR] clang-format: files above differ from .clang-format (scripts/check-style.sh --fix rewrites them)" >&2
  status=1
fi

# Every target configured, so that every source has its compile command;
# nothing needs to be built for clang-tidy to read them.
dir=build/style
cmake -S . -B "$dir" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DURX_BUILD_BENCH=OFF >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
root=$(pwd)
if ! run-clang-tidy -p "$dir" -j "$jobs" -quiet "^$root/(src|tools)/" >"$dir/clang-tidy.log" 2>&1; then
  grep -E '(error|warning):' "$dir/clang-tidy.log" >&2 || cat "$dir/clang-tidy.log" >&2
  echo "[ERR] clang-tidy found the problems above (.clang-tidy)" >&2
  status=1
fi

if [ "$status" -eq 0 ]; then
  echo "Style check passed (${#files[@]} files)"
fi
exit "$status"
