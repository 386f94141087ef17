#!/usr/bin/env bash
# Sets up the machine, builds the suite and runs every test under Wine on a virtual display.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash tools/setup.sh
source tools/wine-env.sh
# The shipped 32-bit build is always made; tests run the build this machine's Wine can start.
for preset in win32 $([ "$ZENTRI_PRESET" = win32 ] || echo "$ZENTRI_PRESET"); do
  # The 64-bit test build checks the shipped programs just built rather than building its own.
  cmake --preset "$preset" -DZENTRI_SHIPPED_DIR="$here/build/win32/bin" >/dev/null
  cmake --build --preset "$preset"
done
# The mail checker's parsers, fuzzed on the host for a bounded time.
bash tools/fuzz-mail.sh
# The window-free readers under the fuzzer on this host, for a bounded time.
bash tools/fuzz-parsers.sh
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
