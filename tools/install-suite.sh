#!/usr/bin/env bash
# Installs the built suite into the Wine prefix in $WINEPREFIX with its setup program, silently, as a
# user's silent install would, and prints the program folder it chose (as a Linux path).
# Usage: tools/install-suite.sh BUILD_BIN_DIR   (wine-env.sh sourced first)
set -euo pipefail
setup=$1/Velmo-setup.exe
if [ ! -f "$setup" ]; then
  echo "$setup is missing: build the suite first" >&2
  exit 1
fi
# The setup program runs in this process and has finished when it returns.
if ! "$ZENTRI_WINE" "$setup" /S; then
  echo "the setup program failed" >&2
  exit 1
fi
# A 32-bit setup on 64-bit Windows keeps its entry (and its folder) in the 32-bit view.
for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmo' \
           'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Velmo'; do
  dir=$("$ZENTRI_WINE" reg query "$key" /v InstallLocation 2>/dev/null |
        sed -n 's/^ *InstallLocation *REG_SZ *//p' | tr -d '\r') || true
  if [ -n "$dir" ]; then
    realpath -m "$("$ZENTRI_WINE" winepath -u "$dir" 2>/dev/null)"
    exit 0
  fi
done
echo "the setup program recorded no program folder" >&2
exit 1
