#!/usr/bin/env bash
# A private PostgreSQL server for the database tests: a new cluster in a temporary folder, run by
# a user other than root, reachable only through a Unix socket in that folder (no TCP), with
# trust authentication for that socket and no password anywhere. It holds one database and gives
# its ODBC connection string (psqlODBC's "PostgreSQL Unicode" driver) in SORAVEX_PG_ODBC.
#
#   pg_test_server.sh COMMAND [ARG...]  starts the server, runs the command with SORAVEX_PG_ODBC
#                                        exported, stops the server and removes the folder (also
#                                        when the command fails or is interrupted); exits with the
#                                        command's status
#   pg_test_server.sh start             starts it and prints the two export lines (SORAVEX_PG_ODBC,
#                                        SORAVEX_PG_DIR) for eval
#   pg_test_server.sh stop DIR          stops the server of that folder and removes the folder
set -euo pipefail

pg_bin() {
  local dir
  for dir in /usr/lib/postgresql/15/bin $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -rV); do
    if [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ]; then
      echo "$dir"
      return 0
    fi
  done
  echo "pg_test_server: no PostgreSQL server programs under /usr/lib/postgresql (package postgresql)" >&2
  return 1
}

# The server refuses to run as root: root hands it to the postgres user (or nobody).
server_user() {
  if [ "$(id -u)" -ne 0 ]; then
    id -un
  elif id postgres >/dev/null 2>&1; then
    echo postgres
  else
    echo nobody
  fi
}

as_server_user() {
  if [ "$(id -u)" -ne 0 ]; then
    "$@"
  else
    runuser -u "$(server_user)" -- "$@"
  fi
}

odbc_driver() {
  # The registered name when odbcinst.ini has it, else the driver library itself.
  if grep -qs '^\[PostgreSQL Unicode\]' /etc/odbcinst.ini ||
    odbcinst -q -d -n "PostgreSQL Unicode" >/dev/null 2>&1; then
    echo "{PostgreSQL Unicode}"
    return 0
  fi
  local lib
  for lib in /usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so /usr/lib/aarch64-linux-gnu/odbc/psqlodbcw.so /usr/lib/odbc/psqlodbcw.so; do
    if [ -f "$lib" ]; then
      echo "$lib"
      return 0
    fi
  done
  echo "pg_test_server: psqlODBC is not installed (package odbc-postgresql)" >&2
  return 1
}

readonly PORT=5432
readonly DATABASE=soravex_test
readonly ROLE=soravex

start_server() {
  local bin driver user dir
  bin=$(pg_bin)
  driver=$(odbc_driver)
  user=$(server_user)
  # Root's TMPDIR may be a folder the server's user cannot enter: /tmp then.
  local parent=${TMPDIR:-/tmp}
  [ "$(id -u)" -ne 0 ] || parent=/tmp
  dir=$(mktemp -d "$parent/soravex-pg.XXXXXX")
  chmod 0700 "$dir"
  [ "$(id -u)" -ne 0 ] || chown "$user" "$dir"
  if ! as_server_user "$bin/initdb" -D "$dir/data" -U "$ROLE" --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2
    rm -rf "$dir"
    return 1
  fi
  # Only the socket in the folder: no TCP listener at all.
  cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir'
unix_socket_permissions = 0700
port = $PORT
fsync = off
synchronous_commit = off
full_page_writes = off
EOF
  printf 'local all all trust\n' >"$dir/data/pg_hba.conf"
  if ! as_server_user "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null; then
    cat "$dir/server.log" >&2 || true
    rm -rf "$dir"
    return 1
  fi
  if ! as_server_user "$bin/createdb" -h "$dir" -p "$PORT" -U "$ROLE" "$DATABASE"; then
    stop_server "$dir"
    return 1
  fi
  # Servername holding a folder makes libpq use the socket in it.
  SORAVEX_PG_ODBC="DRIVER=$driver;Servername=$dir;Port=$PORT;Database=$DATABASE;Username=$ROLE"
  SORAVEX_PG_DIR=$dir
}

stop_server() {
  local dir=$1 bin
  [ -n "$dir" ] && [ -d "$dir" ] || return 0
  bin=$(pg_bin)
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_server_user "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  "")
    sed -n '2,15p' "$0" >&2
    exit 2
    ;;
  start)
    start_server
    printf 'export SORAVEX_PG_ODBC=%q\nexport SORAVEX_PG_DIR=%q\n' "$SORAVEX_PG_ODBC" "$SORAVEX_PG_DIR"
    ;;
  stop)
    stop_server "${2:?pg_test_server: stop needs the folder}"
    ;;
  *)
    start_server
    trap 'stop_server "$SORAVEX_PG_DIR"' EXIT
    export SORAVEX_PG_ODBC
    echo "pg_test_server: PostgreSQL test server on the socket in $SORAVEX_PG_DIR" >&2
    # The command runs as a child waited for, so that an interrupt stops it and the server at
    # once (a shell runs its traps only after a foreground command has ended).
    status=0
    "$@" &
    child=$!
    trap 'kill -TERM "$child" 2>/dev/null; wait "$child" 2>/dev/null; exit 130' INT TERM
    wait "$child" || status=$?
    exit "$status"
    ;;
esac
