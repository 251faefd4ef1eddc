#!/usr/bin/env bash
# The teacher's overview in a real browser. A class of 26 children over a school year up to
# 20 June, made by its own generator with six children a teacher must find first and one who
# plays every kind with extra time, is rendered to a page and a CSV file. The page must put
# those six first and nobody else, each with the reason in words, keep the class table at one
# column per kind (24) and name the months on the charts; axe-core (from npm, versions pinned
# in tests/overview/package.json) must find no violation of the WCAG 2.1 A and AA rules in
# Debian's Chromium. Headless Chromium lays out a copy with a measuring script appended (the
# page itself has none) and the check fails when the page is wider than A4, a chart is
# missing, a number of the class table breaks over two lines or any element or text overflows
# its box; then Chromium renders it to PNG and to PDF, whose pages must be A4, with the class
# table on one page and no child over two. LibreOffice reads the CSV file: every accent right,
# the byte order mark gone, the reasons in their column.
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

python3 tests/overview/make-class26.py "$tmp/klas" 2025 >"$tmp/helpees"
# zoë's extra time is the school's, as in a real school; only where this check has a private
# /etc/xdg (sealed.sh) can it say so, elsewhere her drills count as ordinary ones.
accommodated=""
if [ "$REKENREGEN_SEALED" = 1 ]; then
  printf '[extra-tijd]\nleerling/zo%%EB=121 50\n' >/etc/xdg/Rekenregen/Rekenregen.conf
  accommodated="zoë"
fi
# The folder's name stands on the page: a short, fixed one keeps the screenshot the same.
(cd "$tmp" && LC_ALL=C.UTF-8 "$OLDPWD/build/rekenregen" --overzicht klas --van 1/9/2025 --tot 20/6/2026 \
   --html "$OLDPWD/$out/overzicht.html" --csv "$OLDPWD/$out/overzicht.csv" 2>"$OLDPWD/$out/warning.txt" >/dev/null)
page=$out/overzicht.html

echo "-- who needs help, first and in words"
python3 - "$page" "$tmp/helpees" "$out/overzicht.csv" "$accommodated" <<'PY' || fail "the page does not put who needs help first"
import csv, sys
import xml.etree.ElementTree as ET
page, helpees_file, csv_file, accommodated = sys.argv[1:]
ns = {"h": "http://www.w3.org/1999/xhtml", "s": "http://www.w3.org/2000/svg"}
root = ET.parse(page).getroot()
expected = dict(l.split(" ", 1) for l in open(helpees_file, encoding="utf-8").read().splitlines())
items = ["".join(li.itertext()) for li in root.iterfind(".//h:ol[@class='hulp']/h:li", ns)]
problems = []
listed = {item.split(": ", 1)[0]: item for item in items}
if set(listed) != set(expected):
    problems.append(f"listed {sorted(listed)}, not {sorted(expected)}: {items}")
for login, reason in expected.items():
    if reason not in listed.get(login, ""):
        problems.append(f"expected {login} with '{reason}', found '{listed.get(login)}'")
rows = [tr.find("h:th", ns).text for tr in root.iterfind(".//h:table[@class='klas']/h:tbody/h:tr", ns)]
if len(rows) != 26 or set(rows[:len(expected)]) != set(expected):
    problems.append(f"the class table does not start with them: {rows[:8]}")
columns = root.findall(".//h:table[@class='klas']/h:thead/h:tr/h:th[@class='soort']", ns)
if len(columns) != 24:
    problems.append(f"the class table has {len(columns)} kinds' columns, not 24")
last = {tr.find("h:th", ns).text: "".join(tr.findall("h:td", ns)[-1].itertext())
        for tr in root.iterfind(".//h:table[@class='klas']/h:tbody/h:tr", ns)}
if accommodated:
    marked = [tr for tr in root.iterfind(".//h:table[@class='klas']/h:tbody/h:tr", ns)
              if tr.find("h:th", ns).text == accommodated]
    cells = ["".join(td.itertext()) for tr in marked for td in tr.findall("h:td", ns)[:-1]]
    if not cells or not all(c.endswith("*") for c in cells if c.strip()):
        problems.append(f"{accommodated}'s cells are not marked as extra time: {cells}")
if last.get("lotte") != "nooit" or last.get("ugo") != "niet in deze periode":
    problems.append(f"lotte reads {last.get('lotte')!r}, ugo {last.get('ugo')!r}")
months = {t.text for t in root.iterfind(".//s:svg//s:text", ns)}
missing = {"sep", "okt", "jan", "jun"} - months
if missing:
    problems.append(f"month labels missing: {sorted(missing)}")
