#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time and peak memory of Kurvex against the floor (kurvex_floor: the same form
# built by Qt alone), side by side on a private Xvfb, alternating runs.
#
#   bench/floor.sh [BUILD_DIR]     BUILD_DIR defaults to build-perf; N=11 runs each by default
#   KURVEX=/path/to/kurvex bench/floor.sh    measures another build of Kurvex against the floor
#
# Per run: the time from spawn to the first top-level window mapped (for Kurvex the
# warning box, which is closed at once; its main window maps after it) and the peak
# resident size (VmHWM) at that moment, taken by kurvex_firstmap. Prints the medians,
# and on its last line the two ratios Kurvex / floor.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-perf}
runs=${N:-11}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2 --target kurvex kurvex_floor kurvex_firstmap >/dev/null

firstmap=$build/bench/kurvex_firstmap
kurvex=${KURVEX:-$build/app/kurvex}
floor=$build/bench/kurvex_floor

tmp=$(mktemp -d)
xvfb=""
cleanup() { [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT

# A display of our own: no window manager, no other clients. Numbers far from the ones
# xvfb-run -a picks, so that test runs next to this one do not take it over.
display=""
for n in $(seq $((200 + RANDOM % 100)) 399); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -dpi 96 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -S "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$xvfb" 2>/dev/null && [ -S "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
    xvfb=""
done
[ -n "$display" ] || { echo "no Xvfb could be started" >&2; exit 1; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
export XDG_RUNTIME_DIR=$tmp LANG=C.UTF-8 LC_ALL=C.UTF-8

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; Xvfb $DISPLAY; $runs runs each, alternating"
# One warm-up each, so that both start from the same page cache.
failed() { echo "$1 did not show on $DISPLAY; Xvfb said:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
"$firstmap" -- "$floor" >/dev/null || failed "the floor"
"$firstmap" --windows 2 -- "$kurvex" >/dev/null || failed Kurvex
for _ in $(seq "$runs"); do
    "$firstmap" -- "$floor" >>"$tmp/floor" || failed "the floor"
    "$firstmap" --windows 2 -- "$kurvex" >>"$tmp/kurvex" || failed Kurvex
done

field() { awk -v k="$2" -v f="$3" '$1 == "map" && $2 == k { print $f }' "$tmp/$1" | median; }
kt=$(field kurvex 1 3); kr=$(field kurvex 1 4); kc=$(field kurvex 1 5)
ft=$(field floor 1 3); fr=$(field floor 1 4); fc=$(field floor 1 5)
mt=$(field kurvex 2 3); mr=$(field kurvex 2 4); mc=$(field kurvex 2 5)
row() { awk -v l="$1" -v t="$2" -v k="$3" -v c="$4" 'BEGIN { printf "%-44s %7.1f ms  %5.1f MiB  (CPU %.1f ms)\n", l, t, k / 1024, c }'; }
echo "medians:                                     spawn->map  VmHWM"
row "floor, window mapped:" "$ft" "$fr" "$fc"
row "Kurvex, first window (warning box) mapped:" "$kt" "$kr" "$kc"
row "Kurvex, main window mapped after the box:" "$mt" "$mr" "$mc"
awk -v kc="$kc" -v fc="$fc" 'BEGIN { printf "CPU time to the first window: Kurvex / floor = %.2f\n", kc / fc }'
awk -v kt="$kt" -v ft="$ft" -v kr="$kr" -v fr="$fr" \
    'BEGIN { printf "median first window %.1f ms / floor %.1f ms = %.2f; peak RSS %.1f / %.1f MiB = %.2f\n", kt, ft, kt / ft, kr / 1024, fr / 1024, kr / fr }'
