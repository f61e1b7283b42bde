#!/usr/bin/env bash
# Include direction: code may include headers of its own folder and of the folders below it, never of a
# folder above. Known upward includes, still to be untangled, are listed in scripts/include-debts.txt;
# the check fails on any other, so the list can only shrink.
# Usage: scripts/check-includes.sh [source root]
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# Lowest first; folders on one line share a level.
levels=(
  "engine"
  "framework"
  "storyplayer studiokit"
  "storygames painting geoquiz musicgame safari shapedrawing"
  "appbase"
  "services"
  "content"
  "camservice video playroom surpriseland"
  "shell"
  "devtools"
  "app"
)

level_map=""
for i in "${!levels[@]}"; do
  for folder in ${levels[$i]}; do level_map+="$folder=$i "; done
done

found="$(git ls-files -- '*.h' '*.cpp' |
  xargs grep -nH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' 2>/dev/null |
  awk -v map="$level_map" '
    BEGIN { n = split(map, pairs, " "); for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); lv[kv[1]] = kv[2] } }
    {
      file = $0; sub(/:.*/, "", file)
      header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
      from = file; sub(/\/.*/, "", from)
      to = header; sub(/\/.*/, "", to)
      if ((from in lv) && (to in lv) && lv[to] + 0 > lv[from] + 0) print file " -> " header
    }' | sort -u)"

debts_file="scripts/include-debts.txt"
debts="$(grep -v '^#' "$debts_file" 2>/dev/null | sed '/^[[:space:]]*$/d' | sort -u || true)"

new="$(comm -23 <(printf '%s\n' "$found" | sed '/^$/d') <(printf '%s\n' "$debts" | sed '/^$/d'))"
gone="$(comm -13 <(printf '%s\n' "$found" | sed '/^$/d') <(printf '%s\n' "$debts" | sed '/^$/d'))"

if [ -n "$gone" ]; then
  echo "include check: these listed upward includes are gone; remove them from $debts_file:"
  printf '%s\n' "$gone" | sed 's/^/  /'
fi
if [ -n "$new" ]; then
  echo "include check: upward includes (a folder includes one above it; order, lowest first: ${levels[*]}):"
  printf '%s\n' "$new" | sed 's/^/  /'
  exit 1
fi
echo "include check: no new upward include"
