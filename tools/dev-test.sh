#!/usr/bin/env bash
# For developers: builds the test build this machine's Wine can start (64-bit where 32-bit programs
# cannot run) in a folder of your own and runs CTest there, tests side by side, each in its own
# sandbox. Arguments after the folder go to CTest.
# Usage: tools/dev-test.sh BUILD_DIR [ctest arguments]
#   one program:  tools/dev-test.sh build/dev -R '^core_tests$'
#   one part:     tools/dev-test.sh build/dev -R '^mail_tests/checker$'
#   one case:     ZENTRI_GTEST_FILTER='Checker.DovecotByHostName' tools/dev-test.sh build/dev -R '^mail_tests/checker$'
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:?usage: tools/dev-test.sh BUILD_DIR [ctest arguments]}")
shift
source "$here/tools/wine-env.sh"
arch=$([ "$ZENTRI_PRESET" = win32 ] && echo i686 || echo x86_64)
cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-$arch.cmake" >/dev/null
bash "$here/tools/wine-template.sh" "$dir/wine-template" &
template=$!
cmake --build "$dir"
wait "$template"
export ZENTRI_ARTIFACTS="$dir/artifacts"
mkdir -p "$ZENTRI_ARTIFACTS"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" "$@"
