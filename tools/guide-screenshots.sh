#!/usr/bin/env bash
# Makes the user guide's pictures (docs/images/*.png and docs/screenshot.png)
# from the real windows, so they show the program as it is. The pictures are
# drawn by build/bin/guide_pictures, which runs the program offscreen on a
# first start's settings with the samples, finds every control by its name
# and stops when a control or window is missing or two pictures come out the
# same. The test guide_pictures_match (ctest) fails when a committed picture
# no longer matches; run this then and commit the pictures.
# Usage: tools/guide-screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
cmake --build "$build" --target guide_pictures
QT_QPA_PLATFORM=offscreen "$build/bin/guide_pictures" --write "$here/docs/images"
