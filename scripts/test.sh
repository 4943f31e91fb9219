#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs the whole test suite headless: the unit
# tests, the end-to-end test on a virtual X server, the unit tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, and a bounded fuzzing run of the file readers. Exits non-zero
# when any stage fails. VELMORA_FUZZ_SECONDS sets the fuzzing time per reader (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
start_all=$(date +%s)
stage_start=$start_all
stage() { # name of the stage just finished
  local now
  now=$(date +%s)
  echo "== stage '$1' took $((now - stage_start)) s"
  stage_start=$now
}

scripts/install-deps.sh
stage "install"

# Warnings are errors here; a developer's own build only shows them.
VELMORA_WERROR=ON scripts/build.sh
stage "build"

ctest --test-dir build -L unit --output-on-failure --parallel "$jobs"
stage "unit tests"

ctest --test-dir build -L slow --output-on-failure
stage "slow tests"

ctest --test-dir build -L e2e --verbose
stage "end-to-end test"

scripts/package-test.sh
stage "package"

if [[ ! -f build-asan/CMakeCache.txt ]]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
    -DVELMORA_BENCH=OFF -DVELMORA_WERROR=ON
fi
cmake --build build-asan --parallel "$jobs"
# Leaks are not checked: the system's font and X libraries keep caches for the process's life.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -LE e2e --output-on-failure --parallel "$jobs"
stage "unit tests under sanitizers"

scripts/fuzz.sh "${VELMORA_FUZZ_SECONDS:-30}"
stage "fuzzing"

echo "== all stages took $(( $(date +%s) - start_all )) s"
