#!/usr/bin/env bash
# Builds the request-parser fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs it.
#   server/fuzz/run.sh [seconds]     # default 600
set -euo pipefail
cd "$(dirname "$0")/../.."
SECONDS_TO_RUN=${1:-600}
command -v clang++ >/dev/null || { echo "clang is missing: apt-get install clang"; exit 1; }
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTELLIMOOR_SANITIZE=ON -DTELLIMOOR_BUILD_TESTS=OFF -DTELLIMOOR_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz --target server_form_fuzz
mkdir -p build/fuzz/corpus
printf 'keycode=abc&index_id=12&name=A%%20b&booster_value=1v2v3v4v5v6v7v8&json_levels=%%5B%%20%%7B%%22Level%%22%%3A%%220%%22%%2C%%20%%22Score%%22%%3A%%22120%%22%%7D%%20%%5D' \
  >build/fuzz/corpus/seed-form
printf '[ {"Level":"0", "Score":"1200"}, {"Level":4, "Score":800} ]' >build/fuzz/corpus/seed-levels
build/fuzz/server/server_form_fuzz -max_total_time="$SECONDS_TO_RUN" -max_len=65536 build/fuzz/corpus
