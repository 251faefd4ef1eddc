#!/usr/bin/env bash
# The program's command line, from outside: --help and --version answer in Dutch and exit 0
# without a display; an unknown option or a wrong value gives one line on standard error and
# exit 2; without a display the program itself says so in one Dutch line and exits 1; under
# xvfb-run it starts.
set -euo pipefail
source "$(dirname "$0")/sealed.sh"
cd "$(dirname "$0")/.."
bash scripts/deps.sh xvfb xauth xdotool
cmake --build build -j"$(nproc)" --target rekenregen >/dev/null
program=./build/rekenregen
version=$(sed -n 's/^project(Rekenregen VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The program's one-per-display lock and socket go to a runtime folder of the check's own.
mkdir -m 700 "$tmp/run"
export XDG_RUNTIME_DIR=$tmp/run
fail() { echo "FAIL: $*" >&2; exit 1; }

# run NAME STATUS ARGS...: runs the program without any display and expects the status.
run() {
  local name=$1 want=$2 status=0
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 \
    timeout 10 "$program" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  [ "$status" -eq "$want" ] || fail "$name: exit status $status, expected $want (stderr: $(cat "$tmp/err"))"
}
lines() { [ -s "$1" ] && wc -l <"$1" || echo 0; }

for option in --version -v; do
  run "$option" 0 "$option"
  [ "$(cat "$tmp/out")" = "Rekenregen $version" ] || fail "$option printed: $(cat "$tmp/out")"
  [ ! -s "$tmp/err" ] || fail "$option wrote to standard error: $(cat "$tmp/err")"
done
echo "ok  --version: $(cat "$tmp/out")"

for option in --help -h; do
  run "$option" 0 "$option"
  grep -q '^Gebruik: rekenregen' "$tmp/out" || fail "$option: no Dutch usage line"
  for text in --help --version '--schaal FACTOR' 'toon deze hulp'; do
    grep -qF -- "$text" "$tmp/out" || fail "$option does not mention '$text'"
  done
  ! grep -qE 'Usage|Options|Displays' "$tmp/out" || fail "$option has English text"
  [ ! -s "$tmp/err" ] || fail "$option wrote to standard error: $(cat "$tmp/err")"
done
echo "ok  --help: $(head -1 "$tmp/out") ($(lines "$tmp/out") lines)"

# Wrong use: one line on standard error, exit 2, before anything else.
while IFS='|' read -r name expected args; do
  read -r -a argv <<<"$args"
  run "$name" 2 "${argv[@]}"
  [ "$(lines "$tmp/err")" -eq 1 ] || fail "$name: expected one line on standard error, got: $(cat "$tmp/err")"
  grep -qF -- "$expected" "$tmp/err" || fail "$name: expected '$expected' in: $(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || fail "$name wrote to standard output"
  echo "ok  $name: $(cat "$tmp/err")"
done <<'EOF'
unknown option|onbekende optie '--kleur'|--kleur
unknown Qt option|onbekende optie '-platform'|-platform offscreen
missing value|de optie '--schaal' verwacht een waarde|--schaal
scale out of range|de schaal moet een getal van 0,5 tot 5 zijn|--schaal 9
scale not a number|niet 'groot'|--schaal groot
stray argument|onverwacht argument 'oefening'|oefening
html without an overview|de optie '--html' hoort bij '--overzicht MAP'|--html overzicht.html
record folder missing|de optie '--verslag' verwacht een waarde|--verslag
EOF

# The teacher's overview needs no display: the stored example folder, as a table and as a
# page, and a folder that is not there.
run "overview" 0 --overzicht tests/fixtures/record/map
sed 's|@MAP@|tests/fixtures/record/map|' tests/fixtures/record/overview.txt | diff -u - "$tmp/out" \
  || fail "overview: not the stored table"
run "overview as a page" 0 --overzicht tests/fixtures/record/map --html "$tmp/overzicht.html"
grep -q '<svg' "$tmp/overzicht.html" || fail "overview as a page: no chart in $tmp/overzicht.html"
run "overview of a missing folder" 1 --overzicht "$tmp/nergens"
[ "$(lines "$tmp/err")" -eq 1 ] || fail "overview of a missing folder: expected one line, got: $(cat "$tmp/err")"
echo "ok  --overzicht: the stored table, an HTML page, a missing folder"

# No display at all, and a display that is not there: one Dutch line, exit 1, no Qt abort.
run "no display" 1
[ "$(lines "$tmp/err")" -eq 1 ] || fail "no display: expected one line, got: $(cat "$tmp/err")"
grep -q '^rekenregen: geen scherm' "$tmp/err" || fail "no display: $(cat "$tmp/err")"
echo "ok  no display: $(cat "$tmp/err")"
run "unreachable display" 1 --schaal 1,5
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711 timeout 10 "$program" >"$tmp/out" 2>"$tmp/err" || status=$?
[ "$status" -eq 1 ] && [ "$(lines "$tmp/err")" -eq 1 ] && grep -q "^rekenregen: kan het scherm ':4711' niet openen" "$tmp/err" \
  || fail "unreachable display: status $status, $(cat "$tmp/err")"
echo "ok  unreachable display: $(cat "$tmp/err")"

# xvfb-run's X server resets when its last client leaves: the program's own look at the
# screen must not leave it resetting just when Qt connects. Started as the README says.
for attempt in 1 2 3; do
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    ./build/rekenregen 2>"$0/err" &
    app=$!
    timeout 20 xdotool search --sync --onlyvisible --name "^Welkom\$" >/dev/null
    status=$?
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    exit "$status"' "$tmp" || fail "under xvfb-run the program did not show its windows: $(cat "$tmp/err")"
done
echo "ok  xvfb-run -a rekenregen shows the windows (3 of 3)"

echo "Command-line checks passed."
