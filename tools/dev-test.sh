#!/usr/bin/env bash
# For developers: builds the 64-bit (or 32-bit, where it runs) test build in a folder of your own and
# runs CTest there under Wine on a virtual display, in a fresh prefix.
# Usage: tools/dev-test.sh BUILD_DIR [ctest arguments, e.g. -R core_tests -V]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "$1"); shift
source "$here/tools/wine-env.sh"
arch=$([ "$ZENTRI_PRESET" = win32 ] && echo i686 || echo x86_64)
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-$arch.cmake" >/dev/null
cmake --build "$dir"
export ZENTRI_ARTIFACTS="$dir/artifacts"
mkdir -p "$ZENTRI_ARTIFACTS"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  source "$0/tools/wine-env.sh"
  trap wine_env_stop EXIT
  wine_env_start
  dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure "$@"
' "$here" "$dir" "$@"
