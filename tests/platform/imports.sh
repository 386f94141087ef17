#!/usr/bin/env bash
# Neither program imports Winsock, the crypto API, the multimedia library, the common dialogs or
# COM: they are loaded on first use. Usage: imports.sh OBJDUMP PROGRAM...
set -euo pipefail
objdump=$1
shift
status=0
for program in "$@"; do
  found=$("$objdump" -p "$program" | grep -io 'DLL Name: *\(ws2_32\|wsock32\|crypt32\|winmm\|comdlg32\|ole32\)\.dll' || true)
  if [ -n "$found" ]; then
    echo "$(basename "$program") imports: $found"
    status=1
  fi
done
exit $status
