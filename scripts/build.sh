#!/usr/bin/env bash
# Configures (once) and builds Velmora into build/; later runs build only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
# VELMORA_WERROR=ON (the test command sets it) turns warnings into errors.
werror=${VELMORA_WERROR:-}
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${werror:+-DVELMORA_WERROR=$werror}
elif [[ -n $werror ]]; then
  cmake build -DVELMORA_WERROR="$werror" >/dev/null
fi
cmake --build build --parallel "$(nproc)"
