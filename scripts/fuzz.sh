#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds: scripts/fuzz.sh level|profile|settings|actions SECONDS
# The seed corpus is made from the shipped files; findings are kept in build/fuzz/findings-TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh level|profile|settings|actions SECONDS}
seconds=${2:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$target"
corpus=build/fuzz/corpus-$target
findings=build/fuzz/findings-$target
mkdir -p "$corpus" "$findings"
case $target in
  level) cp resources/Levels/*.json tests/board/fixtures/*.json "$corpus"/ ;;
  profile)
    for f in resources/Xmls/Data_xml/*.xml; do
      { printf '\0'; cat "$f"; } >"$corpus/plain-$(basename "$f")"
    done
    for f in tests/data/fixtures/*; do [ -f "$f" ] && { printf '\1'; cat "$f"; } >"$corpus/enc-$(basename "$f")"; done
    ;;
  settings) cp resources/Scenes/*.json "$corpus"/ ;;
  actions)
    printf '[{"swap": [2, 3, "LEFT"]}, {"tap": [0, 0]}, {"wait": 0.5}]' >"$corpus/play.json"
    printf '[{"booster": "ROW_BREAKER"}, {"hint": true}, {"skip": true}]' >"$corpus/boosters.json"
    ;;
  *) echo "fuzz.sh: unknown target $target" >&2; exit 2 ;;
esac
export ASAN_OPTIONS=detect_leaks=0
exec "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=1048576 \
  -artifact_prefix="$findings/" "$corpus"
