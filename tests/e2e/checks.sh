# What the end-to-end test and the package test share: counted checks and their report, polling,
# and finding and clicking windows on the X display. Sourced, not run.

passed=0
failed=0
pids=()
app_pid=
clip_pid=

log() { echo "   $*"; }
pass() { passed=$((passed + 1)); echo "ok   $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1"; [[ $# -gt 1 ]] && echo "     $2"; }
check() { # name command...
    local name=$1; shift
    if "$@"; then pass "$name"; else fail "$name"; fi
}
check_eq() { # name expected actual
    if [[ "$2" == "$3" ]]; then pass "$1"; else fail "$1" "expected [$2], got [$3]"; fi
}
indent() { sed 's/^/     | /'; }

# Polls a command every 0.1 s for at most $1 seconds.
wait_until() {
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

# The id of the one visible window whose title matches an extended regex, after waiting for it
# (10 seconds unless given).
find_window() {
    local pattern=$1 timeout=${2:-10} id
    local deadline=$((SECONDS + timeout))
    while ((SECONDS < deadline)); do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }

# A click in a window's client coordinates, as real pointer motion and button events.
click() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.1 click 1; sleep 0.3; }
