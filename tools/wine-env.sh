# Sourced: picks the Wine that runs on this machine, a fresh throw-away prefix with the Chinese
# locale, one long-lived wineserver and the SimSun mapping to the installed CJK font.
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
# A prefix made here is removed again by wine_env_stop (about 700 MB each).
if [ -z "${WINEPREFIX:-}" ]; then
  ZENTRI_WINE_TMP=$(mktemp -d /tmp/zentri-wine.XXXXXX)
  export ZENTRI_WINE_TMP WINEPREFIX=$ZENTRI_WINE_TMP/prefix
fi
wine_env_start() {
  mkdir -p "$WINEPREFIX"
  # The server first, so that every later program (wineboot included) shares it.
  "$WINESERVER" -p
  "$ZENTRI_WINE" wineboot -i >/dev/null 2>&1 || true
  local k='HKCU\Software\Wine\Fonts\Replacements'
  "$ZENTRI_WINE" reg add "$k" /v "宋体" /d "WenQuanYi Zen Hei" /f >/dev/null 2>&1
  "$ZENTRI_WINE" reg add "$k" /v "SimSun" /d "WenQuanYi Zen Hei" /f >/dev/null 2>&1
}
wine_env_stop() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  if [ -n "${ZENTRI_WINE_TMP:-}" ] && [ "$WINEPREFIX" = "$ZENTRI_WINE_TMP/prefix" ]; then
    rm -rf "$ZENTRI_WINE_TMP"
  fi
}
