#!/usr/bin/env bash
# One mailbox check by the tray tool's mail checker against a local Dovecot that keeps its login
# and POP3 processes, beside the floor: a plain Winsock client doing the same four commands
# (USER, PASS, STAT, QUIT) in the same process, the two run alternately. Prints ours, the floor
# and the ratio (target <= 1.3), and the older comparison with curl (its process start included).
# Usage: tools/bench/mail_bench.sh [BUILD_DIR] [CHECKS] (ZENTRI_BENCH_PREBUILT=1: as in bench-lib.sh)
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh"
here=$bench_here
dir=${1:-$here/build/bench}
checks=${2:-20}
root=/tmp/zentri-dovecot-bench
bench_build "$dir" mail_bench

DOVECOT_KEEP_PROCESSES=1 bash "$here/tests/mail/dovecot.sh" start "$root"
trap 'bash "$here/tests/mail/dovecot.sh" stop "$root"' EXIT
for i in 1 2 3; do
  printf 'From: a@example.org\r\nSubject: %s\r\n\r\nHello.\r\n' "$i" > "$root/mail/anna/new/bench.$i"
done

# curl: the whole dialogue, its own process start included, median of the runs.
curl_ms=$(for _ in $(seq 1 "$checks"); do
  s=$(date +%s%N)
  curl -s pop3://127.0.0.1/ -u anna:Anna-Pass1 -X STAT -I >/dev/null
  e=$(date +%s%N)
  echo $(( (e - s) / 1000 ))
done | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }')

out=$(xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  source "$0/tools/wine-env.sh"
  trap wine_env_stop EXIT
  wine_env_start
  "$ZENTRI_WINE" "$1/bin/mail_bench.exe" 127.0.0.1 anna Anna-Pass1 "$2" 2>/dev/null
' "$here" "$dir" "$checks" | tr -d '\r')
echo "$out" | tail -n2 | head -n1
line=$(echo "$out" | tail -n1)
ours_ms=$(echo "$line" | sed -n 's/^ours \([0-9.]*\) ms.*/\1/p')
floor_ms=$(echo "$line" | sed -n 's/.*floor \([0-9.]*\) ms.*/\1/p')
echo "ours:  median ${ours_ms} ms per check"
echo "floor: median ${floor_ms} ms per check (plain Winsock client, same process)"
awk -v a="$ours_ms" -v b="$floor_ms" 'BEGIN { printf "ratio ours/floor: %.2f (target <= 1.3)\n", a / b }'
echo "curl:  median ${curl_ms} ms (${checks} runs, process start included)"
awk -v a="$ours_ms" -v b="$curl_ms" 'BEGIN { printf "ratio ours/curl: %.2f (the older comparison)\n", a / b }'
