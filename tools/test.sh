#!/usr/bin/env bash
# Sets up the machine, builds the suite and runs every test under Wine, side by side: each test in a
# sandbox of its own (display, prefix, wineserver, mail server), as many at once as the machine has
# cores. The fuzzers run beside the tests. Extra arguments go to CTest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash tools/setup.sh
source tools/wine-env.sh
jobs=$(nproc)
logs="$here/build/logs"
mkdir -p "$logs"
export ZENTRI_ARTIFACTS="$here/build/artifacts"
mkdir -p "$ZENTRI_ARTIFACTS"

# The shipped 32-bit build is always made; tests run the build this machine's Wine can start. The
# 64-bit test build checks the shipped programs just built rather than building its own.
presets=(win32)
[ "$ZENTRI_PRESET" = win32 ] || presets+=("$ZENTRI_PRESET")
for preset in "${presets[@]}"; do
  cmake --preset "$preset" -DZENTRI_SHIPPED_DIR="$here/build/win32/bin" >/dev/null
done

# The warm prefix the tests copy is made while the suite builds.
bash tools/wine-template.sh "build/$ZENTRI_PRESET/wine-template" >"$logs/wine-template.log" 2>&1 &
template=$!
builds=()
for preset in "${presets[@]}"; do
  cmake --build --preset "$preset" >"$logs/build-$preset.log" 2>&1 &
  builds+=("$!:$preset")
done
failed=0
for b in "${builds[@]}"; do
  if ! wait "${b%%:*}"; then
    echo "build ${b#*:} failed:"
    grep -v '^\[[0-9]*/[0-9]*\] ' "$logs/build-${b#*:}.log" | tail -n 60
    failed=1
  fi
done
wait "$template" || { cat "$logs/wine-template.log"; failed=1; }
[ $failed = 0 ] || exit 1
echo "built: ${presets[*]}"

# The window-free readers under libFuzzer with AddressSanitizer on this host, each for its bounded
# time, beside the tests and below them in priority (the tests wait on windows, the fuzzers only
# compute).
fuzzers=()
for fuzz in "fuzz-mail.sh" "fuzz-parsers.sh" "fuzz-movie.sh 60"; do
  name=${fuzz%%.sh*}
  nice -n 10 bash tools/$fuzz >"$logs/$name.log" 2>&1 </dev/null &
  fuzzers+=("$!:$name")
done

status=0
ctest --preset "$ZENTRI_PRESET" --parallel "$jobs" "$@" || status=$?

for f in "${fuzzers[@]}"; do
  if wait "${f%%:*}"; then
    echo "${f#*:}: no faults"
  else
    echo "${f#*:} failed:"
    tail -n 40 "$logs/${f#*:}.log"
    status=1
  fi
done
exit $status
