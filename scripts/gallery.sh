#!/usr/bin/env bash
# Renders every window in its main states to PNG files under gallery/, at 100 % and 150 %
# screen scale, on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target rekenregen_gallery
for scale in 100 150; do
  dpi=$((96 * scale / 100))
  xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash -c \
    "echo 'Xft.dpi: $dpi' | xrdb -nocpp -merge && QT_QPA_PLATFORM=xcb ./build/rekenregen_gallery gallery/$scale"
done
echo "Pictures written to gallery/100 and gallery/150"
