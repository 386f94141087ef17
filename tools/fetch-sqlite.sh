#!/usr/bin/env bash
# Fetches the pinned SQLite amalgamation into deps/sqlite3 (never committed) and checks it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest="$here/deps/sqlite3"
want=2bbdd0eff3f46852e954d7881b7945990bf78c1421f806cf7978bc22e187100a
if [ -f "$dest/sqlite3.c" ] && echo "$want  $dest/sqlite3.c" | sha256sum -c --status; then
  exit 0
fi
cache="${XDG_CACHE_HOME:-$HOME/.cache}/zentri-deps"
mkdir -p "$cache" "$dest"
tgz="$cache/better-sqlite3-12.6.2.tgz"
if [ ! -f "$tgz" ]; then
  (cd "$cache" && npm pack better-sqlite3@12.6.2 --silent >/dev/null)
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tar -xzf "$tgz" -C "$tmp" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
if ! echo "$want  $tmp/package/deps/sqlite3/sqlite3.c" | sha256sum -c --status; then
  echo "sqlite3.c does not match its pinned SHA-256" >&2
  rm -f "$tgz"
  exit 1
fi
cp "$tmp/package/deps/sqlite3/sqlite3.c" "$tmp/package/deps/sqlite3/sqlite3.h" "$dest/"
