#!/usr/bin/env bash
# Times the address book's contacts store on 100,000 contacts under Wine, beside bare SQLite.
# Usage: tools/bench/addressbook_bench.sh [BUILD_DIR] [contacts] [runs]
set -euo pipefail
source "$(dirname "$0")/bench-lib.sh"
dir=${1:-$bench_here/build/bench}
count=${2:-100000}
runs=${3:-7}
bench_build "$dir" addressbook_bench userdata_empty
bench_wine '"$ZENTRI_WINE" "$1/bin/addressbook_bench.exe" "$2" "$3"' "$dir" "$count" "$runs"