with open(csv_file, encoding="utf-8-sig", newline="") as f:
    table = list(csv.reader(f, delimiter=";"))
if table[0] != ["kind", "login", "oefening", "keren", "begin", "nu", "beste", "laatst op", "gevallen leeg",
                "gevallen half", "fout", "vergissing", "hulp"] \
        or len({r[1] for r in table[1:]}) != 26:
    problems.append(f"the CSV does not hold the class: {table[:2]}")
for p in problems:
    print("  " + p, file=sys.stderr)
print(f"{len(items)} children first, each with a reason; {len(rows)} rows of {len(columns)} kinds; months {sorted(months & {'sep', 'jan', 'jun'})}")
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
[ "$pages" -ge 6 ] || fail "a class of 26 children on only $pages pages"
# The class table on one page, and every child's section on one: a child's name stands as a
# line of its own (its heading, and its table's head that a page break repeats) on exactly
# one page.
python3 - "$out/overzicht.pdf" "$pages" "$tmp/klas" <<'PY' || fail "the print splits the class table or a child"
import pathlib, subprocess, sys
pdf, pages, folder = sys.argv[1], int(sys.argv[2]), pathlib.Path(sys.argv[3])
texts = [subprocess.run(["pdftotext", "-layout", "-f", str(p), "-l", str(p), pdf, "-"], capture_output=True,
                        text=True, check=True).stdout for p in range(1, pages + 1)]
problems = []
table = [i + 1 for i, t in enumerate(texts) if any(l.strip() == "De klas" for l in t.splitlines())]
legend = [i + 1 for i, t in enumerate(texts) if "Binnen de klas, per oefening" in t]
if len(table) != 1 or table != legend:
    problems.append(f"the class table starts on page {table} and ends on {legend}")
names = sorted(p.stem for p in folder.glob("*.csv"))
for name in names:
    on = [i + 1 for i, t in enumerate(texts) if any(l.strip() == name for l in t.splitlines())]
    if len(on) != 1:
        problems.append(f"{name} stands on pages {on}")
for p in problems:
    print("  " + p, file=sys.stderr)
print(f"the class table on page {table}; {len(names)} children, each on one page")
sys.exit(1 if problems else 0)
PY

echo "-- the CSV in LibreOffice"
# LibreOffice's import told only the separator and the character set that its import dialog
# takes from the byte order mark: the mark must go, every accent must come through.
head -c 3 "$out/overzicht.csv" | cmp -s - <(printf '\xef\xbb\xbf') || fail "the CSV does not start with a byte order mark"
rm -rf "$tmp/lo" && mkdir -p "$tmp/lo"
HOME=$tmp/lo timeout 180 soffice --headless --norestore "-env:UserInstallation=file://$tmp/lo/profile" \
  --infilter="CSV:59,34,76" --convert-to html --outdir "$tmp/lo" "$out/overzicht.csv" >"$tmp/lo/log" 2>&1 \
  || fail "LibreOffice could not read the CSV: $(cat "$tmp/lo/log")"
python3 - "$tmp/lo/overzicht.html" <<'PY' || fail "LibreOffice reads the CSV wrongly"
import html.parser, sys
class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.rows = []; self.cell = None
    def handle_starttag(self, tag, attrs):
        if tag == "tr": self.rows.append([])
        if tag == "td": self.cell = ""
    def handle_endtag(self, tag):
        if tag == "td": self.rows[-1].append(self.cell); self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
cells = Cells()
cells.feed(open(sys.argv[1], encoding="utf-8", errors="replace").read())
rows = [r for r in cells.rows if r]
problems = []
if rows[0][:1] != ["kind"] or rows[0][-1] != "hulp":
    problems.append(f"the first row reads {rows[0]}")
names = {r[0] for r in rows[1:]}
for name in ("zoë", "anaïs", "öztürk"):
    if name not in names:
        problems.append(f"{name} is not among {sorted(names)}")
kobe = [r for r in rows if r[0] == "kobe"]
if not kobe or "achteruit" not in kobe[0][-1]:
    problems.append(f"kobe's reasons: {kobe[:1]}")
for p in problems:
    print("  " + p, file=sys.stderr)
print(f"LibreOffice: {len(rows)} rows, names with accents right, reasons in their column")
sys.exit(1 if problems else 0)
PY

if [ "${1:-}" = --docs ]; then
  cp "$out/overzicht.png" docs/screenshots/overview.png
  optipng -quiet -o2 docs/screenshots/overview.png
  echo "docs/screenshots/overview.png updated"
fi
echo "Overview checks passed."
