#!/usr/bin/env bash
# Builds one benchmark program and runs it under Wine on a virtual display, in a fresh prefix.
# Usage: tools/bench/run-bench.sh TARGET BUILD_DIR [program arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
target=$1
dir=$2
shift 2
source "$here/tools/wine-env.sh"
arch=$([ "$ZENTRI_PRESET" = win32 ] && echo i686 || echo x86_64)
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-$arch.cmake" >/dev/null
cmake --build "$dir" --target "$target"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  source "$0/tools/wine-env.sh"
  trap wine_env_stop EXIT
  wine_env_start
  program=$1
  shift
  "$ZENTRI_WINE" "$program" "$@"
' "$here" "$dir/bin/$target.exe" "$@"
