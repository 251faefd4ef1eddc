#!/usr/bin/env bash
# Installs what the benchmarks need, builds them, and prints one table of figures: start-up
# against a bare Qt program (wall clock and callgrind instructions), memory of one and of ten
# instances, CPU and wake-ups during a drill and at rest, timer accuracy and the cost of the
# drill's handlers, with the machine and its load. It reports; it never fails because a
# machine is slow.
#
#   ./bench/run.sh [--quick] [--callgrind] [--runs N] [--no-wm]
#
# --quick makes fewer start-ups, skips the 61-second countdown and callgrind (unless
# --callgrind) and shortens the handler benchmarks; --no-wm runs the windows on the virtual
# display without a window manager.
set -euo pipefail
cd "$(dirname "$0")/.."

wm=1
args=()
for arg in "$@"; do
  case "$arg" in
    --no-wm) wm=0 ;;
    *) args+=("$arg") ;;
  esac
done

bash scripts/deps.sh xvfb xauth openbox libbenchmark-dev valgrind
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target benchmarks

# A virtual display of our own, so the real X11 platform is measured; it picks a free display
# number and writes it to the file.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -f "$display_file"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
display=$(head -n 1 "$display_file")
export DISPLAY=":${display}"
export QT_QPA_PLATFORM=xcb
export REKENREGEN_BENCH_XSERVER_PID="$xvfb_pid"
if [ "$wm" = 1 ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
fi

./build/bench/rekenregen_bench_report "${args[@]+"${args[@]}"}"
