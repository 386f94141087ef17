#!/usr/bin/env bash
# Sets up the machine, builds the suite and runs every test under Wine on a virtual display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash tools/setup.sh
source tools/wine-env.sh
# The shipped 32-bit build is always made; tests run the build this machine's Wine can start.
for preset in win32 $([ "$ZENTRI_PRESET" = win32 ] || echo "$ZENTRI_PRESET"); do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
# The movie parser under libFuzzer with AddressSanitizer for a minute; a crash fails the run.
bash tools/fuzz-movie.sh 60
export ZENTRI_ARTIFACTS="$here/build/artifacts"
mkdir -p "$ZENTRI_ARTIFACTS"
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -euo pipefail
  source tools/wine-env.sh
  trap wine_env_stop EXIT
  wine_env_start
  ctest --preset "$ZENTRI_PRESET" "$@"
' bash "$@"
