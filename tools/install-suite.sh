#!/usr/bin/env bash
# Installs the built suite into the Wine prefix in $WINEPREFIX, as the installer would:
# the program folder, and the install markers in the user's settings key.
# Usage: tools/install-suite.sh BUILD_BIN_DIR   (wine-env.sh sourced first)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$1
dest="$WINEPREFIX/drive_c/Program Files/Velmo"
mkdir -p "$dest/data"
for f in Zentri.exe Linvora.exe Glimora.scr mail.wav LockWS.lnk sleep.lnk; do
  [ -f "$bin/$f" ] && cp "$bin/$f" "$dest/"
done
# Each part of the suite may bring an install step of its own (tools/install.d/*.sh DEST BIN).
for step in "$here"/tools/install.d/*.sh; do
  [ -f "$step" ] && bash "$step" "$dest" "$bin"
done
key='HKCU\Software\VB and VBA Program Settings\Zentri'
"$ZENTRI_WINE" reg add "$key" /v install /d "Zentri has been installed successfully" /f >/dev/null 2>&1
if [ -f "$dest/Linvora.exe" ]; then
  "$ZENTRI_WINE" reg add "$key" /v Addinst /d "Linvora has been installed successfully" /f >/dev/null 2>&1
fi
echo "$dest"
