#!/usr/bin/env bash
# Every function of the program reads as one step: none in src/ above a modified cyclomatic
# complexity of 15 (pmccabe's first column, a switch counting once). A longer one is split into
# named steps or rows of a table.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v pmccabe >/dev/null || bash scripts/deps.sh
limit=15
over=$(find src \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z | xargs -0 pmccabe | awk -v limit="$limit" '$1 > limit' || true)
if [ -n "$over" ]; then
  echo "FAIL: functions of src/ above a complexity of $limit:" >&2
  echo "$over" >&2
  exit 1
fi
echo "No function of src/ is above a complexity of $limit."
