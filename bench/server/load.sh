#!/usr/bin/env bash
# Load benchmark of tellimoor-server over loopback with wrk: level pushes and profile requests of
# 1000 players at saturation on SQLite, on PostgreSQL, and on two servers sharing one PostgreSQL; then
# kill -9 of the server during pushes. Prints requests/s, p50/p99, errors and lost writes (rows
# counted after the run against the pushes the server acknowledged). Stops by itself.
#   bench/server/load.sh            # 60 s a run
#   DURATION=10 bench/server/load.sh
#   SERVER=/path/to/other/tellimoor-server bench/server/load.sh   # another build, e.g. to compare
#   SQLITE_ONLY=1 bench/server/load.sh                            # the SQLite runs alone
set -euo pipefail
cd "$(dirname "$0")/../.."
DURATION=${DURATION:-60}
CONNECTIONS=${CONNECTIONS:-64}
WRK_THREADS=${WRK_THREADS:-4}
SERVER_THREADS=${SERVER_THREADS:-8}
HERE=bench/server

command -v wrk >/dev/null || { echo "wrk is missing: apt-get install wrk"; exit 1; }
if [ -n "${SERVER:-}" ]; then
  BIN=$(realpath "$SERVER")
else
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target tellimoor-server >/dev/null
  BIN=$PWD/build/bench/server/tellimoor-server
fi
WORK=$(mktemp -d)
PIDS=()
PG_BIN=""
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "$PG_BIN" ] && as_pg "$PG_BIN/pg_ctl" -D "$WORK/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

KEY=$(printf '%s' 'com.tellimoor.gametellimoor-online-2020' | base64 -w0 | tr -d '=' | sed 's/+/%2B/g; s#/#%2F#g')

as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

start_server() {  # port, then server options
  local port=$1; shift
  "$BIN" --listen "127.0.0.1:$port" --rate-limit 0 --request-log off --threads "$SERVER_THREADS" "$@" \
    2>>"$WORK/server.log" &
  PIDS+=($!)
  SERVER_PID=$!
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$port/health" >/dev/null && return; sleep 0.1; done
  echo "the server did not start"; cat "$WORK/server.log"; exit 1
}

create_players() {  # port
  python3 - "$1" "$KEY" <<'PY'
import http.client, sys
c = http.client.HTTPConnection("127.0.0.1", int(sys.argv[1]))
for i in range(1000):
    c.request("POST", "/Tellimoor2020/CreateUser.php", f"keycode={sys.argv[2]}&imei_id=bench-{i}",
              {"Content-Type": "application/x-www-form-urlencoded"})
    r = c.getresponse(); r.read()
    assert r.status == 200
PY
}

# Prints "requests/s, p50, p99, errors, acknowledged" for one wrk run.
run_wrk() {  # url, script, duration, then script arguments
  local url=$1 script=$2 duration=$3; shift 3
  wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"$duration" --timeout 5s -s "$HERE/$script" "$url" -- "$KEY" "${@:-0}" \
    >"$WORK/wrk.out" 2>&1 || true
  local rps errors
  rps=$(awk '/Requests\/sec/ {print $2}' "$WORK/wrk.out")
  errors=$(awk '/Socket errors|Non-2xx/ {print}' "$WORK/wrk.out" | tr '\n' ' ')
  echo "  requests/s $rps $(grep -E '^(acknowledged|bad)' "$WORK/wrk.out") ${errors:+errors: $errors}"
}

# The distinct (player, level) pairs acknowledged: what the rows must at least hold (push.lua).
acked() { grep -oE 'distinct [0-9]+' "$1" | awk '{s += $2} END {print s + 0}'; }

rows_sqlite() { sqlite3 "$1/tellimoor.sqlite" "SELECT COUNT(*) FROM level_results"; }
rows_pg() { as_pg "$PG_BIN/psql" -qtA -h "$WORK/pg" -U tellimoor -d "$1" -c "SELECT COUNT(*) FROM level_results"; }

# Keeps the largest size of a SQLite WAL in $WORK/walmax while the server runs (the WAL file keeps the
# longest the WAL has been: a restarted WAL is written again from its start).
watch_wal() {  # data dir, server pid
  ( m=0; while kill -0 "$2" 2>/dev/null; do
      s=$(stat -c %s "$1/tellimoor.sqlite-wal" 2>/dev/null || echo 0)
      [ "$s" -gt "$m" ] && m=$s && echo "$m" >"$WORK/walmax"
      sleep 0.5
    done ) &
}

check_rows() {  # rows, distinct pairs acknowledged
  if [ "$1" -ge "$2" ]; then echo "  rows $1 >= distinct pairs acknowledged $2: no write lost"
  else echo "  rows $1 < distinct pairs acknowledged $2: $(($2 - $1)) WRITES LOST"; fi
}

