#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with the shipped question banks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVARNELLE_TESTS=OFF >/dev/null
cmake --build build --target varnelle bank_data -j"$(nproc)"
exec build/bin/varnelle
