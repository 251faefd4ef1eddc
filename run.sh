#!/usr/bin/env bash
# Installs what is missing, builds Rekenregen and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "rekenregen: no display to show the program on (DISPLAY is not set); try: xvfb-run -a ./run.sh" >&2
  exit 1
fi
exec ./build/rekenregen "$@"
