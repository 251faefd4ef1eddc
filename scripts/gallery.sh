#!/usr/bin/env bash
# Renders every window in its main states to PNG files under gallery/WIDTHxHEIGHT/, on a
# virtual X display with openbox, at 1920x1080 (the program scales by 1.5) and 3840x2160
# (2.75). With --docs it also copies a handful of them, compressed, to docs/screenshots/
# for the README.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target rekenregen_gallery
# The pictures the README shows: the screen at start, and every other window once.
docs=(main-welcome choice frmbasis frmbasis2 exercise-running farewell)
for screen in 1920x1080 3840x2160; do
  rm -rf "gallery/$screen"
  xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" bash -c "
    openbox --sm-disable >/dev/null 2>&1 &
    sleep 1
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 ./build/rekenregen_gallery gallery/$screen"
  if [ "${1:-}" = --docs ]; then
    mkdir -p "docs/screenshots/$screen"
    for name in "${docs[@]}"; do
      optipng -quiet -o2 -strip all -out "docs/screenshots/$screen/$name.png" -clobber "gallery/$screen/$name.png"
    done
  fi
done
echo "Pictures written to gallery/1920x1080 and gallery/3840x2160"
