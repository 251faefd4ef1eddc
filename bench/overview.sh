#!/usr/bin/env bash
# Builds and runs the overview benchmark: a sparse 10 GiB file, 100 000 files of one pupil,
# 500 and 30 children x 200 drills, read and shown as the table of --overzicht and the page
# of --html, with the time and peak memory each took.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target rekenregen_bench_overview >/dev/null
./build/bench/rekenregen_bench_overview
