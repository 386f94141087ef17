#!/usr/bin/env bash
# Runs the shipped 32-bit programs as a user would: installs them into a new Wine prefix of their
# own and drives them with a test program. 32-bit Wine runs natively where it starts; where this
# kernel refuses 32-bit programs, its loader runs under the user-mode emulator (qemu-i386), and the
# 64-bit driver reaches the emulated programs through the same wineserver and display.
# Usage: run32.sh DRIVER_EXE SHIPPED_BIN_DIR [driver arguments]   (inside an X display)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
driver=$(realpath "$1")
bin=$(realpath "$2")
shift 2
say() { echo "run32: $*" >&2; }
[ -n "${DISPLAY:-}" ] || { say "no X display (run inside xvfb-run, as tools/test.sh does)"; exit 1; }

work=$(mktemp -d /tmp/zentri-run32.XXXXXX)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
unset WINELOADER
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  say "32-bit Wine starts natively"
  export WINEARCH=win32 WINESERVER=/usr/lib/wine/wineserver
  wine32=/usr/lib/wine/wine
  wine_driver=/usr/lib/wine/wine
else
  emulator=$(command -v qemu-i386 || true)
  if [ -z "$emulator" ]; then
    say "this kernel refuses 32-bit programs and the user-mode emulator is missing:"
    say "install Debian's qemu-user (tools/setup.sh does) to run the shipped 32-bit build here"
    exit 1
  fi
  say "this kernel refuses 32-bit programs: 32-bit Wine runs under $emulator"
  # Wine finds its libraries relative to its loader: copies of the loaders in a folder laid out
  # like /usr/lib/wine, with the wrapper as "wine", so that a program starting another (of either
  # width) goes through the wrapper or the 64-bit loader beside it.
  loaders="$work/lib/wine"
  mkdir -p "$loaders" "$work/share"
  ln -s /usr/lib/x86_64-linux-gnu "$work/lib/x86_64-linux-gnu"
  ln -s /usr/lib/i386-linux-gnu "$work/lib/i386-linux-gnu"
  ln -s /usr/share/wine "$work/share/wine"
  cp /usr/lib/wine/wine "$loaders/wine-i386"
  cp /usr/lib/wine/wine64 "$loaders/wine64"
  # -R: reserve the 32-bit address space up front (process starts take 5 s instead of 47 s);
  # -0: the wrapper as argv[0], which is how the program finds the loader for what it starts.
  printf '#!/bin/sh\nWINELOADERNOEXEC=1 exec %s -R 0x84000000 -0 "%s" "%s" "$@"\n' \
    "$emulator" "$loaders/wine" "$loaders/wine-i386" > "$loaders/wine"
  chmod +x "$loaders/wine"
  export WINEARCH=win64 WINESERVER=/usr/lib/wine/wineserver64 WINELOADER="$loaders/wine"
  wine32="$loaders/wine"
  wine_driver="$loaders/wine64"
fi

stop() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT

mkdir -p "$WINEPREFIX"
# Lingers a minute at most should this script be killed before it can stop the server.
"$WINESERVER" -p60
say "new prefix (about 25 s with the emulated 32-bit half)"
timeout 300 "$wine_driver" wineboot -i >/dev/null 2>&1 || { say "wineboot failed or took over 300 s"; exit 1; }
k='HKCU\Software\Wine\Fonts\Replacements'
"$wine_driver" reg add "$k" /v "宋体" /d "WenQuanYi Zen Hei Sharp" /f >/dev/null 2>&1
"$wine_driver" reg add "$k" /v "SimSun" /d "WenQuanYi Zen Hei Sharp" /f >/dev/null 2>&1
# The first emulated program translates all of Wine's 32-bit start: minutes on a busy machine.
if ! timeout 300 "$wine32" cmd /c exit 0 >/dev/null 2>&1; then
  say "a 32-bit program does not start in the new prefix"
  exit 1
fi

# Installed as a user would.
dest=$(ZENTRI_WINE="$wine_driver" bash "$here/tools/install-suite.sh" "$bin")
say "installed into $dest"
export ZENTRI_SUITE_DIR
ZENTRI_SUITE_DIR=$("$wine_driver" winepath -w "$dest" 2>/dev/null | tr -d '\r')
timeout 900 "$wine_driver" "$driver" "$@"
