#!/usr/bin/env bash
# The picture check must notice drift: a copy of the committed pictures with
# one of them touched (a small mark, as a changed digit would be) and one
# missing must fail, naming both.
# Usage: check-drift.sh GUIDE_PICTURES IMAGES_DIR
set -uo pipefail
tool=$1 images=$2
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
cp "$images"/*.png "$t/"
/usr/bin/convert "$t/route-12-stepped.png" -fill '#FF0000' -draw 'rectangle 200,200 206,206' "$t/route-12-stepped.png"
rm "$t/entry-keypad.png"
out=$("$tool" --check "$t" 2>&1 >/dev/null)
rc=$?
fail=0
[ $rc -eq 1 ] || { echo "the check ended with $rc, not 1"; fail=1; }
grep -q 'route-12-stepped.png differs' <<<"$out" || { echo "the touched picture was not named"; fail=1; }
grep -q 'entry-keypad.png is missing' <<<"$out" || { echo "the missing picture was not named"; fail=1; }
if grep -q 'route-12-first-stop.png' <<<"$out"; then echo "an untouched picture was named"; fail=1; fi
[ $fail = 0 ] || echo "$out"
exit $fail
