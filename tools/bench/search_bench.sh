#!/usr/bin/env bash
# Times the address book's search window on 100,000 contacts, beside bare SQLite.
# Usage: tools/bench/search_bench.sh [BUILD_DIR] [contacts]
here=$(cd "$(dirname "$0")/../.." && pwd)
exec "$here/tools/bench/run-bench.sh" search_bench "${1:-$here/build/bench}" "${2:-100000}"
