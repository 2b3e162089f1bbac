#!/usr/bin/env bash
# The program on native Wayland, under weston's headless compositor: it starts,
# shows its windows and runs (the compositor places and stacks them). A
# screenshot is left in $SHOT when that is set. Skipped (77) without weston.
# Usage: wayland.sh EXECUTABLE
set -euo pipefail
exe=$1
command -v weston >/dev/null || { echo "weston is not installed"; exit 77; }
work=$(mktemp -d)
wm='' app=''
trap 'kill $app $wm 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=wayland-test --use-pixman --width=1280 --height=1024 --debug \
  >"$work/weston.log" 2>&1 & wm=$!
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/wayland-test" ] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
cp "$exe" "$(dirname "$exe")/mirutasu-sound.so" "$work/"
(cd "$work" && exec env -u DISPLAY WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy \
  "$work/$(basename "$exe")") >"$work/log" 2>&1 & app=$!
sleep 4
kill -0 $app 2>/dev/null || { echo "the program ended on Wayland"; cat "$work/log"; exit 1; }
if [ -n "${SHOT:-}" ]; then
  (cd "$work" && WAYLAND_DISPLAY=wayland-test timeout 10 weston-screenshooter >/dev/null 2>&1 && cp wayland-screenshot-*.png "$SHOT") || true
fi
echo "runs on native Wayland"
cat "$work/log"
