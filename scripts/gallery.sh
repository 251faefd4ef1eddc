#!/usr/bin/env bash
# Renders every window in its main states to PNG files under DIR/WIDTHxHEIGHT/, on a virtual
# X display with openbox, at 1024x768 (the design's size), 1920x1080 (the program scales by
# 1.5), 3840x2160 (2.75), 800x600 (0.75) and 640x480 (0.5).
#
#   scripts/gallery.sh [--frozen] [--docs] [DIR]
#
# --frozen stops the wall clock at one moment (the monotonic clock runs on) and each window's
# timers before it is pictured, so the clock texts and the drawn problems come out the same
# every time and two galleries can be compared pixel by pixel. --docs also copies a handful
# of them, compressed, to docs/screenshots/ for the README. DIR defaults to gallery.
set -euo pipefail
cd "$(dirname "$0")/.."
frozen=0
docs=0
out=gallery
for arg in "$@"; do
  case "$arg" in
    --frozen) frozen=1 ;;
    --docs) docs=1 ;;
    *) out="$arg" ;;
  esac
done
bash scripts/deps.sh
wrap=""
if [ "$frozen" = 1 ]; then
  wrap="REKENREGEN_GALLERY_STILL=1 FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '2026-03-02 10:15:30'"
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target rekenregen_gallery
# The pictures the README shows: the screen at start, and every other window once.
shown=(main-welcome choice frmbasis frmbasis2 exercise-running farewell)
screens=(1024x768 1920x1080 3840x2160 800x600 640x480)
for screen in "${screens[@]}"; do
  rm -rf "${out:?}/$screen"
  xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" bash -c "
    openbox --sm-disable >/dev/null 2>&1 &
    for _ in \$(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
    QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 $wrap ./build/rekenregen_gallery '$out/$screen'"
  if [ "$docs" = 1 ] && { [ "$screen" = 1920x1080 ] || [ "$screen" = 3840x2160 ]; }; then
    mkdir -p "docs/screenshots/$screen"
    for name in "${shown[@]}"; do
      optipng -quiet -o2 -strip all -out "docs/screenshots/$screen/$name.png" -clobber "$out/$screen/$name.png"
    done
  fi
done
echo "Pictures written to $out/{$(IFS=,; echo "${screens[*]}")}"
