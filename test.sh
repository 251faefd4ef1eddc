#!/usr/bin/env bash
# Installs what is missing, builds Rekenregen and runs the whole test suite: the unit and
# window tests, then every further check in scripts/check-*.sh (each installs what it needs).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
for check in scripts/check-*.sh; do
  [ -e "$check" ] || continue
  echo "== $check"
  bash "$check"
done
echo "All tests passed."
