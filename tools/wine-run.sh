#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest; the environment comes from tools/wine-env.sh.
export WINEDEBUG=${WINEDEBUG:--all}
exec "${ZENTRI_WINE:-wine}" "$@"
