#!/usr/bin/env bash
# Builds the fuzz targets of the window-free readers (the number reader, the name-pattern
# translation) for this Linux host with libFuzzer and AddressSanitizer, and runs each for a
# bounded time. Usage: tools/fuzz-parsers.sh [seconds per target, default 20]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
out=$here/build/fuzz
mkdir -p "$out"
[ -f "$here/deps/sqlite3/sqlite3.c" ] || bash "$here/tools/fetch-sqlite.sh"
flags=(-std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS
       -I"$here/src" -I"$here/deps/sqlite3")
# The engine is built once (without the fuzzer's coverage: it is not what is being searched).
if [ ! -f "$out/sqlite3.o" ]; then
  clang -c -O1 -g -fsanitize=address -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
        "$here/deps/sqlite3/sqlite3.c" -o "$out/sqlite3.o"
fi
clang++ "${flags[@]}" -fsanitize=fuzzer "$here/tools/fuzz/number_text_fuzz.cpp" \
        "$here/src/platform/NumberText.cpp" -o "$out/number_text_fuzz"
clang++ "${flags[@]}" -fsanitize=fuzzer "$here/tools/fuzz/name_pattern_fuzz.cpp" \
        "$here/src/addressbook/ContactDb.cpp" "$here/src/addressbook/ContactRecord.cpp" "$out/sqlite3.o" \
        -o "$out/name_pattern_fuzz"
status=0
for target in number_text_fuzz name_pattern_fuzz; do
  corpus=$out/corpus-$target
  mkdir -p "$corpus"
  echo "fuzzing $target for ${seconds} s"
  if ! (cd "$out" && "./$target" -max_total_time="$seconds" -max_len=512 -print_final_stats=0 "$corpus" \
        >"$out/$target.log" 2>&1); then
    tail -40 "$out/$target.log"
    status=1
  fi
done
exit $status
