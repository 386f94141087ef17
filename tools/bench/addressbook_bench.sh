#!/usr/bin/env bash
# Times the address book's contacts store on 100,000 contacts under Wine, beside bare SQLite.
# Usage: tools/bench/addressbook_bench.sh [BUILD_DIR] [contacts] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-$here/build/bench}
count=${2:-100000}
runs=${3:-7}
source "$here/tools/wine-env.sh"
arch=$([ "$ZENTRI_PRESET" = win32 ] && echo i686 || echo x86_64)
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-$arch.cmake" >/dev/null
cmake --build "$dir" --target addressbook_bench userdata_empty
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  source "$0/tools/wine-env.sh"
  trap wine_env_stop EXIT
  wine_env_start
  "$ZENTRI_WINE" "$1/bin/addressbook_bench.exe" "$2" "$3"
' "$here" "$dir" "$count" "$runs"
