#!/usr/bin/env bash
# Per reference movie, full screen at 1280x1024 with smoothing: its frame time against the CPU time
# a frame takes; then the share of a core a still (one-frame) movie takes in the player window.
# Usage: tools/bench/movie_bench.sh [BUILD_DIR] [frames]
here=$(cd "$(dirname "$0")/../.." && pwd)
testdata=${ZENTRI_SWF_DIR:-$here/../shared/testdata/swf}
movies=()
for f in "$testdata"/*/test.swf "$testdata"/extra/*/test.swf "$testdata"/extra2/*/test.swf; do
  [ -f "$f" ] && movies+=("$f")
done
exec "$here/tools/bench/run-bench.sh" movie_bench "${1:-$here/build/bench}" \
  --size 1280x1024 --still "$testdata/overlaps/test.swf" "${movies[@]}" "${2:-48}"
