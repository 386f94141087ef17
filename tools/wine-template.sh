#!/usr/bin/env bash
# Makes the warm Wine prefix that every test copies for itself (a copy takes about 2 s, a new prefix
# about 8 s and most of a core). Does nothing when the template is there and made by this Wine.
# Usage: wine-template.sh DIR   (the prefix is DIR/prefix)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "$1")
unset WINEPREFIX
source "$here/tools/wine-env.sh" 2>/dev/null
stamp="$("$ZENTRI_WINE" --version) $WINEARCH $(sha256sum "$0" | cut -c1-16)"
if [ -f "$dir/ready" ] && [ "$(cat "$dir/ready")" = "$stamp" ]; then
  exit 0
fi
exec 9>"$dir.lock"
flock 9
# Another run may have made it while this one waited.
if [ -f "$dir/ready" ] && [ "$(cat "$dir/ready")" = "$stamp" ]; then
  exit 0
fi
rm -rf "$dir"
mkdir -p "$dir"
export WINEPREFIX="$dir/prefix"
mkdir -p "$WINEPREFIX"
# Its own server, which exits (saving the registry) once the last program has ended.
"$WINESERVER" -p3
"$ZENTRI_WINE" wineboot -i >/dev/null 2>&1 || true
k='HKCU\Software\Wine\Fonts\Replacements'
"$ZENTRI_WINE" reg add "$k" /v "宋体" /d "WenQuanYi Zen Hei Sharp" /f >/dev/null 2>&1
"$ZENTRI_WINE" reg add "$k" /v "SimSun" /d "WenQuanYi Zen Hei Sharp" /f >/dev/null 2>&1
# With no window manager on the display, an unmanaged window goes away in milliseconds instead of
# about 2 s, and showing and hiding one many times cannot hang in Wine's wait on X.
"$ZENTRI_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
"$WINESERVER" -w
grep -q 'WenQuanYi Zen Hei Sharp' "$WINEPREFIX/user.reg" || { echo "wine-template: the prefix kept no settings" >&2; exit 1; }
echo "$stamp" > "$dir/ready"
