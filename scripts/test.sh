#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then builds the suite again under
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer and runs it once more;
# last, cross-builds the core for Windows and runs its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"

# Debug for the checks, at -O1: unoptimised, the 50 MB and crash tests take half a minute.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVARNELLE_SANITIZE=ON -DVARNELLE_GUI=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

scripts/test-windows.sh
