#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Release tree and measures the window's speed and footprint:
#   1. one keystroke in the length input until the eight results show (goal: median < 100 us)
#   2. start-up to the shown window, in-process and whole-process (goal: < 150 ms)
#   3. peak resident size of a working session (goal: < 40 MB)
#
#   bench/measure.sh [BUILD_DIR]        BUILD_DIR defaults to build-perf in the project root
#
# Needs cmake, ninja, Qt 6, Google Benchmark, hyperfine and GNU time (/usr/bin/time).
# Everything runs on Qt's offscreen platform. Wall times grow when other processes hold the
# cores, so the load average is printed first and CPU times are given next to wall times.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-perf}
runs=${RUNS:-20}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2 --target kurvex_bench_window kurvex_bench_startup >/dev/null

export QT_QPA_PLATFORM=offscreen
window=$build/bench/kurvex_bench_window
startup=$build/bench/kurvex_bench_startup

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; $(date -u +%FT%TZ)"
echo

echo "== 1. keystroke in EditLaenge, load case 2 (goal: median < 100 us)"
echo "   $window --benchmark_repetitions=15 --benchmark_report_aggregates_only=true"
"$window" --benchmark_repetitions=15 --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E '^Benchmark|_median|_cv|ERROR'
echo "   BM_Keystroke: the keystroke and its handler; BM_KeystrokePainted: the same plus the repaint."
echo

echo "== 2. start-up to the exposed window (goal: < 150 ms)"
echo "   $startup, $runs runs, medians:"
inproc=$(mktemp)
trap 'rm -f "$inproc" "${csv:-}"' EXIT
for _ in $(seq "$runs"); do "$startup" 2>/dev/null >>"$inproc"; done
printf '   top of main -> exposed, wall:         %s ms\n' \
    "$(sed -n 's/.*exposed \([0-9.]*\) ms after the top of main.*/\1/p' "$inproc" | median)"
printf '   process start -> exposed, wall:       %s ms  (start time from /proc/self/stat, 10 ms ticks)\n' \
    "$(sed -n 's/.*at exposed \([0-9.]*\) ms (process start time.*/\1/p' "$inproc" | median)"
printf '   process start -> top of main, wall:   %s ms\n' \
    "$(sed -n 's/.*process age at top of main \([0-9.]*\) ms.*/\1/p' "$inproc" | median)"
printf '   CPU time, process start -> exposed:   %s ms  (all threads; %s ms of it before main)\n' \
    "$(sed -n 's/.*CPU time .* \([0-9.]*\) ms at exposed.*/\1/p' "$inproc" | median)" \
    "$(sed -n 's/.*CPU time \([0-9.]*\) ms before main.*/\1/p' "$inproc" | median)"
csv=$(mktemp)
echo "   hyperfine -w 3 -r $runs 'QT_QPA_PLATFORM=offscreen $startup'"
hyperfine -w 3 -r "$runs" --export-csv "$csv" "QT_QPA_PLATFORM=offscreen $startup" | sed 's/^/   /'
# Columns: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, 'NR == 2 { printf "   whole process, wall: median %.1f ms (user %.1f ms, system %.1f ms mean)\n", $4 * 1000, $5 * 1000, $6 * 1000 }' "$csv"
echo

echo "== 3. peak resident size (goal: < 40 MB)"
for mode in "" "--session"; do
    rss=$(for _ in 1 2 3 4 5; do
        /usr/bin/time -v "$startup" --quiet $mode 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
    done | median)
    printf '   /usr/bin/time -v %s --quiet %-10s median of 5: %s KiB (%.1f MiB)\n' "$startup" "$mode" "$rss" \
        "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')"
done
"$startup" --session 2>/dev/null | sed -n 's/^session: /   session: /p'
