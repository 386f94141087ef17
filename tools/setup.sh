#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing the suite.
# Does nothing when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

need_pkgs=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64 wine32:i386 xvfb xauth x11-utils
           cmake ninja-build googletest locales fonts-wqy-zenhei dovecot-pop3d
           curl imagemagick iproute2 python3 nsis qemu-user clang libclang-rt-14-dev)
missing=()
have_i386=0
dpkg --print-foreign-architectures | grep -qx i386 && have_i386=1
# One query for all (each query reads the whole package database).
installed=$(dpkg-query -W -f='${binary:Package} ${Status}\n' "${need_pkgs[@]}" 2>/dev/null |
            awk -v native=":$(dpkg --print-architecture)" \
                '/ install ok installed$/ {print $1; sub(native "$", "", $1); print $1}' || true)
for p in "${need_pkgs[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ $have_i386 -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  [ $have_i386 -eq 1 ] || dpkg --add-architecture i386
  apt-get update -qq
  # Keep packaged services (dovecot) from starting: tests run their own instance.
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d; chmod +x /usr/sbin/policy-rc.d
  fi
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
# npm (for the pinned SQLite sources) usually comes with the machine's Node.js.
command -v npm >/dev/null || apt-get install -y -qq --no-install-recommends npm </dev/null

# Simplified Chinese locale for the test runs.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf8$'; then
  sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi

# SQLite amalgamation, pinned and checked; fetched into a cache so the build needs no network.
"$here/tools/fetch-sqlite.sh"
# zlib for compressed movies, pinned and checked the same way.
"$here/tools/fetch-zlib.sh"
