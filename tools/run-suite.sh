#!/usr/bin/env bash
# Sets up the machine, builds the suite, installs it into a throw-away Wine prefix and starts the
# tray tool: on your display when there is one, else on a virtual display, saving a screenshot.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
shot="$here/build/artifacts/suite.png"

# Inside the display: install with the setup program, start, and on a virtual display take the screenshot.
if [ "${1:-}" = --run ]; then
  source tools/wine-env.sh
  trap wine_env_stop EXIT
  wine_env_start
  dest=$(bash tools/install-suite.sh "build/$ZENTRI_PRESET/bin")
  echo "Installed by the setup program into $dest (Wine prefix $WINEPREFIX)"
  (cd "$dest" && "$ZENTRI_WINE" Zentri.exe) &
  if [ "${2:-}" = virtual ]; then
    sleep "${ZENTRI_RUN_SECONDS:-6}"
    mkdir -p "$(dirname "$shot")"
    import -window root "$shot"
    echo "Screenshot: $shot"
  else
    echo "The tray tool runs; double-click its icon for its window. Press Ctrl+C here to end it."
    wait
  fi
  exit 0
fi

bash tools/setup.sh
source tools/wine-env.sh
for preset in win32 $([ "$ZENTRI_PRESET" = win32 ] || echo "$ZENTRI_PRESET"); do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  bash tools/run-suite.sh --run
else
  xvfb-run -a -s "-screen 0 1280x1024x24" bash tools/run-suite.sh --run virtual
fi
