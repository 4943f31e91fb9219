#!/usr/bin/env bash
# Takes the README's pictures of a built Velmora: the main window as it starts and page
# "Line Order" with a row dragged. Builds nothing; runs the given executable on a virtual X
# screen with fresh settings and program folders, so no real config is touched.
#
#   scripts/readme-shots.sh path/to/velmora
#       -> docs/main-window.png, docs/line-order.png, docs/layout-sample.png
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
# The ready-made shapes beside it, as a build has them.
cp -r "$(dirname "$exe")/layouts" "$work/program/" 2>/dev/null || true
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

# "New Layout from Sample" (Ctrl+Shift+N) with a site's text pasted: a label that names two lines
# and one that names none get their pick lists.
printf '%s\n' '<b>Software Title:</b> ...<br>' '<b>Version</b> ...<br>' \
    '<b>Release Date</b> ...<br>' '<b>File Size</b> ...<br>' '<b>Download URL</b> ...<br>' \
    '<b>Homepage</b> ...<br>' '<b>Name</b> ...<br>' '<b>Licence Code</b> ...<br>' |
    xclip -quiet -selection clipboard -t UTF8_STRING -i >/dev/null 2>&1 &
pids+=($!)
sleep 0.3
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key ctrl+shift+n
sample_dialog() { xdotool search --onlyvisible --name '^New Layout from Sample$' 2>/dev/null | head -1; }
has_sample_dialog() { [[ -n $(sample_dialog) ]]; }
wait_for 10 has_sample_dialog
dialog=$(sample_dialog)
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key ctrl+v
sleep 0.8
import -window "$dialog" "$out/layout-sample.png"
xdotool key Escape
echo "saved $out/main-window.png, $out/line-order.png and $out/layout-sample.png"
