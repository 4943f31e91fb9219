#!/usr/bin/env bash
# Takes the README's pictures of a built Velmora: the main window as it starts and page
# "Line Order" with a row dragged. Builds nothing; runs the given executable on a virtual X
# screen with fresh settings and program folders, so no real config is touched.
#
#   scripts/readme-shots.sh path/to/velmora      -> docs/main-window.png, docs/line-order.png
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=$(realpath "${1:?usage: $0 path/to/velmora}")
out=$root/docs
mkdir -p "$out"

work=$(mktemp -d /tmp/velmora-shots.XXXXXX)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/program" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
cp "$exe" "$work/program/velmora"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb

wait_for() { # seconds command...
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
wait_for 10 test -s "$work/display"
export DISPLAY=:$(head -1 "$work/display")

(cd "$work/program" && exec ./velmora >/dev/null 2>&1) &
pids+=($!)
main_window() { xdotool search --onlyvisible --name '^Velmora v1\.0' 2>/dev/null | head -1; }
has_main_window() { [[ -n $(main_window) ]]; }
wait_for 15 has_main_window
main=$(main_window)
sleep 1

import -window "$main" "$out/main-window.png"

# Page "Line Order" by its tab, "Update Line Order" to fill the texts, then the first row dragged
# to position 3 by its label cell.
xdotool mousemove --window "$main" 436 52 click 1 sleep 0.3
xdotool mousemove --window "$main" 156 20 click 1 sleep 0.3
xdotool mousemove --window "$main" 60 117 sleep 0.2 mousedown 1
xdotool sleep 0.1 mousemove --window "$main" 60 125 sleep 0.1 mousemove --window "$main" 60 141
xdotool sleep 0.1 mousemove --window "$main" 60 149 sleep 0.2 mouseup 1 sleep 0.3
xdotool mousemove --window "$main" 60 200 sleep 0.5
import -window "$main" "$out/line-order.png"
echo "saved $out/main-window.png and $out/line-order.png"
