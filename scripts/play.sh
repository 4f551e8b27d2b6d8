#!/usr/bin/env bash
# Installs what is missing, builds the release game and its server, starts the server on loopback
# beside the game and stops it with the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
log_dir="${XDG_DATA_HOME:-$HOME/.local/share}/tellimoor-server"
mkdir -p "$log_dir"
# The score server's secret is shared with the game through the environment, never a file in the repo.
export TELLIMOOR_SERVER_SCORE_SECRET="${TELLIMOOR_SERVER_SCORE_SECRET:-$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')}"
export TELLIMOOR_SCORE_SECRET="$TELLIMOOR_SERVER_SCORE_SECRET"
build/release/server/tellimoor-server --listen "127.0.0.1:${TELLIMOOR_SERVER_PORT:-8080}" \
  --request-log "$log_dir/requests.jsonl" 2>>"$log_dir/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
build/release/app/tellimoor --server "http://127.0.0.1:${TELLIMOOR_SERVER_PORT:-8080}/" "$@"
