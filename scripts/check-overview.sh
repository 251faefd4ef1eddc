#!/usr/bin/env bash
# The teacher's overview in a real browser. A class of 24 children over a school year, made
# by its own generator with five children a teacher must find first, is rendered to a page
# and a CSV file. The page must put those five first, each with the reason in words (a child
# who never practised and one who practised only before the period among them), and name the
# months on the charts; axe-core (from npm, versions pinned in tests/overview/package.json)
# must find no violation of the WCAG 2.1 A and AA rules in Debian's Chromium. Headless Chromium
# lays out a copy with a measuring script appended (the page itself has none) and the check
# fails when the page is wider than A4, a chart is missing or any element or text overflows
# its box; then Chromium renders it to PNG and to PDF, whose pages must be A4.
# With --docs the PNG replaces docs/screenshots/overview.png.
set -euo pipefail
source "$(dirname "$0")/sealed.sh"
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --build build -j"$(nproc)" --target rekenregen >/dev/null
fail() { echo "FAIL: $*" >&2; exit 1; }

out=build/overview-check
rm -rf "$out"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 tests/overview/make-class24.py "$tmp/klas" 2025 >"$tmp/helpees"
# The folder's name stands on the page: a short, fixed one keeps the screenshot the same.
(cd "$tmp" && LC_ALL=C.UTF-8 "$OLDPWD/build/rekenregen" --overzicht klas --van 1/9/2025 --tot 31/8/2026 \
   --html "$OLDPWD/$out/overzicht.html" --csv "$OLDPWD/$out/overzicht.csv" 2>"$OLDPWD/$out/warning.txt" >/dev/null)
page=$out/overzicht.html

echo "-- who needs help, first and in words"
python3 - "$page" "$tmp/helpees" "$out/overzicht.csv" <<'PY' || fail "the page does not put who needs help first"
import csv, sys
import xml.etree.ElementTree as ET
page, helpees_file, csv_file = sys.argv[1:]
ns = {"h": "http://www.w3.org/1999/xhtml", "s": "http://www.w3.org/2000/svg"}
root = ET.parse(page).getroot()
expected = [l.split(" ", 1) for l in open(helpees_file, encoding="utf-8").read().splitlines()]
items = ["".join(li.itertext()) for li in root.iterfind(".//h:ol[@class='hulp']/h:li", ns)]
problems = []
if len(items) != len(expected):
    problems.append(f"{len(items)} children to help first, not {len(expected)}: {items}")
for (login, reason), item in zip(expected, items):
    if not item.startswith(login + ": ") or reason not in item:
        problems.append(f"expected {login} with '{reason}', found '{item}'")
rows = [tr.find("h:th", ns).text for tr in root.iterfind(".//h:table[@class='klas']/h:tbody/h:tr", ns)]
if len(rows) != 24 or [r for r in rows[:len(expected)]] != [login for login, _ in expected]:
    problems.append(f"the class table does not start with them: {rows[:8]}")
last = {tr.find("h:th", ns).text: "".join(tr.findall("h:td", ns)[-1].itertext())
        for tr in root.iterfind(".//h:table[@class='klas']/h:tbody/h:tr", ns)}
if last.get("lotte") != "nooit" or last.get("ugo") != "niet in deze periode":
    problems.append(f"lotte reads {last.get('lotte')!r}, ugo {last.get('ugo')!r}")
months = {t.text for t in root.iterfind(".//s:svg//s:text", ns)}
missing = {"sep", "okt", "jan", "jun"} - months
if missing:
    problems.append(f"month labels missing: {sorted(missing)}")
with open(csv_file, encoding="utf-8", newline="") as f:
    table = list(csv.reader(f, delimiter=";"))
if table[0][:3] != ["kind", "login", "oefening"] or len({r[1] for r in table[1:]}) != 24:
    problems.append(f"the CSV does not hold the class: {table[:2]}")
for p in problems:
    print("  " + p, file=sys.stderr)
print(f"{len(items)} children first, each with a reason; {len(rows)} rows; months {sorted(months & {'sep', 'jan', 'jun'})}")
sys.exit(1 if problems else 0)
PY
# Only a link inside the page itself (the charts' shared raster, "#raster") is allowed.
! grep -qiE '<script|<link|<iframe|<object|<img|src *=|href *= *"[^#]|@import|@font-face|url\(' "$page" || fail "the page holds a script or an outside link"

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
if r["charts"] < 40:
    print(f"only {r['charts']} charts", file=sys.stderr)
sys.exit(1 if r["problems"] or r["charts"] < 40 else 0)
PY

echo "-- axe-core, WCAG 2.1 A and AA"
# The npm packages go to the build folder, never into the sources.
command -v npm >/dev/null || bash scripts/deps.sh npm
npmdir=build/overview-npm
mkdir -p "$npmdir"
if ! cmp -s tests/overview/package-lock.json "$npmdir/package-lock.json" || [ ! -d "$npmdir/node_modules/axe-core" ]; then
  cp tests/overview/package.json tests/overview/package-lock.json "$npmdir/"
  (cd "$npmdir" && npm ci --no-audit --no-fund --ignore-scripts >/dev/null) || fail "npm could not install axe-core and puppeteer-core"
fi
rm -rf "$tmp/axe-profile"
NODE_PATH=$PWD/$npmdir/node_modules timeout 180 node tests/overview/axe.js "$page" "$tmp/axe-profile" \
  || fail "axe-core found violations (above)"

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
[ "$pages" -ge 6 ] || fail "a class of 24 children on only $pages pages"
# Every child's name is in the PDF's text.
pdftotext -layout "$out/overzicht.pdf" "$tmp/pdf.txt"
for child in an bert kobe lotte ugo zoe; do
  grep -qw "$child" "$tmp/pdf.txt" || fail "$child is not in the PDF"
done

if [ "${1:-}" = --docs ]; then
  cp "$out/overzicht.png" docs/screenshots/overview.png
  optipng -quiet -o2 docs/screenshots/overview.png
  echo "docs/screenshots/overview.png updated"
fi
echo "Overview checks passed."
