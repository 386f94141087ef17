#!/usr/bin/env bash
# Fuzzes the mail checker's window-free parsers (the STAT count, the reply framing) on the host
# with libFuzzer and AddressSanitizer, for a bounded time per target.
# Usage: tools/fuzz-mail.sh [SECONDS_PER_TARGET]   (default 20, or $ZENTRI_FUZZ_SECONDS)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${ZENTRI_FUZZ_SECONDS:-20}}
out=${ZENTRI_FUZZ_DIR:-$here/build/fuzz-mail}
mkdir -p "$out"
sources=("$here/src/mail/MailText.cpp" "$here/src/mail/Pop3Dialogue.cpp" "$here/src/platform/NumberText.cpp")

seed() {  # seed FOLDER TEXT...
  local dir=$1 i=0
  shift
  for text in "$@"; do
    printf '%b' "$text" > "$dir/seed$i"
    i=$((i + 1))
  done
}

for target in stat_count reply_framing; do
  bin="$out/${target}_fuzz"
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -D_GLIBCXX_ASSERTIONS -I "$here/src" -I "$here" \
    "$here/tests/mail/fuzz/${target}_fuzz.cpp" "${sources[@]}" -o "$bin"
  corpus="$out/$target.corpus"
  mkdir -p "$corpus"
  case $target in
    stat_count) seed "$corpus" '+OK 3 1234' '+OK 0 0' '+OK 5' '+OK 12 4096' '-ERR' '+OK  9' '+OK -2147483649 1' ;;
    reply_framing) seed "$corpus" '\x05+OK ready\r\n+OK\r\n' '\x00+OK 3 1\n-ERR\r\n' '\x3f+OK\r' ;;
  esac
  echo "fuzzing $target for ${seconds}s"
  "$bin" -max_total_time="$seconds" -max_len=10000 -print_final_stats=1 "$corpus" 2>"$out/$target.log" ||
    { tail -n 40 "$out/$target.log"; echo "fuzz target $target failed"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$out/$target.log" || true
done
echo "fuzz-mail: no faults"
