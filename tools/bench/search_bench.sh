#!/usr/bin/env bash
# The search window's 全部 over 100,000 contacts beside a minimal program doing the same work (see
# search_bench.cpp), each run a fresh process, ours and the floor in turn. Prints the medians of
# the time from the click to the list drawn and of the resident memory after it, with the ratios.
# Usage: tools/bench/search_bench.sh [BUILD_DIR] [contacts] [runs]
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh"
dir=${1:-$bench_here/build/bench}
count=${2:-100000}
runs=${3:-7}
bench_build "$dir" search_bench userdata_empty
work=$(mktemp -d /tmp/search-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp "$dir/bin/userdata-empty.zt" "$work/data/userdata.zt"
bench_wine '
  exe=$1/bin/search_bench.exe file="Z:$2/data/userdata.zt"
  "$ZENTRI_WINE" "$exe" make "$file" "$3" || { echo "cannot make the database" >&2; exit 1; }
  for _ in $(seq 1 "$4"); do
    for side in ours floor; do
      echo "$side $("$ZENTRI_WINE" "$exe" "$side" "$file" 2>/dev/null | tr -d "\r")"
    done
  done
' "$dir" "$work" "$count" "$runs" | tee "$work/runs.txt"
awk -v count="$count" '
  function median(side, key,   n, i, j, t, a) {
    n = 0
    for (i = 1; i <= runs[side]; i++) a[++n] = v[side, i, key]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return a[int((n + 1) / 2)]
  }
  $1 == "ours" || $1 == "floor" {
    r = ++runs[$1]
    for (i = 2; i <= NF; i++) { split($i, kv, "="); v[$1, r, kv[1]] = kv[2] }
  }
  END {
    printf "\nsearch window, %d contacts, medians of %d alternating runs (each a fresh process)\n", count, runs["ours"]
    printf "%-34s %10s %10s %7s %8s\n", "row", "ours", "floor", "ratio", "target"
    n = split("all resident star scroll", keys, " ")
    split("全部 first click, to list drawn (ms)|resident memory after 全部 (MB)|姓名 \"*\", to list drawn (ms)|scroll to the last row (ms)", names, "|")
    split("1.5|1.3|-|-", targets, "|")
    for (k = 1; k <= n; k++) {
      o = median("ours", keys[k]); f = median("floor", keys[k])
      ratio = f > 0 ? o / f : 0
      verdict = targets[k] == "-" ? "" : (ratio <= targets[k] ? "met" : "MISSED")
      printf "%-34s %10.1f %10.1f %7.2f %8s %s\n", names[k], o, f, ratio, targets[k] == "-" ? "" : "<= " targets[k], verdict
    }
  }' "$work/runs.txt"
