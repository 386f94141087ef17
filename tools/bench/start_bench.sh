#!/usr/bin/env bash
# The address book's start on 100,000 contacts until its editor is shown and painted, beside a floor
# (one window with the first record's fields, bare SQLite); the tray tool's private memory at rest
# after the splash, beside a floor (a hidden window, one icon, a 300 ms and a 1 s timer); and the
# size of the shipped (32-bit) Zentri.exe; the tray tool's CPU at rest, in clock ticks (1/100 s, the
# process's user and system time) over 20 s after the splash, beside the same floor. Ours and the
# floor run in turn, each a fresh process.
# For reference, both rows also against the same floors with the common controls library loaded
# first, as both programs load it: what Wine itself spends on that library, shown apart.
# Usage: tools/bench/start_bench.sh [BUILD_DIR] [contacts] [runs]
# ZENTRI_BENCH_OURS=FOLDER measures the Linvora.exe and Zentri.exe found there instead (an older
# build, for a before and after).
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh"
dir=${1:-$bench_here/build/bench}
count=${2:-100000}
runs=${3:-7}
rest_runs=${ZENTRI_BENCH_REST_RUNS:-3}
cpu_runs=${ZENTRI_BENCH_CPU_RUNS:-3}
bench_build "$dir" start_bench search_bench userdata_empty Linvora Zentri
ours=${ZENTRI_BENCH_OURS:-$dir/bin}
ship=${ZENTRI_BENCH_SHIPPED:-$bench_here/build/win32/bin/Zentri.exe}
if [ -z "${ZENTRI_BENCH_SHIPPED:-}" ]; then
  cmake --preset win32 -S "$bench_here" >/dev/null && cmake --build "$bench_here/build/win32" --target Zentri >/dev/null
fi
work=$(mktemp -d /tmp/start-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app/data" "$work/tool"
cp "$dir/bin/userdata-empty.zt" "$work/app/data/userdata.zt"
cp "$ours/Linvora.exe" "$work/app/"
cp "$ours/Zentri.exe" "$work/tool/"
bench_wine '
  bin=$1 work=Z:$2
  drv="$bin/start_bench.exe"
  "$ZENTRI_WINE" "$bin/search_bench.exe" make "$work/app/data/userdata.zt" "$3" ||
    { echo "cannot make the database" >&2; exit 1; }
  # One start of each first, not counted: the prefix warms its caches (fonts, libraries).
  "$ZENTRI_WINE" "$drv" start "\"$work\\app\\Linvora.exe\"" "$work\\app" LinvoraForm5 >/dev/null 2>&1 || true
  "$ZENTRI_WINE" "$drv" start "\"Z:$drv\" floor $work\\app" "$work\\app" StartBenchFloor >/dev/null 2>&1 || true
  for _ in $(seq 1 "$4"); do
    echo "start-ours $("$ZENTRI_WINE" "$drv" start "\"$work\\app\\Linvora.exe\"" "$work\\app" LinvoraForm5 2>/dev/null | tr -d "\r")"
    echo "start-floor $("$ZENTRI_WINE" "$drv" start "\"Z:$drv\" floor $work\\app" "$work\\app" StartBenchFloor 2>/dev/null | tr -d "\r")"
    echo "start-comctl $("$ZENTRI_WINE" "$drv" start "\"Z:$drv\" floor $work\\app comctl" "$work\\app" StartBenchFloor 2>/dev/null | tr -d "\r")"
  done
  for _ in $(seq 1 "$5"); do
    echo "rest-ours $("$ZENTRI_WINE" "$drv" rest "\"$work\\tool\\Zentri.exe\"" "$work\\tool" 12 2>/dev/null | tr -d "\r")"
    echo "rest-floor $("$ZENTRI_WINE" "$drv" rest "\"Z:$drv\" idle" "$work\\tool" 12 2>/dev/null | tr -d "\r")"
    echo "rest-comctl $("$ZENTRI_WINE" "$drv" rest "\"Z:$drv\" idle comctl" "$work\\tool" 12 2>/dev/null | tr -d "\r")"
  done
  # CPU at rest: the program is held 34 s (the driver answers a question at start); its Linux
  # process is found by its command line, and its user and system ticks read at 12 s and 32 s.
  ticks() { awk "{ print \$14 + \$15 }" "/proc/$1/stat" 2>/dev/null || echo 0; }
  cpu() {
    "$ZENTRI_WINE" "$drv" rest "$2" "$work\\tool" 34 >/dev/null 2>&1 &
    local held=$! pid="" t0 t1
    sleep 12
    pid=$(pgrep -f -n "$1" || true)
    t0=$(ticks "$pid")
    sleep 20
    t1=$(ticks "$pid")
    wait "$held" || true
    [ -n "$pid" ] && echo "ticks=$((t1 - t0))"
  }
  for _ in $(seq 1 "$6"); do
    echo "cpu-ours $(cpu "^[^ ]*$(basename "$2" | sed "s/[^A-Za-z0-9_]/./g").tool.Zentri\.exe" "\"$work\\tool\\Zentri.exe\"")"
    echo "cpu-floor $(cpu "^[^ ]*$(echo "$bin" | sed "s/[^A-Za-z0-9_]/./g").start_bench\.exe idle\$" "\"Z:$drv\" idle")"
  done
' "$dir/bin" "$work" "$count" "$runs" "$rest_runs" "$cpu_runs" | tee "$work/runs.txt"
size=$(stat -c %s "$ship")
awk -v count="$count" -v size="$size" '
  function median(side, key,   n, i, j, t, a) {
    n = 0
    for (i = 1; i <= runs[side]; i++) if ((side, i, key) in v) a[++n] = v[side, i, key]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n ? a[int((n + 1) / 2)] : 0
  }
  function row(name, o, f, target,   ratio) {
    ratio = f > 0 ? o / f : 0
    printf "%-44s %9.1f %9.1f %7.2f %8s %s\n", name, o, f, ratio, "<= " target, ratio <= target ? "met" : "MISSED"
  }
  /^(start|rest|cpu)-(ours|floor|comctl) / {
    r = ++runs[$1]
    for (i = 2; i <= NF; i++) { split($i, kv, "="); v[$1, r, kv[1]] = kv[2] }
  }
  END {
    printf "\nstarts and rest, %d contacts, medians of alternating runs (%d starts, %d rests, %d CPU rests)\n", count, runs["start-ours"], runs["rest-ours"], runs["cpu-ours"]
    printf "%-44s %9s %9s %7s %8s\n", "row", "ours", "floor", "ratio", "target"
    row("Linvora start until the editor is painted (ms)", median("start-ours", "ms"), median("start-floor", "ms"), 1.3)
    row("Zentri at rest after the splash, private (MB)", median("rest-ours", "private"), median("rest-floor", "private"), 1.3)
    o = median("cpu-ours", "ticks"); f = median("cpu-floor", "ticks")
    printf "%-44s %9.1f %9.1f %7s %8s %s\n", "Zentri at rest, CPU over 20 s (ticks)", o, f, "+" (o - f), "<= +2", o - f <= 2 ? "met" : "MISSED"
    printf "beside floors that also load the common controls library (Wine'"'"'s own cost for it, for reference):\n"
    row("  Linvora start (ms)", median("start-ours", "ms"), median("start-comctl", "ms"), 1.3)
    row("  Zentri at rest, private (MB)", median("rest-ours", "private"), median("rest-comctl", "private"), 1.3)
    printf "%-44s %9.1f (32-bit, as shipped)\n", "shipped Zentri.exe (KB)", size / 1024
  }' "$work/runs.txt"
