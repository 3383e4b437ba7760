#!/usr/bin/env bash
# The scaled score server beside the single one, in one run on this machine
# (loopback only; everything started here is stopped at the end):
#   1. the world page and submissions at 8 and 64 clients (server_load):
#      a. one qorvane-server with its SQLite file (server_load starts it);
#      b. nginx (the shipped site file, its per-address limits lifted so the
#         clients measure the servers, not the limiter) in front of two web
#         instances on a private PostgreSQL;
#   2. checks per minute with one and with two checker processes
#      (check_rate), on an SQLite file and on the PostgreSQL database.
#
#   bench/scaled_load.sh [BUILD_DIR] [SECONDS_PER_RUN] [GAMES_TO_CHECK]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-5}"
games="${3:-20}"
bin="$build/bin"
work="$(mktemp -d /tmp/qv-scaled-XXXXXX)"
pids=()

stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -f "$work/pg.folder" ] && "$build/tests/qv_pg_cluster" stop "$work/pg.folder" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop_all EXIT

# A qorvane-server in the background (in this shell, so it is stopped at the
# end); its port goes into $work/NAME.port once it says it listens.
start_server() {
  local name="$1"
  shift
  "$bin/qorvane-server" "$@" >"$work/$name.out" 2>"$work/$name.log" &
  pids+=($!)
  for _ in $(seq 200); do
    if grep -q "listening on" "$work/$name.out" 2>/dev/null; then
      sed -n 's|.*http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/$name.out" >"$work/$name.port"
      return
    fi
    sleep 0.05
  done
  echo "$name did not start: $(cat "$work/$name.log")" >&2
  exit 1
}

echo "== 1a. one process, SQLite"
"$build/bench/server_load" --clients 8,64 --seconds "$seconds"

echo
echo "== 1b. nginx, two web instances, PostgreSQL"
# Commits are written ahead and flushed in the background, as SQLite's WAL
# with synchronous=NORMAL does: a crash of the process loses nothing.
conninfo="$("$build/tests/qv_pg_cluster" start "$work/pg.folder" synchronous_commit=off shared_buffers=256MB)"
psql "$conninfo" -qc "CREATE DATABASE qorvane" >/dev/null
db="${conninfo/dbname=postgres/dbname=qorvane}"
ports=()
for i in 1 2; do
  start_server "web-$i" --role web --address 127.0.0.1 --port 0 --db "$db" --trusted-proxy 127.0.0.1
  ports+=("$(cat "$work/web-$i.port")")
done
# The world run reads a board of 1,000 scores, as server_load's SQLite run does.
psql "$db" -qc "INSERT INTO scores (name, score, extra, address, submitted_at)
  SELECT 'captain ' || i, (i * 7919) % 100000, '', '10.9.' || (i / 250) || '.' || (i % 250), 1800000000
  FROM generate_series(1, 1000) AS i" >/dev/null
nport="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
mkdir -p "$work/nginx"
sed -e "s|listen 80;|listen 127.0.0.1:$nport;|" \
    -e "s|/var/log/nginx/|$work/nginx/|" \
    -e "s|server 127.0.0.1:8081 |server 127.0.0.1:${ports[0]} |" \
    -e "s|server 127.0.0.1:8082 |server 127.0.0.1:${ports[1]} |" \
    -e "s|rate=10r/s|rate=100000r/s|; s|rate=1r/s|rate=100000r/s|" \
    -e "s|limit_conn qorvane_connections 16;|limit_conn qorvane_connections 1024;|" \
    "$root/deploy/nginx/qorvane.conf" >"$work/nginx/site.conf"
cat >"$work/nginx/nginx.conf" <<EOF
daemon off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
$( [ "$(id -u)" = 0 ] && echo "user root;" )
events { worker_connections 4096; }
http {
  client_body_temp_path $work/nginx/body; proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi; uwsgi_temp_path $work/nginx/uwsgi; scgi_temp_path $work/nginx/scgi;
  include $work/nginx/site.conf;
}
EOF
nginx -p "$work/nginx" -e "$work/nginx/error.log" -c "$work/nginx/nginx.conf" &
pids+=($!)
for _ in $(seq 100); do
  (echo >"/dev/tcp/127.0.0.1/$nport") 2>/dev/null && break
  sleep 0.05
done
"$build/bench/server_load" --url "http://127.0.0.1:$nport" --clients 8,64 --seconds "$seconds"
# Where the CPU went during these runs: the database, the instances, nginx.
ticks() { awk '{ s += $14 + $15 } END { print s + 0 }' "$@" 2>/dev/null || echo 0; }
hz="$(getconf CLK_TCK)"
pg_master="$(head -1 "$(cat "$work/pg.folder")/data/postmaster.pid")"
pg_pids="$pg_master $(pgrep -P "$pg_master" | tr '\n' ' ')"
nginx_pids="$(cat "$work/nginx/nginx.pid") $(pgrep -P "$(cat "$work/nginx/nginx.pid")" | tr '\n' ' ')"
web_pids="$(for p in "${pids[@]:0:2}"; do echo -n "$p "; done)"
stat_files() { for p in $1; do echo "/proc/$p/stat"; done; }
seconds_of() { awk -v t="$(ticks $(stat_files "$1"))" -v hz="$hz" 'BEGIN { printf "%.1f", t / hz }'; }
echo "CPU seconds: postgres $(seconds_of "$pg_pids"), instances $(seconds_of "$web_pids"), nginx $(seconds_of "$nginx_pids")"

echo
echo "== 2. checks per minute ($games games each)"
echo "-- SQLite file"
"$build/bench/check_rate" --db "$work/checks.db" --data "$bin" --games "$games" --checkers 1,2
echo "-- PostgreSQL"
"$build/bench/check_rate" --db "$db" --data "$bin" --games "$games" --checkers 1,2
