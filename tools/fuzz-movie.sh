#!/usr/bin/env bash
# Builds the movie parser's fuzz target with the host clang (libFuzzer, AddressSanitizer) and runs
# it for a bounded time over a seed corpus made from the reference movies. A crash fails the run.
# Usage: tools/fuzz-movie.sh [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="$here/build/fuzz"
mkdir -p "$out/zlib" "$out/corpus" "$out/crashes"
bash "$here/tools/fetch-zlib.sh"
flags=(-O1 -g -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
objs=()
for f in adler32 crc32 inflate inftrees inffast zutil; do
  clang -c -w "${flags[@]}" "$here/deps/zlib/$f.c" -o "$out/zlib/$f.o"
  objs+=("$out/zlib/$f.o")
done
clang++ -std=c++20 -Wall -Wextra -Werror "${flags[@]}" -fsanitize=fuzzer -I "$here/src" -I "$here/deps/zlib" \
  "$here"/src/movie/{SwfParser,SwfShape,SwfTimeline,SwfRaster,SwfDraw,JpegTables,BuiltShapes,EditText}.cpp \
  "$here/tests/fuzz/movie_fuzz.cpp" "${objs[@]}" \
  -o "$out/movie_fuzz"
# Seeds: every reference movie, beside the clone or where ZENTRI_SWF_DIR says.
testdata=${ZENTRI_SWF_DIR:-$here/../shared/testdata/swf}
seeds=0
if [ -d "$testdata" ]; then
  while IFS= read -r -d '' f; do
    cp "$f" "$out/corpus/$(echo "$f" | sha256sum | cut -c1-16).swf"
    seeds=$((seeds + 1))
  done < <(find "$testdata" -name '*.swf' -print0)
fi
# Seeds of our own for what the reference movies lack (alpha planes, text fields, large fonts).
mkdir -p "$out/zlib-plain"
plain=()
for f in adler32 crc32 deflate trees compress zutil; do
  clang -c -w -O1 "$here/deps/zlib/$f.c" -o "$out/zlib-plain/$f.o"
  plain+=("$out/zlib-plain/$f.o")
done
clang++ -std=c++20 -Wall -Wextra -Werror -O1 -I "$here/tests" -I "$here/deps/zlib" \
  "$here/tests/fuzz/movie_seeds.cpp" "${plain[@]}" -o "$out/movie_seeds"
"$out/movie_seeds" "$out/corpus"
seeds=$((seeds + $(find "$out/corpus" -name 'seed-*.swf' | wc -l)))
echo "movie fuzz: $seeds seed movies, $seconds s"
cd "$out/crashes"
"$out/movie_fuzz" -max_total_time="$seconds" -max_len=400000 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$out/corpus" </dev/null
