#!/usr/bin/env bash
# Sets up the machine, builds the suite, installs it into a throw-away Wine prefix and starts the
# tray tool: on your display when there is one, else on a virtual display, saving a screenshot.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash tools/setup.sh
source tools/wine-env.sh
for preset in win32 $([ "$ZENTRI_PRESET" = win32 ] || echo "$ZENTRI_PRESET"); do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
shot="$here/build/artifacts/suite.png"
mkdir -p "$(dirname "$shot")"
export shot here
run() {
  source tools/wine-env.sh
  trap wine_env_stop EXIT
  wine_env_start
  dest=$(bash tools/install-suite.sh "build/$ZENTRI_PRESET/bin")
  echo "Installed into $dest (Wine prefix $WINEPREFIX)"
  (cd "$dest" && "$ZENTRI_WINE" Zentri.exe) &
  if [ "${1:-}" = virtual ]; then
    sleep "${ZENTRI_RUN_SECONDS:-6}"
    import -window root "$shot"
    echo "Screenshot: $shot"
  else
    echo "The tray tool runs; close it from its icon's window (or press Ctrl+C here)."
    wait
  fi
}
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  run
else
  export -f run
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c 'run virtual'
fi
