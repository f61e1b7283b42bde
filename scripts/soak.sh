#!/usr/bin/env bash
# The long soak: many seeded runs of a child tapping anywhere (tests/support/soak/Soak.h), each run a
# process of its own (build/<preset>/tests/vta-soak), so that a crash or a hang ends only its run. Sums
# them up: crashes, hangs, error lines, the parent gate, peak memory, the heap's growth on a screen, the
# screens reached and where the runs ended. Exit status 0 only when every run was clean.
#
# Usage: scripts/soak.sh [--seeds N | --seeds A-B] [--frames N] [--draw-every K] [--jobs J]
#                        [--preset default|asan] [--timeout S] [--out DIR]
#   --seeds       how many seeds (1..N) or which (A-B); default 50
#   --frames      frames per run; default 10000
#   --draw-every  every K-th seed draws every frame through the renderer (0: none); default 10
#   --jobs        runs at once; default half the processors
#   --timeout     seconds a run may take before it counts as hung; default 1800
#   --out         where each run's JSON, log and evidence go; default build/<preset>/soak
# It builds vta-soak first. Example: scripts/soak.sh --seeds 5 --frames 2000
set -euo pipefail
cd "$(dirname "$0")/.."

seeds="50"
frames=10000
drawEvery=10
jobs=$(( ($(nproc) + 1) / 2 ))
preset=default
timeout=1800
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --draw-every) drawEvery="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --preset) preset="$2"; shift 2 ;;
    --timeout) timeout="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak.sh: unknown option $1 (--help lists them)" >&2; exit 2 ;;
  esac
done
case "$seeds" in
  *-*) first="${seeds%-*}"; last="${seeds#*-}" ;;
  *) first=1; last="$seeds" ;;
esac
for n in "$first" "$last" "$frames" "$drawEvery" "$jobs" "$timeout"; do
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "soak.sh: \"$n\" is not a whole number" >&2; exit 2; }
done
out="${out:-build/$preset/soak}"

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target vta-soak >/dev/null
tool="build/$preset/tests/vta-soak"
rm -rf "$out"
mkdir -p "$out"
echo "soak: seeds $first-$last x $frames frames (every ${drawEvery}th seed drawn), preset $preset, $jobs at once; runs in $out"

export tool frames drawEvery timeout out
run_one() {
  local seed="$1" draw=()
  if [ "$drawEvery" -gt 0 ] && [ $((seed % drawEvery)) -eq 0 ]; then draw=(--draw); fi
  local status=0
  timeout --kill-after=30 "$timeout" "$tool" --seed "$seed" --frames "$frames" "${draw[@]}" --json \
    --output "$out/evidence-$seed" >"$out/$seed.json" 2>"$out/$seed.log" || status=$?
  echo "$status" >"$out/$seed.rc"
  printf '.'
}
export -f run_one
seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
echo

python3 - "$out" "$first" "$last" "$drawEvery" <<'EOF'
import json, os, statistics, sys
from collections import Counter, defaultdict

out, first, last, draw_every = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
mb = lambda b: b / (1024 * 1024)
runs, crashes, hangs, unclean = {}, [], [], []
for seed in range(first, last + 1):
    rc = int(open(f"{out}/{seed}.rc").read().strip() or 0)
    log = open(f"{out}/{seed}.log", errors="replace").read()
    text = open(f"{out}/{seed}.json", errors="replace").read().strip().splitlines()
    report = None
    for line in reversed(text):
        if line.startswith("{"):
            report = json.loads(line)
            break
    if rc == 124 or rc == 137:
        hangs.append(seed)
    elif report is None or rc > 1 or "Sanitizer" in log:
        # No report, a signal, or a sanitizer's error: the run crashed; its log says where.
        why = next((l for l in log.splitlines() if "ERROR:" in l or "runtime error" in l or "Sanitizer" in l), f"exit status {rc}")
        crashes.append((seed, why.strip()[:200]))
    if report is not None:
        runs[seed] = report
        if rc == 1:
            unclean.append(seed)

frames = sum(r["frames"] for r in runs.values())
print(f"runs: {last - first + 1} ({len(runs)} reported, {frames} frames in all)")
print(f"crashes: {len(crashes)}" + "".join(f"\n  seed {s}: {w}" for s, w in crashes))
print(f"hangs: {len(hangs)}" + (f" (seeds {', '.join(map(str, hangs))})" if hangs else ""))
print(f"unclean runs (a failed frame, an error line or the gate passed): {len(unclean)}" +
      (f" (seeds {', '.join(map(str, unclean))})" if unclean else ""))
errors = defaultdict(list)
for seed, r in runs.items():
    for e in r["errors"]:
        errors[e["message"]].append((seed, e))
print(f"error lines: {sum(len(v) for v in errors.values())} ({len(errors)} distinct)")
for message, where in sorted(errors.items(), key=lambda kv: -len(kv[1])):
    seed, e = where[0]
    print(f"  {len(where)}x {message[:160]}\n     first: seed {seed}, frame {e['frame']} on {e['screen']} after {e['after']}")
for seed, r in runs.items():
    for f in r["failures"]:
        print(f"  failure, seed {seed}: {f[:200]}")
print(f"parent gate: shown {sum(r['gateShown'] for r in runs.values())} times, passed {sum(r['gatePassed'] for r in runs.values())}")
if runs:
    def line(name, seeds):
        values = sorted((runs[s]["peakResidentBytes"], s) for s in seeds)
        if not values:
            return
        top = values[-1]
        print(f"peak resident, {name}: median {mb(statistics.median(v for v, _ in values)):.0f} MB, "
              f"highest {mb(top[0]):.0f} MB (seed {top[1]})")
    drawn = [s for s in runs if draw_every > 0 and s % draw_every == 0]
    line("headless runs", [s for s in runs if s not in drawn])
    line("drawn runs", drawn)
    growth = sorted((r["heapGrowthBytes"], s) for s, r in runs.items())
    print(f"heap growth on a screen (last quarter's floor against the first half's): median "
          f"{mb(statistics.median(g for g, _ in growth)):.1f} MB, highest {mb(growth[-1][0]):.1f} MB (seed {growth[-1][1]})")
    reached = Counter(s for r in runs.values() for s in {x.split(" + ")[0] for x in r["screens"]})
    print("screens reached (runs): " + ", ".join(f"{s} {n}" for s, n in reached.most_common()))
    ended = Counter(r["endScreen"] for r in runs.values())
    print("runs ended on: " + ", ".join(f"{s} {n}" for s, n in ended.most_common()))
    starts = sum(r["starts"] - 1 for r in runs.values())
    print(f"the app quit and was started again {starts} times")
sys.exit(1 if crashes or hangs or unclean else 0)
EOF
