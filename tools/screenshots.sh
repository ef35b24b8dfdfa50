#!/usr/bin/env bash
# Renders every screen of the window to PNG files, offscreen, from the window tests'
# fixture banks. Usage: tools/screenshots.sh [output folder]   (default: docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
build=${BUILD_DIR:-build-gui}
scripts/deps.sh
cmake -S . -B "$build" -DVARNELLE_GUI=ON >/dev/null
cmake --build "$build" --target varnelle_screenshots -j"$(nproc)"
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/bin/varnelle_screenshots" tests/data/gui "$out"
echo "Screenshots written to $out"
