#!/usr/bin/env bash
# Configures and builds everything into build/ (or $KAVREL_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KAVREL_BUILD:-build}
jobs=${KAVREL_JOBS:-$(nproc)}
# Compiler cache entries under paths relative to the folder above the checkout,
# so checkouts side by side share them.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd .. && pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
generator=()
command -v ninja >/dev/null && [ ! -f "$build/CMakeCache.txt" ] && generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=${KAVREL_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j "$jobs"
