#!/usr/bin/env bash
# Builds one benchmark program and runs it under Wine on a virtual display, in a fresh prefix.
# Usage: tools/bench/run-bench.sh TARGET BUILD_DIR [program arguments...]
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh"
target=$1
dir=$2
shift 2
bench_build "$dir" "$target"
bench_wine '"$ZENTRI_WINE" "$@"' "$dir/bin/$target.exe" "$@"
