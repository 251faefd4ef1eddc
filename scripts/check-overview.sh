#!/usr/bin/env bash
# The teacher's overview in a real browser. A class of 30 children over a school year, with
# damaged and forged lines, is rendered to a page; headless Chromium lays out a copy of it
# with a measuring script appended (the page itself has none) and the check fails when the
# page is wider than A4, a chart is missing or any element or text overflows its box; then
# Chromium renders it to PNG and to PDF, whose pages must be A4.
# With --docs the PNG replaces docs/screenshots/overview.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --build build -j"$(nproc)" --target rekenregen >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }

out=build/overview-check
rm -rf "$out"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 tests/fixtures/overview/make-class.py "$tmp/klas" 2025
# The folder's name stands on the page: a short, fixed one keeps the screenshot the same.
(cd "$tmp" && LC_ALL=C.UTF-8 "$OLDPWD/build/rekenregen" --overzicht klas --van 1/9/2025 --tot 31/8/2026 \
   --html "$OLDPWD/$out/overzicht.html" 2>"$OLDPWD/$out/warning.txt" >/dev/null)
grep -q 'overgeslagen' "$out/warning.txt" || fail "the damaged lines were not reported: $(cat "$out/warning.txt")"
page=$out/overzicht.html
! grep -qiE '<script|<link|<iframe|<object|<img|(src|href) *=|@import|@font-face|url\(' "$page" || fail "the page holds a script or an outside link"

chromium_run() {
  rm -rf "$tmp/profile"
  timeout 180 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$tmp/profile" --hide-scrollbars "$@" 2>>"$out/chromium.log"
}

echo "-- layout, measured in Chromium"
python3 - "$page" tests/overview/measure.js "$tmp/measured.html" <<'PY'
import sys
page, script, target = sys.argv[1:]
html = open(page, encoding="utf-8").read()
assert html.count("</body>") == 1
html = html.replace("</body>", "<script>\n" + open(script, encoding="utf-8").read() + "</script>\n</body>")
open(target, "w", encoding="utf-8").write(html)
PY
# 794 CSS pixels are 210 mm: the window is exactly as wide as an A4 sheet.
chromium_run --window-size=794,1123 --dump-dom "file://$tmp/measured.html" >"$tmp/dom.html" \
  || fail "Chromium could not lay out the page (see $out/chromium.log)"
result=$(grep -o '^UITSLAG {.*}' "$tmp/dom.html" | tail -n 1 || true)
[ -n "$result" ] || result=$(grep -o 'UITSLAG {[^<]*}' "$tmp/dom.html" | tail -n 1 || true)
[ -n "$result" ] || fail "the measuring script gave no result"
echo "$result"
python3 - "${result#UITSLAG }" <<'PY' || fail "the page does not fit its boxes"
import json, sys
r = json.loads(sys.argv[1])
for p in r["first"]:
    print("  " + p, file=sys.stderr)
if r["problems"]:
    print(f"{r['problems']} problems", file=sys.stderr)
if r["charts"] < 30:
    print(f"only {r['charts']} charts", file=sys.stderr)
sys.exit(1 if r["problems"] or r["charts"] < 30 else 0)
PY

echo "-- PNG and PDF"
chromium_run --window-size=794,1500 --screenshot="$PWD/$out/overzicht.png" "file://$PWD/$page" >/dev/null \
  || fail "no screenshot (see $out/chromium.log)"
file "$out/overzicht.png" | grep -q 'PNG image data, 794 x 1500' || fail "screenshot: $(file "$out/overzicht.png")"
chromium_run --no-pdf-header-footer --print-to-pdf="$PWD/$out/overzicht.pdf" "file://$PWD/$page" >/dev/null \
  || fail "no PDF (see $out/chromium.log)"
pdfinfo "$out/overzicht.pdf" >"$tmp/pdfinfo"
pages=$(sed -n 's/^Pages: *//p' "$tmp/pdfinfo")
size=$(sed -n 's/^Page size: *//p' "$tmp/pdfinfo")
echo "PDF: $pages pages of $size"
grep -q 'pts (A4)$' <<<"$size" || fail "the PDF's pages are not A4: $size"
# Every page A4, none wider (a page that does not fit would be printed wider or scaled).
pdfinfo -f 1 -l "$pages" "$out/overzicht.pdf" | grep '^Page.*size' | grep -v '(A4)' && fail "a page is not A4"
[ "$pages" -ge 10 ] || fail "a class of 30 children on only $pages pages"
# Every child's name is in the PDF's text.
pdftotext -layout "$out/overzicht.pdf" "$tmp/pdf.txt"
for child in an Bert cas dirk lieselotte zoe; do
  grep -qw "$child" "$tmp/pdf.txt" || fail "$child is not in the PDF"
done

if [ "${1:-}" = --docs ]; then
  cp "$out/overzicht.png" docs/screenshots/overview.png
  optipng -quiet -o2 docs/screenshots/overview.png
  echo "docs/screenshots/overview.png updated"
fi
echo "Overview checks passed."
