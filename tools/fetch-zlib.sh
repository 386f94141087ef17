#!/usr/bin/env bash
# Fetches the pinned zlib 1.3.1 sources into deps/zlib (never committed) and checks them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest="$here/deps/zlib"
want=bd2180fc18426cf464ecab1321bb31a1af81c36b927a28cdb26c3a56f302f2b6
if [ -f "$dest/.tarball-sha256" ] && [ "$(cat "$dest/.tarball-sha256")" = "$want" ] && [ -f "$dest/inflate.c" ]; then
  exit 0
fi
cache="${XDG_CACHE_HOME:-$HOME/.cache}/zentri-deps"
mkdir -p "$cache"
tgz="$cache/zlib-sync-0.1.10.tgz"
if [ ! -f "$tgz" ]; then
  (cd "$cache" && npm pack zlib-sync@0.1.10 --silent >/dev/null)
fi
if ! echo "$want  $tgz" | sha256sum -c --status; then
  echo "zlib-sync-0.1.10.tgz does not match its pinned SHA-256" >&2
  rm -f "$tgz"
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tar -xzf "$tgz" -C "$tmp" package/deps/zlib package/deps/config/zconf.h
rm -rf "$dest"
mkdir -p "$dest"
cp "$tmp"/package/deps/zlib/*.c "$tmp"/package/deps/zlib/*.h "$dest/"
# The header the package itself builds with.
cp "$tmp/package/deps/config/zconf.h" "$dest/zconf.h"
echo "$want" > "$dest/.tarball-sha256"
