# Sourced: picks the Wine that runs on this machine and the Chinese locale; wine_env_start makes a
# fresh throw-away prefix with one long-lived wineserver and the SimSun mapping to the installed CJK
# font (its "Sharp" face, whose bitmaps draw small sizes without lost strokes).
# Where the kernel cannot run 32-bit programs (32-bit Wine fails to start), the 64-bit build is tested.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  export ZENTRI_WINE=/usr/lib/wine/wine WINEARCH=win32 ZENTRI_PRESET=win32
  export WINESERVER=/usr/lib/wine/wineserver
else
  export ZENTRI_WINE=/usr/lib/wine/wine64 WINEARCH=win64 ZENTRI_PRESET=win64
  export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
fi
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_env_start() {
  # A prefix made here is thrown away at stop (each is about 700 MB); one handed in is kept.
  if [ -z "${WINEPREFIX:-}" ]; then
    export ZENTRI_OWN_PREFIX=$(mktemp -d /tmp/zentri-wine.XXXXXX)
    export WINEPREFIX=$ZENTRI_OWN_PREFIX/prefix
  fi
  mkdir -p "$WINEPREFIX"
  # The server first, so that every later program (wineboot included) shares it.
  "$WINESERVER" -p
  "$ZENTRI_WINE" wineboot -i >/dev/null 2>&1 || true
  local k='HKCU\Software\Wine\Fonts\Replacements'
  "$ZENTRI_WINE" reg add "$k" /v "宋体" /d "WenQuanYi Zen Hei Sharp" /f >/dev/null 2>&1
  "$ZENTRI_WINE" reg add "$k" /v "SimSun" /d "WenQuanYi Zen Hei Sharp" /f >/dev/null 2>&1
}
wine_env_stop() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  if [ -n "${ZENTRI_OWN_PREFIX:-}" ]; then rm -rf "$ZENTRI_OWN_PREFIX"; fi
}
