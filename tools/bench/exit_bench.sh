#!/usr/bin/env bash
# The tray tool's end after 是 on its exit question, beside two floors: a minimal program with one
# visible window and one icon that asks the same question and ends on 是, and the same program
# closed without a question (one window close: what Wine itself needs). Times from the answer (from
# the close for the plain floor) until the box and the window are hidden as Win32 sees them (a plain
# hide leaves a window on the screen about 2 s more under Wine with no window manager), the window
# is gone, the icon is gone and the process has ended. Ours and the floors run in turn, each a
# fresh process.
# Usage: tools/bench/exit_bench.sh [BUILD_DIR] [runs]
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh"
dir=${1:-$bench_here/build/bench}
runs=${2:-5}
bench_build "$dir" exit_bench Zentri
work=$(mktemp -d /tmp/exit-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tool"
cp "$dir/bin/Zentri.exe" "$work/tool/"
bench_wine '
  bin=$1 work=Z:$2
  drv="$bin/exit_bench.exe"
  for _ in $(seq 1 "$3"); do
    echo "ours $("$ZENTRI_WINE" "$drv" exit "\"$work\\tool\\Zentri.exe\"" "$work\\tool" ZentriFormMain ask 2>/dev/null | tr -d "\r")"
    echo "asking $("$ZENTRI_WINE" "$drv" exit "\"Z:$drv\" asking" "$work\\tool" ExitBenchFloor ask 2>/dev/null | tr -d "\r")"
    echo "plain $("$ZENTRI_WINE" "$drv" exit "\"Z:$drv\" plain" "$work\\tool" ExitBenchFloor plain 2>/dev/null | tr -d "\r")"
  done
' "$dir/bin" "$work" "$runs" | tee "$work/runs.txt"
awk '
  function median(side, key,   n, i, j, t, a) {
    n = 0
    for (i = 1; i <= runs[side]; i++) if ((side, i, key) in v) a[++n] = v[side, i, key]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n ? a[int((n + 1) / 2)] : -1
  }
  /^(ours|asking|plain) / {
    r = ++runs[$1]
    for (i = 2; i <= NF; i++) { split($i, kv, "="); v[$1, r, kv[1]] = kv[2] }
  }
  END {
    printf "\nend of the tray tool, ms from the answer (the plain floor: from WM_CLOSE), medians of %d alternating runs\n", runs["ours"]
    printf "%-36s %8s %8s %8s %8s %8s\n", "", "box", "hidden", "gone", "icon", "end"
    split("ours asking plain", sides, " ")
    names["ours"] = "Zentri (是 on its exit question)"
    names["asking"] = "floor: one window asking the same"
    names["plain"] = "floor: one window closed (Wine)"
    for (s = 1; s <= 3; s++)
      printf "%-36s %8.0f %8.0f %8.0f %8.0f %8.0f\n", names[sides[s]], median(sides[s], "box"), median(sides[s], "hidden"),
             median(sides[s], "gone"), median(sides[s], "icon"), median(sides[s], "end")
    target = 1000 + median("plain", "end")
    printf "target: the tool ends within 1 s of the answer plus one window close: %.0f ms; ours %.0f ms: %s\n",
           target, median("ours", "end"), median("ours", "end") <= target ? "met" : "MISSED"
  }' "$work/runs.txt"
