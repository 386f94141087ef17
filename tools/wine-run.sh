#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest; the environment comes from tools/wine-env.sh.
# ZENTRI_GTEST_FILTER, when set, narrows a test program to the cases it names (it comes last, so it
# wins over a part's own filter).
export WINEDEBUG=${WINEDEBUG:--all}
exec "${ZENTRI_WINE:-wine}" "$@" ${ZENTRI_GTEST_FILTER:+"--gtest_filter=$ZENTRI_GTEST_FILTER"}
