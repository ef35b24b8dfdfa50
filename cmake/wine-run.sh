#!/usr/bin/env bash
# Runs a Windows test program under Wine with a prefix inside the build folder and no
# prompts for extra Wine components.
set -euo pipefail
export WINEPREFIX="${VARNELLE_WINEPREFIX:-$PWD/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
