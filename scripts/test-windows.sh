#!/usr/bin/env bash
# Cross-builds the core and its tests for 64-bit Windows with MinGW-w64 and runs them under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh g++-mingw-w64-x86-64-posix wine64
build=build-win
# nlohmann is header-only: give the cross-build a folder that holds only it.
mkdir -p "$build/nlohmann-include"
rm -rf "$build/nlohmann-include/nlohmann"
cp -rp /usr/include/nlohmann "$build/nlohmann-include/"  # timestamps kept: no rebuild on every run
# -O1: compiling is most of this run's time, and the suite runs in seconds at -O1 too.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DVARNELLE_GUI=OFF -DVARNELLE_NLOHMANN_INCLUDE="$PWD/$build/nlohmann-include"
cmake --build "$build" -j"$(nproc)"
export VARNELLE_WINEPREFIX="$PWD/$build/wineprefix"
ctest --test-dir "$build" --output-on-failure
