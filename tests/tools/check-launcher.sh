#!/usr/bin/env bash
# The launcher (build/bin/mirutasu, installed as bin/mirutasu) on a stand-in
# program that only says where it was started: a first start copies the samples
# into the user's folder and writes a first settings file where the program
# will look for it; a later start replaces nothing the user has.
# Usage: check-launcher.sh BUILD_DIR MODEL_DESIGNATION
set -euo pipefail
build=$1 model=$2
t=$(mktemp -d)
trap 'chmod -R u+w "$t"; rm -rf "$t"' EXIT
fail=0
bad() { echo "$*"; fail=1; }

# A program folder as the build makes it: the launcher, the tool, the samples
# one folder up, and a program that writes down its working folder.
setup() { # setup DIR
  mkdir -p "$1/bin"
  cp "$build/bin/mirutasu" "$1/bin/"
  ln -s "$build/bin/hy3tool" "$1/bin/hy3tool"
  ln -s "$build/samples" "$1/samples"
  printf '#!/bin/sh\npwd > "%s/started-in"\nprintf "%%s\\n" "$@" > "%s/arguments"\n' "$1" "$1" >"$1/bin/$model"
  chmod +x "$1/bin/$model"
}

# 1. A writable program folder (a build): the settings go beside the program.
setup "$t/a"
HOME=$t/home1 XDG_DATA_HOME='' XDG_CONFIG_HOME='' "$t/a/bin/mirutasu"
user=$t/home1/.local/share/$model
for f in routes/1.hy3 routes/12.hy3 routes/12.csv announcements/1tp.csv sounds/step.wav plugins/full.4SP; do
  [ -f "$user/$f" ] || bad "the first start did not copy $f into the user folder"
done
cmp -s "$user/routes/1.hy3" "$build/samples/routes/1.hy3" || bad "the user's 1.hy3 is not the sample's"
settings=$t/a/bin/$model.in4
[ -f "$settings" ] || bad "no settings file beside a writable program"
grep -qa "$user/routes" "$settings" || bad "the first settings file does not point the fare folder at $user/routes"
grep -qa "$build/samples" "$settings" && bad "the first settings file points into the build's samples"
[ "$(cat "$t/a/started-in")" = "$user/routes" ] || bad "the program was not started in the user's fare folder"

# 2. A later start: the user's own route 12 and their settings stay as they are,
# also when the settings file is gone and the samples are copied again.
echo edited >"$user/routes/12.hy3"
cp "$settings" "$t/before.in4"
HOME=$t/home1 XDG_DATA_HOME='' XDG_CONFIG_HOME='' "$t/a/bin/mirutasu"
cmp -s "$settings" "$t/before.in4" || bad "an existing settings file was rewritten"
rm "$settings" "$user/routes/2.hy3"
HOME=$t/home1 XDG_DATA_HOME='' XDG_CONFIG_HOME='' "$t/a/bin/mirutasu"
[ "$(cat "$user/routes/12.hy3")" = edited ] || bad "the user's own 12.hy3 was replaced by the sample"
[ -f "$user/routes/2.hy3" ] || bad "a missing sample was not copied again"
[ -f "$settings" ] || bad "no new settings file after the old one was removed"

# The arguments reach the program; files named from where the launcher was
# started still name them from the fare folder the program starts in.
mkdir -p "$t/work/trips" && touch "$t/work/mine.hy3" "$t/work/trips/a.trip"
(cd "$t/work" && HOME=$t/home1 XDG_DATA_HOME='' XDG_CONFIG_HOME='' "$t/a/bin/mirutasu" \
  --edit mine.hy3 --render trips/a.trip out.mp4 --scale 1.5 --background transparent /abs/x.png)
expected="--edit
$t/work/mine.hy3
--render
$t/work/trips/a.trip
$t/work/out.mp4
--scale
1.5
--background
transparent
/abs/x.png"
[ "$(cat "$t/a/arguments")" = "$expected" ] || bad "the launcher passed on: $(cat "$t/a/arguments")"

# 3. A read-only program folder (an install under /usr): the settings go to
# the configuration folder, the samples to XDG_DATA_HOME. Root may write
# anywhere, so as root the override is dropped, as it is for a user.
setup "$t/b"
chmod a-w "$t/b/bin"
as_user=()
[ "$(id -u)" != 0 ] || as_user=(setpriv --bounding-set=-dac_override,-dac_read_search,-fowner --)
mkdir -p "$t/home2"
"${as_user[@]}" env HOME="$t/home2" XDG_CONFIG_HOME="$t/home2/cfg" XDG_DATA_HOME="$t/home2/data" "$t/b/bin/mirutasu" ||
  bad "the launcher failed for a read-only program folder"
[ -f "$t/home2/cfg/$model/$model.in4" ] || bad "no settings file in the configuration folder"
[ ! -e "$t/b/bin/$model.in4" ] || bad "a settings file appeared in the read-only program folder"
[ -f "$t/home2/data/$model/routes/1.hy3" ] || bad "the samples were not copied into XDG_DATA_HOME"
exit $fail
