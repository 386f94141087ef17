#!/usr/bin/env bash
# Runs a test program with a program folder that is read-only except its data folder: what a
# standard user finds under Program Files, where the installer gives the users modify rights on
# data\ only. The folder is named to the test in LINVORA_READONLY_FOLDER.
# Usage: readonly_folder.sh BIN_DIR TEST_EXE [test arguments]   (wine-env.sh sourced, as for CTest)
set -euo pipefail
bin=$1 exe=$2
shift 2
folder=$(mktemp -d /tmp/zentri-readonly.XXXXXX)
cp "$bin/Linvora.exe" "$folder/"
mkdir "$folder/data"
cp "$bin/userdata-empty.zt" "$folder/data/userdata.zt"
if [ "$(id -u)" = 0 ]; then
  # Root writes whatever the file modes say, and Wine's server (which opens the files) runs outside
  # any namespace of the test's: the folder and the program are made immutable instead. data\ is
  # not, so files can come and go in it.
  trap 'chattr -i "$folder" "$folder/Linvora.exe"; rm -rf "$folder"' EXIT
  chattr +i "$folder/Linvora.exe" "$folder"
else
  trap 'chmod u+w "$folder" "$folder/Linvora.exe"; rm -rf "$folder"' EXIT
  chmod a-w "$folder" "$folder/Linvora.exe"
fi
export LINVORA_READONLY_FOLDER="Z:${folder//\//\\}"
"${ZENTRI_WINE:-wine}" "$exe" "$@"
