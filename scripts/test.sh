#!/usr/bin/env bash
# Fresh machine to test results: installs what is missing, builds, runs every
# test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build=${KAVREL_BUILD:-build}
cd "$build"
QT_QPA_PLATFORM=offscreen ctest -j "${KAVREL_JOBS:-$(nproc)}" --output-on-failure --timeout 600
