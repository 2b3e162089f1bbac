#!/usr/bin/env bash
# Makes the user guide's screenshots from the real program, so they stay true:
# starts the built simulator on a private X server with the built samples, works
# it with xdotool as a user would, and saves each picture to docs/images/.
# Usage: tools/guide-screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
model=$(grep -E '^MODEL_DESIGNATION:' "$build/CMakeCache.txt" | cut -d= -f2)
images="$here/docs/images"
mkdir -p "$images"
[ -d "$build/samples/routes" ] || { echo "build the samples first: cmake --build $build"; exit 1; }

work=$(mktemp -d)
app="" xvfb=""
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
# The executable runs from a folder of its own, so its settings stay there.
cp "$build/bin/$model" "$work/"
cp -r "$build/samples/routes" "$work/routes"
# With the folders left empty, the program looks in its current folder for
# fare and announcement files alike.
cp "$here"/samples/announcements/*tp.csv "$here"/samples/plugins/*.4SP "$work/routes/"

n=140; while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
export DISPLAY=:$n
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$work/routes" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec "$work/$model") >"$work/log" 2>&1 & app=$!
console=$(xdotool search --sync --onlyvisible --name '集中操作盤' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$console")"
CX=$X CY=$Y CW=$WIDTH CH=$HEIGHT
sleep 1

click() { xdotool mousemove $((CX + $1)) $((CY + $2)) click "${3:-1}"; sleep 0.25; }
times() { local k; for k in $(seq "$1"); do click "$2" "$3"; done; }
shot() { # shot NAME [GEOMETRY]: the whole screen, or a part of it
  import -window root "$work/screen.png"
  if [ $# -gt 1 ]; then /usr/bin/convert "$work/screen.png" -crop "$2" +repage "$images/$1.png"
  else cp "$work/screen.png" "$images/$1.png"; fi
  echo "docs/images/$1.png"
}
panel=621x319+0+0
consoleGeom=${CW}x${CH}+${CX}+${CY}

shot start
shot console "$consoleGeom"

# Route 12 from section 4 on the digit lists: a blank digit's first click gives 0.
times 2 53 67      # fourth route digit: 0, 1
times 3 66 67      # fifth route digit: 0, 1, 2
times 5 123 67     # third section digit: 0 .. 4
shot entry-lists "$consoleGeom"
click 70 103       # リセット
sleep 1
shot reset-lamp-test "$panel"
sleep 3
shot route-12-first-stop "$panel"
times 2 205 58     # データ送り
shot route-12-stepped "$panel"
times 4 262 85     # ｽｸﾛｰﾙ速度 faster: the bar's value grows to the left
times 6 205 58     # on to 市民体育館・総合運動公園前, a name that scrolls
sleep 2.5
shot long-name-scrolls "$panel"
shot console-scroll-speed "$consoleGeom"

click 184 17       # 表示消去
shot display-cleared "$panel"
click 184 17
sleep 0.5
click 289 37       # バックライト ON1
shot backlight-on1 "$panel"
click 324 37       # ON2
shot backlight-on2 "$panel"
click 253 37       # OFF

# Route 91 on the keypad, with the late-night fare.
xdotool mousemove $((CX + 66)) $((CY + 150)) click --repeat 2 --delay 80 1
sleep 0.5
click 71 130       # 系統
click 103 47       # 9
click 39 102       # 1
click 103 130      # 区間
click 39 102       # 1
shot entry-keypad "$consoleGeom"
click 287 136      # 深夜料金
click 70 156       # リセット
sleep 4
times 5 205 58
shot late-night-fare "$panel"
click 287 136

# Route 1 with its announcements: 送り speaks the next one and, when its step
# flag says so, steps the display.
click 71 130       # 系統
click 39 102       # 1
click 103 130      # 区間
click 39 102       # 1
click 70 156       # リセット
sleep 4
times 2 202 122    # 送り in the announcement group
sleep 1
shot announcements "$consoleGeom"
shot announcements-panel "$panel"

# Route 3, imported from the sample GTFS-JP feed: two stops to a ticket number.
click 71 130       # 系統
click 103 102      # 3
click 103 130      # 区間
click 39 102       # 1
click 70 156       # リセット
sleep 4
times 5 205 58
shot import-route-3 "$panel"

# The options dialog, page by page.
click 258 160      # 設定...
options=$(xdotool search --sync --onlyvisible --name 'オプション' | head -n 1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$options")"
optionsGeom=${WIDTH}x${HEIGHT}+${X}+${Y}
for page in 1 2 3 4 5 6; do
  [ $page -eq 1 ] || { xdotool key --window "$options" ctrl+Tab; sleep 0.3; }
  shot options-page-$page "$optionsGeom"
done
# On the last page, the ticket preview: turn it on with the sample plugin.
oclick() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.25; }
oclick 29 55       # 整理券プレビュー機能を使用する
oclick 327 83      # 整理券プラグイン
xdotool type --delay 5 "full.4SP"
sleep 0.3
shot options-ticket-preview "$optionsGeom"
oclick 484 751     # OK
sleep 0.5
kill $app 2>/dev/null || true
