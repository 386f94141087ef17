#!/usr/bin/env bash
# Install step of the address book: the empty contacts database, unless one is already there.
# Usage: addressbook.sh DEST BIN
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
dest=$1
mkdir -p "$dest/data"
if [ ! -e "$dest/data/userdata.zt" ]; then
  python3 "$here/tools/make_userdata.py" "$dest/data/userdata.zt"
fi
