#!/usr/bin/env bash
# The Japanese pages stay Japanese: every link of a Japanese page (README.md and
# docs/**/NAME.ja.md) leads to a page that exists, and to the Japanese one
# where a page has one; each Japanese page and its English twin link to each
# other. Usage: check-doc-links.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
fail=0
links() { grep -o '\]([^)#[:space:]]*' "$1" | sed 's/^](//' | grep -v '^https\?:' | grep -v '^$'; }
check_page() { # check_page JAPANESE_PAGE ENGLISH_TWIN
  local page=$1 twin=$2 dir target full
  dir=$(dirname "$page")
  while read -r target; do
    full=$(realpath -m --relative-to=. "$dir/$target")
    if [ ! -e "$full" ]; then echo "$page: the link $target leads nowhere"; fail=1; continue; fi
    case $full in
      *.ja.md | "$twin") ;;
      *.md) if [ -e "${full%.md}.ja.md" ]; then echo "$page: links the English $target, not ${target%.md}.ja.md"; fail=1; fi ;;
    esac
  done < <(links "$page")
  [ -e "$twin" ] || { echo "$page: no English twin $twin"; fail=1; return; }
  links "$page" | grep -qx "$(basename "$twin")" || { echo "$page: does not link its English twin"; fail=1; }
  links "$twin" | grep -qx "$(basename "$page")" || { echo "$twin: does not link its Japanese twin"; fail=1; }
}
check_page README.md README.en.md
while read -r page; do check_page "$page" "${page%.ja.md}.md"; done < <(find docs -name '*.ja.md' | sort)
# Every English page of docs/ has its Japanese twin (or is a guide page, which
# holds both languages, Japanese first).
while read -r page; do
  [ -e "${page%.md}.ja.md" ] || { echo "$page: no Japanese page beside it"; fail=1; }
done < <(find docs -maxdepth 1 -name '*.md' ! -name '*.ja.md' | sort)
exit $fail
