#!/usr/bin/env bash
# Configures and builds everything into build/ (or $KAVREL_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KAVREL_BUILD:-build}
jobs=${KAVREL_JOBS:-$(nproc)}
generator=()
command -v ninja >/dev/null && [ ! -f "$build/CMakeCache.txt" ] && generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=${KAVREL_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j "$jobs"
