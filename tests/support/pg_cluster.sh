#!/usr/bin/env bash
# The tests' private database server.
#
#   pg_cluster.sh start DIR   a new cluster listening only on a Unix socket,
#                             with the database "kavrel_test" of role "kavrel"
#   pg_cluster.sh stop DIR    stops it and removes its data
#   pg_cluster.sh pause DIR   stops the server, its data kept (its sessions end)
#   pg_cluster.sh resume DIR  starts a paused server again
#
# The cluster lives in DIR/server, or, when the server's user cannot reach
# that folder (or its socket's name would be too long), in a private folder
# under /tmp. DIR/host names the socket's folder (the tests' host), DIR/place
# the cluster's folder, DIR/server.log is the server's log.
#
# The server opens no TCP port. Its socket folder is open to the server's user
# alone (and to root, who runs the tests on CI). Run as root, the server runs
# as the user "postgres" (or "nobody" when there is none): it refuses root.
set -euo pipefail

command=${1:-}
dir=${2:-}
[ -n "$command" ] && [ -n "$dir" ] || { echo "uso: $0 start|stop|pause|resume DIR" >&2; exit 2; }

bindir=""
for candidate in "$(dirname "$(readlink -f "$(command -v pg_ctl 2>/dev/null || echo /nonexistent/x)")")" \
                 "$(pg_config --bindir 2>/dev/null || true)" \
                 $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -n "$candidate" ] && [ -x "$candidate/pg_ctl" ] && [ -x "$candidate/initdb" ] && [ -x "$candidate/createdb" ]; then
    bindir=$candidate
    break
  fi
done
[ -n "$bindir" ] || { echo "No se encontró el servidor de base de datos (paquete postgresql)" >&2; exit 1; }

runas=()
owner=""
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  id -u "$owner" >/dev/null 2>&1 || owner=nobody
  runas=(runuser -u "$owner" --)
fi

# Stops the cluster DIR/place names and removes its data.
stop_cluster() {
  [ -f "$dir/place" ] || return 0
  local place
  place=$(cat "$dir/place")
  if [ -f "$place/data/postmaster.pid" ]; then
    "${runas[@]}" "$bindir/pg_ctl" -D "$place/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  fi
  if [ -f "$place/data/server.log" ]; then cp --remove-destination "$place/data/server.log" "$dir/server.log" || true; fi
  case "$place" in
    /tmp/kavrel-pg.*) rm -rf "$place" ;;
    *) rm -rf "$place/data" "$place/socket" ;;
  esac
  rm -f "$dir/place" "$dir/host"
}

case "$command" in
  start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    stop_cluster  # one left by an interrupted run
    place=$dir/server
    rm -rf "$place"
    mkdir -p "$place"
    chmod 700 "$place"
    [ -n "$owner" ] && chown "$owner" "$place"
    reachable=1
    if [ -n "$owner" ] && ! "${runas[@]}" test -w "$place" 2>/dev/null; then reachable=0; fi
    # A socket's name holds at most 107 bytes.
    if [ ${#place} -gt 80 ]; then reachable=0; fi
    if [ $reachable -eq 0 ]; then
      rm -rf "$place"
      place=$(mktemp -d /tmp/kavrel-pg.XXXXXX)
      [ -n "$owner" ] && chown "$owner" "$place"
    fi
    data=$place/data
    sock=$place/socket
    echo "$place" >"$dir/place"
    echo "$sock" >"$dir/host"
    "${runas[@]}" mkdir -m 700 "$data" "$sock"
    "${runas[@]}" "$bindir/initdb" -D "$data" -U kavrel -A trust -E UTF8 --locale=C --no-sync >"$place/initdb.log" 2>&1 ||
      { cat "$place/initdb.log" >&2; exit 1; }
    cat >"$data/pg_hba.conf" <<'EOF'
# Only the local socket; the role that tests a password needs one.
local all kvl_pw scram-sha-256
local all all    trust
EOF
    # Every test program runs alone and keeps a few connections (one per
    # folder and thread), and ctest runs one per processor at once: the
    # server takes as many as the machine can run.
    connections=$(( $(nproc) * 16 ))
    [ "$connections" -lt 300 ] && connections=300
    cat >>"$data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$sock'
unix_socket_permissions = 0700
port = 5432
max_connections = $connections
fsync = off
full_page_writes = off
synchronous_commit = off
# No statement text in the log: a failing one could carry a value.
log_min_error_statement = panic
EOF
    "${runas[@]}" "$bindir/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 start >/dev/null ||
      { tail -n 20 "$data/server.log" >&2; exit 1; }
    ln -sf "$data/server.log" "$dir/server.log"
    "$bindir/createdb" -h "$sock" -p 5432 -U kavrel kavrel_test
    echo "Servidor de prueba en $sock (base kavrel_test)"
    ;;
  stop)
    dir=$(cd "$dir" 2>/dev/null && pwd) || exit 0
    stop_cluster
    ;;
  pause|resume)
    place=$(cat "$dir/place")
    if [ "$command" = pause ]; then
      "${runas[@]}" "$bindir/pg_ctl" -D "$place/data" -m fast -w -t 30 stop >/dev/null
    else
      "${runas[@]}" "$bindir/pg_ctl" -D "$place/data" -l "$place/data/server.log" -w -t 60 start >/dev/null ||
        { tail -n 20 "$place/data/server.log" >&2; exit 1; }
    fi
    ;;
  *)
    echo "uso: $0 start|stop|pause|resume DIR" >&2
    exit 2
    ;;
esac
