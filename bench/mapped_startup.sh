#!/usr/bin/env bash
# The main window mapped on a virtual X server against a plain Qt window of as many line edits
# (bench_startup --plain-window), started in turn as new processes; prints both medians and
# their ratio. A benchmark: it prints, it never fails on a figure.
#
#   bench/mapped_startup.sh [BUILD_DIR] [RUNS]      (default: build, 7)
#
# Needs Xvfb and the build's bench_mapped (built where the X11 headers are found).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
runs=${2:-7}
for need in "$build/velmora" "$build/bench/bench_startup" "$build/bench/bench_mapped"; do
    [[ -x $need ]] || { echo "mapped_startup: no $need"; exit 2; }
done
command -v Xvfb >/dev/null || { echo "mapped_startup: Xvfb missing (apt-get install xvfb)"; exit 2; }

work=$(mktemp -d /tmp/velmora-mapped.XXXXXX)
xpid=
cleanup() {
    [[ -n $xpid ]] && kill "$xpid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The program in a folder of its own (its autosave goes there), with settings of its own.
mkdir -p "$work/program" "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
cp "$build/velmora" "$work/program/velmora"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime

display=
for n in $(seq 150 199); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=:$n; break; fi
done
[[ -n $display ]] || { echo "mapped_startup: no free display"; exit 2; }
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
export DISPLAY=$display QT_QPA_PLATFORM=xcb

"$build/bench/bench_mapped" "$runs" "$work/program/velmora" -- \
    "$build/bench/bench_startup" --plain-window
