#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
stage() { echo "== $1: $(( $(date +%s) - $2 )) s"; }
t0=$(date +%s)
scripts/install-deps.sh
stage "install" "$t0"
t=$(date +%s)
scripts/build.sh
stage "build" "$t"
t=$(date +%s)
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$(nproc)"
stage "unit tests" "$t"
stage "all" "$t0"
