#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/app/tellimoor "$@"
