#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs the whole test suite headless: the unit
# tests, the end-to-end test on a virtual X server, the unit tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, the file tests again over Qt's file classes alone (the file
# layer a system without POSIX takes), and a bounded fuzzing run of the file readers. Exits non-zero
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

# The start-up guard: a benchmark, not a timed test. It prints each step to the first frame and
# the ratio to its floor (aim: within 1.5 x in time and memory), and fails only if it cannot run.
QT_QPA_PLATFORM=offscreen build/bench/bench_startup
if [[ -x build/bench/bench_mapped ]]; then
  bench/mapped_startup.sh build 7
fi
stage "start-up benchmark"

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

# The file layer over Qt's file classes alone (VELMORA_POSIX_FILES=OFF), the way a port takes:
# the layer's own tests and those of storage, the form document and its use cases, and the
# command line, built and run.
file_tests='^tst_(platform_files|platform_filebatch|storage_.*|document_.*|cli_.*)$'
if [[ ! -f build-qtfiles/CMakeCache.txt ]]; then
  cmake -S . -B build-qtfiles -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_POSIX_FILES=OFF \
    -DVELMORA_BENCH=OFF -DVELMORA_WERROR=ON
fi
mapfile -t file_targets < <(ls tests | sed -n 's/^\(tst_[a-z_]*\)\.cpp$/\1/p' | grep -E "$file_tests")
cmake --build build-qtfiles --parallel "$jobs" --target "${file_targets[@]}"
ctest --test-dir build-qtfiles -L unit -R "$file_tests" --output-on-failure --parallel "$jobs"
stage "file tests over Qt's file classes"

scripts/fuzz.sh "${VELMORA_FUZZ_SECONDS:-30}"
stage "fuzzing"

echo "== all stages took $(( $(date +%s) - start_all )) s"
