# Sourced by the benchmark scripts: builds targets for Windows and runs a script under Wine on a
# virtual display, in a fresh prefix.
bench_here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$bench_here/tools/wine-env.sh"

# bench_build BUILD_DIR TARGET...; with ZENTRI_BENCH_PREBUILT=1 the programs already in BUILD_DIR/bin
# are taken as they are (an older build kept for a before and after).
bench_build() {
  local dir=$1
  shift
  [ "${ZENTRI_BENCH_PREBUILT:-}" = 1 ] && return 0
  local arch=$([ "$ZENTRI_PRESET" = win32 ] && echo i686 || echo x86_64)
  cmake -S "$bench_here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$bench_here/cmake/mingw-$arch.cmake" >/dev/null
  cmake --build "$dir" --target "$@"
}

# bench_wine SCRIPT [ARGS...]: SCRIPT runs in bash with $ZENTRI_WINE ready and ARGS as $1...
bench_wine() {
  local script=$1
  shift
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    source "$0/tools/wine-env.sh"
    trap wine_env_stop EXIT
    wine_env_start
    script=$1
    shift
    eval "$script"
  ' "$bench_here" "$script" "$@"
}
