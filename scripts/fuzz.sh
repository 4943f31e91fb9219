#!/usr/bin/env bash
# Builds the fuzzers of the file readers and the placeholder expander with clang in build-fuzz and runs each for a bounded time
# (seconds, default 60) on a copy of the committed seed corpus. Crashing inputs land in
# build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if [[ ! -f build-fuzz/CMakeCache.txt ]]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_FUZZ=ON -DVELMORA_BENCH=OFF
fi
targets=(formfile categoryfile padimport appstreamimport sitesfile sitesettings placeholders)
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"
mkdir -p build-fuzz/crashes
for target in "${targets[@]}"; do
  work="build-fuzz/corpus/$target"
  mkdir -p "$work"
  cp -n fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
  # The XML readers get the words of their formats.
  options=()
  case "$target" in
  padimport | appstreamimport) options=(-dict=fuzz/facts.dict) ;;
  esac
  echo "== fuzz_$target for $seconds s"
  build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -max_len=4096 "${options[@]}" \
    -artifact_prefix=build-fuzz/crashes/"$target"- "$work" fuzz/corpus/"$target"
done
