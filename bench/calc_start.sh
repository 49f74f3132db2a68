#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One kurvex-calc call (one calculation, text output) against the floor of any C++
# command-line program, one that starts and prints a line, side by side with hyperfine
# (goal: kurvex-calc within 1.5 times the floor). Also a call that writes a sheet, which
# is the only one that opens the sheet's library and with it Qt.
#
#   bench/calc_start.sh [BUILD_DIR]       BUILD_DIR defaults to build-perf
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-perf}
runs=${RUNS:-200}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2 --target kurvex-calc kurvex_hello kurvex_sheet >/dev/null
calc=$build/cli/kurvex-calc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; $(date -u +%FT%TZ)"
hyperfine -N --warmup 20 --runs "$runs" --export-json "$work/start.json" \
  -n floor "$build/bench/kurvex_hello" \
  -n kurvex-calc "$calc --shape i --case 2 --material S235 H=120 B=60 s=6 t=4 L=3000 q=2000" \
  >/dev/null
hyperfine -N --warmup 2 --runs 10 --export-json "$work/sheet.json" \
  -n "kurvex-calc --report" "$calc --shape i --case 2 L=3000 --report $work/sheet.pdf" >/dev/null
python3 - "$work/start.json" "$work/sheet.json" <<'PY'
import json, sys
rows = json.load(open(sys.argv[1]))["results"] + json.load(open(sys.argv[2]))["results"]
print(f"{'command':<22} {'median ms':>10} {'mean ms':>9} {'user ms':>8} {'system ms':>10}")
for r in rows:
    print(f"{r['command']:<22} {r['median']*1e3:10.2f} {r['mean']*1e3:9.2f} {r['user']*1e3:8.2f} {r['system']*1e3:10.2f}")
floor, calc = rows[0], rows[1]
print(f"kurvex-calc / floor: {calc['median'] / floor['median']:.2f} (median wall), "
      f"{(calc['user'] + calc['system']) / (floor['user'] + floor['system']):.2f} (CPU)")
PY
