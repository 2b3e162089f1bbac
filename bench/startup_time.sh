#!/usr/bin/env bash
# Start-up time of the simulator against a bare Qt Widgets program that shows a
# frameless 621 x 319 picture window and a 353 x 174 dialog with twelve buttons
# (bench/startup_baseline.cpp): from process start to both windows mapped and
# drawn, timed by bench/startup_probe.cpp. Both run alternately on one private
# X server, RUNS times each (default 7); the medians and their ratio are printed.
# Usage: bench/startup_time.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}") runs=${2:-7}
model=$(grep -E '^MODEL_DESIGNATION:' "$build/CMakeCache.txt" | cut -d= -f2)
probe=$build/bin/startup_probe baseline=$build/bin/startup_baseline
for f in "$probe" "$baseline" "$build/bin/$model"; do
  [ -x "$f" ] || { echo "missing $f: build with -DBUILD_BENCHMARKS=ON first" >&2; exit 1; }
done
work=$(mktemp -d)
n=140; while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=:$n QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
# The simulator runs from a folder of its own, without a settings file.
cp "$build/bin/$model" "$build/bin/mirutasu-sound.so" "$work/"
cd "$work"
# One start of each first, so both find the libraries and fonts in the cache.
"$probe" "$baseline" >/dev/null 2>&1; "$probe" "./$model" >/dev/null 2>&1
base=() sim=()
for _ in $(seq "$runs"); do
  base+=("$("$probe" "$baseline" 2>/dev/null)")
  sim+=("$("$probe" "./$model" 2>/dev/null)")
  rm -f "$work/$model.in4"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mb=$(median "${base[@]}") ms=$(median "${sim[@]}")
echo "baseline  ${base[*]} ms  median $mb ms"
echo "simulator ${sim[*]} ms  median $ms ms"
# The fastest runs say the same with less of a shared machine's noise in them.
fb=$(printf '%s\n' "${base[@]}" | sort -g | head -n 1) fs=$(printf '%s\n' "${sim[@]}" | sort -g | head -n 1)
awk -v s="$fs" -v b="$fb" 'BEGIN {printf "fastest runs: ratio %.2f\n", s / b}'
awk -v s="$ms" -v b="$mb" 'BEGIN {printf "ratio %.2f (goal <= 1.30)\n", s / b}'
