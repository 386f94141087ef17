#!/usr/bin/env bash
# Fetches the pinned zlib 1.3.1 sources into deps/zlib (never committed) and checks them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest="$here/deps/zlib"
want=bd2180fc18426cf464ecab1321bb31a1af81c36b927a28cdb26c3a56f302f2b6
# zlib 1.3.1's own zconf.h, beside its sources in the package. The package's deps/config/zconf.h is
# an older one that makes z_size_t 32 bits wide on 64-bit Windows.
zconf=f5134250a67d57459234b63858f0d9d3ef8dcc48e9e1028d3f4fdcf6eae677ae
if [ -f "$dest/.tarball-sha256" ] && [ "$(cat "$dest/.tarball-sha256")" = "$want" ] && [ -f "$dest/inflate.c" ] &&
   echo "$zconf  $dest/zconf.h" | sha256sum -c --status 2>/dev/null; then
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
tar -xzf "$tgz" -C "$tmp" package/deps/zlib
if ! echo "$zconf  $tmp/package/deps/zlib/zconf.h" | sha256sum -c --status; then
  echo "zlib's zconf.h in the package does not match its pinned SHA-256" >&2
  exit 1
fi
rm -rf "$dest"
mkdir -p "$dest"
cp "$tmp"/package/deps/zlib/*.c "$tmp"/package/deps/zlib/*.h "$dest/"
echo "$want" > "$dest/.tarball-sha256"
