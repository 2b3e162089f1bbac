#!/usr/bin/env bash
# cmake --install into a temporary prefix, then look at what a user gets: the
# program and the tool in bin/, the samples with the fare files made from them,
# a valid desktop entry and the icon, and an installed tool that works there.
# Usage: check-install.sh BUILD_DIR MODEL_DESIGNATION
set -euo pipefail
build=$1 model=$2
prefix=$(mktemp -d)
trap 'chmod -R u+w "$prefix"; rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
need() { # need TEST PATH WHAT
  if ! test "$1" "$prefix/$2"; then echo "missing: $2 ($3)"; fail=1; fi
}
need -x bin/"$model" "the program"
need -x bin/hy3tool "the route-data tool"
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
if find "$prefix/$samples" -name 'CMakeLists.txt' -o -name '*.cmake' -o -name CMakeFiles | grep -q .; then
  echo "build files were installed with the samples"; fail=1
fi

entry="$prefix/share/applications/mirutasu.desktop"
grep -qx "Exec=$model" "$entry" || { echo "the desktop entry does not start $model"; fail=1; }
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
exit $fail
