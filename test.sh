#!/usr/bin/env bash
# Installs what is missing, builds Rekenregen and runs the whole test suite: the unit and
# window tests, then every further check in scripts/check-*.sh (each installs what it needs).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
echo "== the suites took ${SECONDS} s from the start"
for check in scripts/check-*.sh; do
  [ -e "$check" ] || continue
  echo "== $check"
  started=$SECONDS
  bash "$check"
  echo "== $check took $((SECONDS - started)) s"
done
echo "All tests passed in ${SECONDS} s."
