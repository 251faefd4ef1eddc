#!/usr/bin/env bash
# How smoothly the problem falls at 100 %, 150 % and 200 %: the program scales to virtual
# screens of 1024x768, 1920x1080 and 2560x1440 (Xvfb with openbox) and bench/fall.cpp
# follows the problem on the real fall timer. Prints figures; never fails on them.
#   bench/fall.sh [TICKS]   (default 100 ticks, 10 s per screen)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh xvfb xauth openbox
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target rekenregen_fall >/dev/null
for screen in 1024x768 1920x1080 2560x1440; do
  echo "== $screen"
  xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" bash -c "
    openbox --sm-disable >/dev/null 2>&1 &
    sleep 1
    env -u QT_SCALE_FACTOR QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 ./build/rekenregen_fall ${1:-100}" 2>/dev/null
done
