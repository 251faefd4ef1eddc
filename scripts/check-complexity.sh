#!/usr/bin/env bash
# Every function of the program reads as one step: none above a modified cyclomatic complexity
# (pmccabe's first column, a switch counting once) of its room's limit. A longer one is split
# into named steps or rows of a table. The rooms that keep a child's lines exactly once, read
# them back and hold the school's settings are held closer.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v pmccabe >/dev/null || bash scripts/deps.sh
# The first folder a file lies in decides its limit.
limits='src/record/ 12
src/overview/ 12
src/school/ 12
src/ 15'
over=$(find src \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z | xargs -0 pmccabe \
  | awk -v table="$limits" '
      BEGIN { n = split(table, rows, "\n"); for (i = 1; i <= n; i++) { split(rows[i], f, " "); room[i] = f[1]; limit[i] = f[2] } }
      { for (i = 1; i <= n; i++) if (index($6, room[i]) == 1) { if ($1 > limit[i]) print "above " limit[i] ": " $0; break } }' || true)
if [ -n "$over" ]; then
  echo "FAIL: functions above their room's complexity:" >&2
  echo "$over" >&2
  exit 1
fi
echo "No function of src/ is above its room's complexity (12 in the record, the overview and the school's settings; 15 elsewhere)."
