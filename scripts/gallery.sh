#!/usr/bin/env bash
# Renders every window in its main states to PNG files under gallery/, at 100 % and 150 %
# screen scale, on a virtual X display.
#
#   scripts/gallery.sh [--frozen] [DIR]
#
# --frozen stops the wall clock at one moment (the monotonic clock runs on) and each window's
# timers before it is pictured, so the clock texts and the drawn problems come out the same
# every time and two galleries can be compared pixel by pixel. DIR defaults to gallery.
set -euo pipefail
cd "$(dirname "$0")/.."
frozen=0
out=gallery
for arg in "$@"; do
  case "$arg" in
    --frozen) frozen=1 ;;
    *) out="$arg" ;;
  esac
done
wrap=""
if [ "$frozen" = 1 ]; then
  bash scripts/deps.sh x11-xserver-utils faketime
  wrap="REKENREGEN_GALLERY_STILL=1 FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '2026-03-02 10:15:30'"
else
  bash scripts/deps.sh x11-xserver-utils
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target rekenregen_gallery
for scale in 100 150; do
  dpi=$((96 * scale / 100))
  xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" bash -c \
    "echo 'Xft.dpi: $dpi' | xrdb -nocpp -merge && QT_QPA_PLATFORM=xcb $wrap ./build/rekenregen_gallery '$out/$scale'"
done
echo "Pictures written to $out/100 and $out/150"