# A server gone during a run: says so with its last words, rather than leaving the figures to explain it.
check_alive() {  # pid
  kill -0 "$1" 2>/dev/null && return
  echo "  THE SERVER DIED during the run; its log ends:"; tail -20 "$WORK/server.log" | sed 's/^/    /'
  exit 1
}

bench_pair() {  # label, port, then server options
  local label=$1 port=$2; shift 2
  echo "== $label: /PushLevelComplete.php, ${DURATION}s"
  run_wrk "http://127.0.0.1:$port" push.lua "${DURATION}s" 0 "$WRK_THREADS"
  cp "$WORK/wrk.out" "$WORK/push-$label.out"
  check_alive "$SERVER_PID"
  echo "== $label: /GetUserInforFromServer.php, ${DURATION}s"
  run_wrk "http://127.0.0.1:$port" profile.lua "${DURATION}s"
  check_alive "$SERVER_PID"
}

echo "machine: $(nproc) cores; wrk $WRK_THREADS threads, $CONNECTIONS connections; server $SERVER_THREADS threads"

# SQLite.
mkdir -p "$WORK/sqlite"
start_server 18081 --data-dir "$WORK/sqlite"
create_players 18081
watch_wal "$WORK/sqlite" "$SERVER_PID"
bench_pair sqlite 18081
kill "$SERVER_PID"; wait "$SERVER_PID" || true
echo "  WAL at most $(( $(cat "$WORK/walmax" 2>/dev/null || echo 0) / 1048576 )) MB"
check_rows "$(rows_sqlite "$WORK/sqlite")" "$(acked "$WORK/push-sqlite.out")"

# kill -9 during pushes on SQLite.
echo "== sqlite: kill -9 during pushes"
mkdir -p "$WORK/kill"
start_server 18082 --data-dir "$WORK/kill"
create_players 18082
(sleep 4; kill -9 "$SERVER_PID") &
run_wrk http://127.0.0.1:18082 push.lua 8s 0 "$WRK_THREADS"
start_server 18082 --data-dir "$WORK/kill"  # reopens the file after the crash
check_rows "$(rows_sqlite "$WORK/kill")" "$(acked "$WORK/wrk.out")"
kill "$SERVER_PID"; wait "$SERVER_PID" || true

# SQLITE_ONLY=1: the SQLite runs alone (a quick comparison of two builds).
if [ -n "${SQLITE_ONLY:-}" ]; then exit 0; fi

# PostgreSQL in a temporary folder.
PG_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$PG_BIN" ]; then echo "PostgreSQL is not installed: skipping its runs"; exit 0; fi
mkdir -p "$WORK/pg"; [ "$(id -u)" -eq 0 ] && chown postgres "$WORK" "$WORK/pg"
as_pg "$PG_BIN/initdb" -D "$WORK/pg/data" -A trust -U tellimoor -E UTF8 >/dev/null
as_pg "$PG_BIN/pg_ctl" -D "$WORK/pg/data" -l "$WORK/pg/log" -w \
  -o "-k $WORK/pg -p 5432 -c listen_addresses='' -c max_connections=200" start >/dev/null
for db in one two kill; do as_pg "$PG_BIN/psql" -q -h "$WORK/pg" -U tellimoor -d postgres -c "CREATE DATABASE $db"; done
url() { echo "postgresql://tellimoor@/$1?host=$WORK/pg&port=5432"; }

start_server 18083 --database "$(url one)"
create_players 18083
bench_pair postgres 18083
kill "$SERVER_PID"; wait "$SERVER_PID" || true
check_rows "$(rows_pg one)" "$(acked "$WORK/push-postgres.out")"

echo "== postgres, two servers sharing one database: pushes, ${DURATION}s"
start_server 18084 --database "$(url two)"; first=$SERVER_PID
start_server 18085 --database "$(url two)"; second=$SERVER_PID
create_players 18084
wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --timeout 5s -s "$HERE/push.lua" http://127.0.0.1:18084 \
  -- "$KEY" 0 8 >"$WORK/a.out" 2>&1 &
a=$!
wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"${DURATION}s" --timeout 5s -s "$HERE/push.lua" http://127.0.0.1:18085 \
  -- "$KEY" 4 8 >"$WORK/b.out" 2>&1
wait $a
for f in a b; do echo "  server $f: requests/s $(awk '/Requests\/sec/ {print $2}' "$WORK/$f.out") $(grep ^acknowledged "$WORK/$f.out")"; done
kill "$first" "$second"; wait "$first" "$second" || true
check_rows "$(rows_pg two)" "$(($(acked "$WORK/a.out") + $(acked "$WORK/b.out")))"

echo "== postgres: kill -9 during pushes"
start_server 18086 --database "$(url kill)"
create_players 18086
(sleep 4; kill -9 "$SERVER_PID") &
run_wrk http://127.0.0.1:18086 push.lua 8s 0 "$WRK_THREADS"
check_rows "$(rows_pg kill)" "$(acked "$WORK/wrk.out")"
