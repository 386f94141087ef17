#!/usr/bin/env bash
# Runs one test program with everything it needs for itself, so that tests can run side by side:
# its own virtual display, its own copy of the warm template prefix with its own wineserver, and,
# when asked, its own Dovecot on loopback addresses of its own.
# Usage: test-sandbox.sh [--display-only] [--managed] [--dovecot NET] -- COMMAND [ARGS...]
#   --display-only  a display and nothing else (the command makes its own prefix)
#   --managed       windows managed as by default (Wine's wait on window closes included)
#   --dovecot NET   POP3 on NET.1 and NET.2 (e.g. 127.0.3), told to the test in ZENTRI_TEST_NET
# The template prefix is named in ZENTRI_WINE_TEMPLATE (made by tools/wine-template.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
display_only=0 managed=0 net=
while [ $# -gt 0 ]; do
  case $1 in
  --display-only) display_only=1 ;;
  --managed) managed=1 ;;
  --dovecot) net=$2; shift ;;
  --) shift; break ;;
  *) echo "test-sandbox: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ $# -gt 0 ] || { echo "test-sandbox: no command" >&2; exit 2; }

work=$(mktemp -d /tmp/zentri-test.XXXXXX)
# Dovecot's own users read their Maildirs under it.
chmod 755 "$work"
xvfb_pid= dovecot_root=
stop() {
  local status=$?
  if [ "$display_only" = 0 ] && [ -n "${WINESERVER:-}" ]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
  fi
  [ -z "$dovecot_root" ] || bash "$here/tests/mail/dovecot.sh" stop "$dovecot_root" "$net" || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  # A prefix is 700 MB: removed after the test has reported, without holding up the next one.
  setsid rm -rf "$work" </dev/null >/dev/null 2>&1 8>&- &
  exit $status
}
trap stop EXIT
trap 'exit 143' TERM INT

# The display: Xvfb picks a free number itself, so that starts side by side cannot collide.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  </dev/null >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "test-sandbox: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

if [ -n "$net" ]; then
  # 127.0.0.1 is also where the mail benchmark and a plain run of the mail tests listen: wait for them.
  if [ "$net" = 127.0.0 ]; then
    exec 8>/tmp/zentri-mail.lock
    flock 8
  fi
  # Only this script holds the lock (its servers and the test are started without the descriptor),
  # so the lock goes when the script does.
  dovecot_root="$work/dovecot"
  bash "$here/tests/mail/dovecot.sh" start "$dovecot_root" "$net" 8>&-
  export ZENTRI_TEST_NET=$net ZENTRI_DOVECOT_ROOT=$dovecot_root
fi

if [ "$display_only" = 0 ]; then
  template=${ZENTRI_WINE_TEMPLATE:?the template prefix (tools/wine-template.sh) is not named}
  [ -f "$template/ready" ] || { echo "test-sandbox: no template prefix in $template" >&2; exit 1; }
  cp -a "$template/prefix" "$work/prefix"
  export WINEPREFIX="$work/prefix"
  source "$here/tools/wine-env.sh"
  if [ "$managed" = 1 ]; then
    sed -i '/^\[Software\\\\Wine\\\\X11 Driver\]/,/^$/{/^"Managed"=/d}' "$WINEPREFIX/user.reg"
  fi
  "$WINESERVER" -p 8>&-
fi

"$@" 8>&-
