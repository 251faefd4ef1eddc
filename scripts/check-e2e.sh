#!/usr/bin/env bash
# The program under a real X server (Xvfb) with a real window manager (openbox): the
# in-process walk through every window, then the real executable ending by itself through
# the farewell window with exit status 0.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh xvfb xauth openbox xdotool
cmake --build build -j"$(nproc)" --target e2e_program rekenregen

display=":$((RANDOM % 400 + 100))"
Xvfb "$display" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
cleanup() { kill "$wm" "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

export QT_QPA_PLATFORM=xcb
timeout 180 ./build/e2e_program

# The real program: welcome button, the choice window's exit button, then it ends by itself.
./build/rekenregen &
app=$!
# On this 1280x1024 screen the program scales its windows by 1.25; the points to click are
# given in the design's pixels and scaled by the window's width over its design width.
# The main window covers the screen: its point is taken as it is.
click() {  # click a point of a window found by its title (a regular expression)
  local id design_width=$2
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$design_width" -gt 0 ] || design_width=$WIDTH  # 0: the point as it is
  sleep 1  # as long as a child takes to aim; the window manager has settled by then
  xdotool mousemove "$((X + $3 * WIDTH / design_width))" "$((Y + $4 * WIDTH / design_width))" click 1
}
# A click on the main window first: the window manager raises it, and the welcome window
# must come back in front of it. Welcome (750 pixels wide): "Klik hier en start !" lies at
# 3600..7455 x 1080..4575 twips inside the window; the point clicked also lies over the
# main window.
click " Alle kinderen moeten alle kansen krijgen\\." 0 20 240
click "Welkom" 750 370 200
# Choice (545 pixels wide): the exit button lies at 3600..4815 x 1680..2895 twips.
click "kies hier" 545 280 160
status=0
timeout 60 tail --pid="$app" -f /dev/null || status=$?
if [ "$status" -ne 0 ]; then echo "the program did not end by itself"; kill "$app"; exit 1; fi
wait "$app"
echo "The program ended by itself with exit status $?"
