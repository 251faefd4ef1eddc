#!/usr/bin/env bash
# Builds the answer check's fuzz target with clang, replays the seed corpus, then fuzzes for
# a bounded time (FUZZ_SECONDS, default 60). A crash or a wrong verdict fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"
export LC_ALL=C.UTF-8
./build-fuzz/fuzz_answercheck -runs=0 tests/fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/fuzz/corpus/* "$work"/
status=0
./build-fuzz/fuzz_answercheck -max_total_time="${FUZZ_SECONDS:-60}" -max_len=256 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work" >"$work/log" 2>&1 || status=$?
grep -E "^Done|ERROR|SUMMARY|stat::number_of_executed_units" "$work/log" || true
if [ "$status" -ne 0 ]; then
  tail -40 "$work/log"
  exit "$status"
fi
