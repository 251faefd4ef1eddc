#!/usr/bin/env bash
# The program under a real X server (Xvfb) with a real window manager (openbox): the
# in-process walk through every window, driven through the X server with xdotool, then the
# real executable: its first click right after start, and its end through the farewell
# window and through Alt+F4 on the main window, each with exit status 0.
set -euo pipefail
source "$(dirname "$0")/sealed.sh"
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --build build -j"$(nproc)" --target e2e_program rekenregen

source scripts/xsession.sh
# A runtime folder of the check's own: the program's one-per-display socket lives there, never in
# the machine's.
runtime=$(mktemp -d /tmp/rekenregen-e2e.XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
trap 'xsession_stop; rm -rf "$runtime"' EXIT
# A school's screen: the program scales its windows by 1.5.
xsession_start 1920x1080
echo "Xvfb and openbox on $DISPLAY"

export QT_QPA_PLATFORM=xcb
# About three minutes on a quiet machine. REKENREGEN_E2E_RUNS=10 plays each of a child's habits
# (slow clicks, a second start, a smaller screen) ten times instead of twice.
timeout 1200 ./build/e2e_program

active_title() { xdotool getactivewindow getwindowname 2>/dev/null || true; } 2>/dev/null
# Waits (at most 20 s) until the active window has this title, or one of these titles.
wait_active() {
  local title
  for _ in $(seq 200); do
    for title in "$@"; do [ "$(active_title)" = "$title" ] && return 0; done
    sleep 0.1
  done
  echo "FAIL: the active window is \"$(active_title)\", not \"$*\"" >&2
  return 1
}
# Clicks a point of the visible window with this title (a regular expression). The point is
# given in the design's pixels and scaled by the window's width over its design width (0: as
# it is).
click() {
  local id design_width=$2
  id=$(find_window "^$1\$")
  eval "$(xdotool getwindowgeometry --shell "$id")"
  [ "$design_width" -gt 0 ] || design_width=$WIDTH
  xdotool mousemove "$((X + $3 * WIDTH / design_width))" "$((Y + $4 * WIDTH / design_width))" click 1
}
main_title=" Alle kinderen moeten alle kansen krijgen."
wait_ended() {  # the program ends by itself within 60 s with status 0
  local status=0
  timeout 60 tail --pid="$1" -f /dev/null || status=$?
  if [ "$status" -ne 0 ]; then echo "FAIL: the program did not end by itself" >&2; kill "$1"; return 1; fi
  wait "$1" || { echo "FAIL: the program ended with status $?" >&2; return 1; }
}

# The main window activated right after the choice window came, and Alt+F4 ends the program.
# Until the program has seen the choice window's own activation arrive, it takes another that
# no press brought for the window manager catching up and puts the choice window back, where
# Alt+F4 does nothing (on a busy machine that moment can outlast the window manager's). So, as
# a child would try again: the main window activated and Alt+F4 pressed until the program
# ends, ten times at most.
end_by_alt_f4() {
  local _ step
  for _ in $(seq 10); do
    xdotool search --onlyvisible --name "^${main_title//./\\.}\$" windowactivate --sync
    for step in $(seq 20); do
      [ "$(active_title)" = "$main_title" ] && break
      sleep 0.1
    done
    [ "$(active_title)" = "$main_title" ] && xdotool key alt+F4
    for step in $(seq 20); do
      kill -0 "$1" 2>/dev/null || break 2
      sleep 0.1
    done
  done
  wait_ended "$1"
}

runs=${E2E_RUNS:-10}
for run in $(seq "$runs"); do
  # The first click on the welcome button, at once after start: the choice window comes.
  # Then the main window is activated right after the choice window came, and Alt+F4 ends
  # the program.
  ./build/rekenregen &
  app=$!
  click "Welkom" 750 370 200
  wait_active "kies hier"
  end_by_alt_f4 "$app"
done
echo "First click after start and Alt+F4 on the main window: $runs of $runs"

# Without a mouse: Enter at the first window, while the main window holds the focus, opens
# the choice window.
for run in $(seq "$runs"); do
  ./build/rekenregen &
  app=$!
  find_window "^Welkom\$" >/dev/null
  # The design makes the main window active at start; a window manager that keeps the focus
  # on the welcome window (openbox may, on a busy machine) is just as good: Enter works on both.
  wait_active "$main_title" "Welkom"
  xdotool key Return
  wait_active "kies hier"
  end_by_alt_f4 "$app"
done
echo "Enter at the first window opens the choice window: $runs of $runs"

# The real program ends by itself through the farewell window: the welcome button, then
# the choice window's exit button (at 3600..4815 x 1680..2895 twips inside it).
# A click on the main window first: the window manager raises it, and the welcome window
# must come back in front of it. Welcome (750 pixels wide): "Klik hier en start !" lies at
# 3600..7455 x 1080..4575 twips inside the window.
./build/rekenregen &
app=$!
find_window "^Welkom\$" >/dev/null
click "${main_title//./\\.}" 0 20 240
click "Welkom" 750 370 200
wait_active "kies hier"
# At once: a click away from the previous one is a click of its own, however soon.
# Choice (545 pixels wide): the exit button lies at 3600..4815 x 1680..2895 twips.
click "kies hier" 545 280 160
wait_ended "$app"
echo "The program ended by itself with exit status 0"
