#!/usr/bin/env bash
# Starts or stops the tests' own Dovecot: POP3 on NET.1:110 and NET.2:110 (127.0.0.1 and 127.0.0.2
# unless told), plain-text login, two users with Maildirs the tests fill.
# Usage: dovecot.sh start|stop [root folder] [NET, e.g. 127.0.3]
# With DOVECOT_KEEP_PROCESSES=1 the login and POP3 processes are started ahead and kept from one
# connection to the next, so a benchmark does not time the server's own process starts.
set -euo pipefail
root=${2:-/tmp/zentri-dovecot}
net=${3:-127.0.0}
pidfile=$root/run/master.pid

# Only the two loopback addresses we listen on are ours to check; other addresses are left alone.
port_holder() {  # pid of whatever listens on NET.1:110 or NET.2:110, if anything
  ss -ltnpH '( sport = :110 )' 2>/dev/null |
    awk -v a="$net.1:110" -v b="$net.2:110" '$4 == a || $4 == b || $4 ~ /^(0\.0\.0\.0|\*|\[::\]):110$/' |
    grep -o 'pid=[0-9]*' | head -n1 | cut -d= -f2 || true
}

wait_port() {  # wait_port free|busy
  for _ in $(seq 1 100); do
    if [ "$1" = free ] && [ -z "$(port_holder)" ]; then return 0; fi
    if [ "$1" = busy ] && [ -n "$(port_holder)" ]; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Stops the instance this script started, found by its own pid file; nothing else.
stop() {
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$pidfile"
  fi
}

# The packaged service, if it runs, is stopped through its own service name.
stop_packaged() {
  if command -v service >/dev/null 2>&1 && service dovecot status >/dev/null 2>&1; then
    service dovecot stop >/dev/null 2>&1 || true
  fi
}

case ${1:-} in
start)
  stop
  # A packaged service holding the port would answer in place of ours.
  [ -z "$(port_holder)" ] || { stop_packaged; wait_port free || true; }
  holder=$(port_holder)
  if [ -n "$holder" ]; then
    echo "dovecot.sh: $net.1:110 or $net.2:110 is taken by pid $holder" \
         "($(cat /proc/$holder/comm 2>/dev/null)), which this script did not start; stop it and run again" >&2
    exit 1
  fi
  rm -rf "$root"
  mkdir -p "$root/run" "$root/state" "$root/log"
  for u in anna bert; do
    mkdir -p "$root/mail/$u/new" "$root/mail/$u/cur" "$root/mail/$u/tmp"
  done
  chown -R dovecot:dovecot "$root/mail"
  # The tests write messages through Wine as another user.
  chmod -R 0777 "$root/mail"
  cat > "$root/passwd" <<PW
anna:{PLAIN}Anna-Pass1::::::
bert:{PLAIN}Bert-Pass2::::::
PW
  cat > "$root/dovecot.conf" <<CONF
base_dir = $root/run
state_dir = $root/state
log_path = $root/log/dovecot.log
protocols = pop3
listen = $net.1, $net.2
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain
default_login_user = dovenull
default_internal_user = dovecot
first_valid_uid = 1
mail_location = maildir:$root/mail/%u
pop3_uidl_format = %08Xu%08Xv
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $root/passwd
}
userdb {
  driver = static
  args = uid=dovecot gid=dovecot home=$root/mail/%u
}
CONF
  if [ "${DOVECOT_KEEP_PROCESSES:-0}" = 1 ]; then
    cat >> "$root/dovecot.conf" <<CONF
service pop3-login {
  service_count = 0
  process_min_avail = 1
}
service pop3 {
  service_count = 0
  process_min_avail = 1
}
CONF
  fi
  dovecot -c "$root/dovecot.conf" </dev/null >/dev/null 2>&1
  wait_port busy || { echo "dovecot did not start:" >&2; cat "$root/log/dovecot.log" >&2; exit 1; }
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start|stop [root] [net]" >&2
  exit 2
  ;;
esac
