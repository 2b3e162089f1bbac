#!/usr/bin/env bash
# cmake --install into a temporary prefix, then look at what a user gets: the
# program and the tool in bin/, the samples with the fare files made from them,
# a valid desktop entry and the icon, and an installed tool that works there.
# Then the installed program is started as its menu entry starts it, through
# the launcher, from its read-only place by a user who cannot write there, on
# a first start: route 1 must show its fares (the launcher gave it a copy of
# the samples and a first settings file), and after the quit through its
# confirmation the settings must be in the user's configuration folder.
# Usage: check-install.sh BUILD_DIR MODEL_DESIGNATION SOUND_MODULE_RELDIR XCLOSE
set -euo pipefail
build=$1 model=$2 module_dir=$3 xclose=$4
prefix=$(mktemp -d) home=$(mktemp -d)
app='' xvfb=''
trap 'kill $app $xvfb 2>/dev/null || true; chmod -R u+w "$prefix"; rm -rf "$prefix" "$home"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
need() { # need TEST PATH WHAT
  if ! test "$1" "$prefix/$2"; then echo "missing: $2 ($3)"; fail=1; fi
}
need -x bin/"$model" "the program"
need -x bin/hy3tool "the route-data tool"
need -x bin/mirutasu "the launcher the menu entry starts"
need -f bin/"$module_dir"/mirutasu-sound.so "the sound engine module, where the program looks for it"
need -f share/applications/mirutasu.desktop "desktop entry"
need -f share/icons/hicolor/scalable/apps/mirutasu.svg "icon"
for size in 48 128 256; do need -f share/icons/hicolor/${size}x${size}/apps/mirutasu.png "icon ${size}px"; done
samples=share/mirutasu/samples
for n in 1 2 3 12 91; do
  need -f $samples/routes/$n.hy3 "sample fare file"
  need -f $samples/announcements/${n}tp.csv "sample announcements"
done
for n in 1 2 12 91; do need -f $samples/routes/$n.csv "sample source"; done
need -f $samples/gtfs/kitanomori.zip "sample feed, zipped"
need -f $samples/gtfs/kitanomori/stops.txt "sample feed source"
need -f $samples/README.md "what the samples are"
need -f $samples/sounds/step.wav "sample chime"
need -f $samples/plugins/full.4SP "sample ticket plugin"
need -f share/doc/MirutasuSimulator/user-guide.md "user guide"
need -f share/doc/MirutasuSimulator/user-guide.ja.md "user guide in Japanese"
need -f share/doc/MirutasuSimulator/README.md "the README"
if find "$prefix/$samples" -name 'CMakeLists.txt' -o -name '*.cmake' -o -name CMakeFiles | grep -q .; then
  echo "build files were installed with the samples"; fail=1
fi

entry="$prefix/share/applications/mirutasu.desktop"
grep -qx "Exec=mirutasu" "$entry" || { echo "the desktop entry does not start the launcher"; fail=1; }
grep -qx 'Name\[ja\]=ミルタス運賃表示器シミュレーター' "$entry" || { echo "no Japanese name"; fail=1; }
grep -q '^Name=' "$entry" || { echo "no English name"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail=1
fi

# The installed tool works from its place, on the installed samples, with the
# install read-only as a system install is to its users.
chmod -R a-w "$prefix"
tool="$prefix/bin/hy3tool"
"$tool" --help >/dev/null || { echo "installed hy3tool --help failed"; fail=1; }
out=$(mktemp -d)
"$tool" hy3tocsv "$prefix/$samples/routes/12.hy3" "$out/12.csv"
"$tool" csv2hy3 "$out/12.csv" "$out/12.hy3"
cmp -s "$out/12.hy3" "$prefix/$samples/routes/12.hy3" || { echo "installed sample 12 does not round-trip"; fail=1; }
"$tool" gtfs "$prefix/$samples/gtfs/kitanomori.zip" --list | grep -q '^MORI01' || { echo "installed feed not listed"; fail=1; }
rm -rf "$out"

# The sound module finds every library it needs and has its entry point.
module="$prefix/bin/$module_dir/mirutasu-sound.so"
if [ -f "$module" ]; then
  if ldd "$module" | grep -q 'not found'; then echo "the installed sound module misses libraries:"; ldd "$module"; fail=1; fi
  nm -D --defined-only "$module" | grep -qw mirutasu_sound_open ||
    { echo "the installed sound module has no entry point"; fail=1; }
fi

# The installed program. Root may write anywhere, so as root its override is
# dropped first: the install folder is then read-only to the program too.
. "$(dirname "$0")/../e2e/harness.sh"
start_xserver 150
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data HOME=$home
as_user=()
[ "$(id -u)" != 0 ] || as_user=(setpriv --bounding-set=-dac_override,-dac_read_search,-fowner --)
("${as_user[@]}" env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$prefix/bin/mirutasu") >"$home/log" 2>&1 & app=$!
if wait_for_console; then
  sleep 0.5
  # Route 1 from section 1 on the digit lists, then リセット: the panel must
  # show the first stop's fares, not 「指定した系統のデータがありません」.
  eval "$(xdotool getwindowgeometry --shell "$console")"
  click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.2; }
  click 66 67; click 66 67
  click 123 67; click 123 67
  click 70 103
  sleep 5
  if xdotool search --onlyvisible --name 'ミルタスDad4' >/dev/null 2>&1; then
    echo "the first start of the installed program shows a message box at route 1"; fail=1
    xdotool key Return; sleep 0.5
  fi
  import -window root "$home/shot.png"
  lit=$(/usr/bin/convert "$home/shot.png" -crop 52x20+49+192 txt:- | grep -ci '#F8D272' || true)
  [ "$lit" -gt 20 ] || { echo "route 1 shows no fare in cell 1 at the installed program's first start"; fail=1; }
  [ -f "$XDG_DATA_HOME/$model/routes/1.hy3" ] || { echo "the launcher did not copy the samples into the user folder"; fail=1; }
  "$xclose" '集中操作盤'
  box=$(timeout 10 xdotool search --sync --onlyvisible --name 'ミルタスの終了確認' | head -n 1)
  [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return
  for _ in $(seq 50); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
fi
if kill -0 $app 2>/dev/null; then
  echo "the installed program did not start and quit"; fail=1
else
  app=''
  [ -f "$XDG_CONFIG_HOME/$model/$model.in4" ] ||
    { echo "no settings file in the configuration folder after the quit"; ls -lR "$home"; fail=1; }
  [ ! -e "$prefix/bin/$model.in4" ] || { echo "a settings file appeared in the install folder"; fail=1; }
fi
if [ "$fail" != 0 ] && [ -s "$home/log" ]; then echo "---- the program's stderr ----"; cat "$home/log"; fi
exit $fail
