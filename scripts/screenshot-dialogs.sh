#!/usr/bin/env bash
# Takes PNG pictures of the settings, string hash and about dialogs under a
# virtual X server and puts them in docs/screenshots/. Run as root on Debian
# 12 from the repository's folder (installs what it needs), or with the
# packages present: bash scripts/screenshot-dialogs.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

VORBIN_SCREENSHOT_DEPS=1 bash scripts/install-deps.sh
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORBIN_BENCH=OFF
fi
cmake --build "$build" --target vorbin_dialog_screenshots
mkdir -p docs/screenshots
# Each dialog is grabbed from its own window contents, so no window manager
# is needed; the X server only gives the windows a real screen to draw on.
QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
  "$build/tests/ui/vorbin_dialog_screenshots" docs/screenshots
