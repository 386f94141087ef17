#!/usr/bin/env bash
# Frame rate and CPU per frame of the movie player at 1024x768 on heavy_tesselation and acid-video.
# Usage: tools/bench/movie_bench.sh [BUILD_DIR] [frames]
here=$(cd "$(dirname "$0")/../.." && pwd)
testdata=${ZENTRI_SWF_DIR:-$here/../shared/testdata/swf}
exec "$here/tools/bench/run-bench.sh" movie_bench "${1:-$here/build/bench}" \
  "$testdata/heavy_tesselation/test.swf" "$testdata/extra/acid-video/test.swf" "${2:-48}"
