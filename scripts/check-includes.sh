#!/usr/bin/env bash
# Include direction: code may include headers of its own folder and of the folders below it, never of a
# folder above; the check fails on any upward include. Where a lower folder needs something of a higher
# one, it declares what it needs (an action, a small interface, a record) and the higher one supplies it.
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

if [ -n "$found" ]; then
  echo "include check: upward includes (a folder includes one above it; order, lowest first: ${levels[*]}):"
  printf '%s\n' "$found" | sed 's/^/  /'
  exit 1
fi
echo "include check: no upward include"
