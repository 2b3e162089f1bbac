#!/usr/bin/env bash
# Time from process start to both windows shown, as a whole process, on a
# private X server: launches the program N times (default 10) and polls for the
# panel (its caption names the model) and the console to be mapped.
# Usage: bench/startup_time.sh build/bin/MFD-3010 [runs]
set -euo pipefail
exe=$(realpath "$1") runs=${2:-10}
work=$(mktemp -d)
n=140; while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=:$n
sleep 1
cp "$exe" "$work/"
model=$(basename "$exe")
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  QT_QPA_PLATFORM=xcb "$work/$model" >/dev/null 2>&1 & app=$!
  until xdotool search --onlyvisible --name '集中操作盤' >/dev/null 2>&1 &&
        xdotool search --onlyvisible --name "型番:$model" >/dev/null 2>&1; do :; done
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  kill $app; wait $app 2>/dev/null || true
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "runs %d  min %d ms  median %d ms  max %d ms\n", NR, a[1], a[int((NR+1)/2)], a[NR]}'
