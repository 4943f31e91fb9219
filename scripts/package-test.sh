#!/usr/bin/env bash
# Checks Velmora as an installed desktop program, from an existing build (default build/):
#   - `cmake --install` into a scratch prefix puts exactly the files a desktop needs there; the
#     desktop entry, the metainfo, the form file type and the manual page pass their checkers;
#   - `cpack -G DEB` makes velmora_<version>_<arch>.deb and lintian finds no error in it;
#   - the package, unpacked with dpkg-deb -x (nothing is installed on the machine), runs:
#     --version; the window on a virtual X screen, closed by the window manager with exit status 0;
#     a form file opened through the desktop entry's command, as a file manager would;
#     LastFile.frm beside the program while its folder can be written, and in the user's data
#     folder, found again by "Open Last File", when it cannot; at QT_SCALE_FACTOR=2 a window twice
#     as large whose pictures are drawn from their @2x copies, not blurred.
#
#   scripts/package-test.sh [build folder]
#
# A window that does not close is kept as a screenshot in $PACKAGE_ARTIFACTS (default
# BUILD/package-artifacts).
# Needs what scripts/install-deps.sh installs. Exits non-zero when any check fails.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
[[ -f $build/CMakeCache.txt ]] || { echo "package: no build in $build"; exit 2; }
version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
arch=$(dpkg --print-architecture)
id=example.zorvel.Velmora
deb=$build/velmora_${version}_${arch}.deb
artifacts=${PACKAGE_ARTIFACTS:-$build/package-artifacts}

work=$(mktemp -d /tmp/velmora-package.XXXXXX)
chmod 755 "$work" # another user may have to reach the unpacked program (see below)
prefix=$work/install
unpacked=$work/unpacked
bindir=$unpacked/usr/bin

# shellcheck source=tests/e2e/checks.sh
source "$root/tests/e2e/checks.sh"

cleanup() {
    [[ -n $clip_pid ]] && kill "$clip_pid" 2>/dev/null
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    wait 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# === Install into a scratch prefix ==============================================================
echo "== install"
expected_files() {
    local size
    echo bin/velmora
    echo share/applications/$id.desktop
    echo share/doc/velmora/changelog.gz
    echo share/doc/velmora/copyright
    for size in 16 22 24 32 48 64 128 256; do
        echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
    echo share/icons/hicolor/scalable/apps/$id.svg
    echo share/man/man1/velmora.1.gz
    echo share/metainfo/$id.metainfo.xml
    echo share/mime/packages/$id.xml
    local shape
    for shape in bbcode html-definition-list key-value markdown-table; do
        echo share/velmora/layouts/$shape.frm
        echo share/velmora/layouts/$shape.site
    done
}
installed_files() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }

if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    pass "cmake --install puts the program under a prefix"
else
    fail "cmake --install puts the program under a prefix" "$(tail -5 "$work/install.log")"
fi
log "installed files:"
installed_files "$prefix" | indent
check_eq "exactly the desktop program's files are installed" \
    "$(expected_files | LC_ALL=C sort)" "$(installed_files "$prefix")"
check "the executable is executable" test -x "$prefix/bin/velmora"
for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [[ $(file -b "$icon" 2>/dev/null) == "PNG image data, $size x $size, "* ]] ||
        fail "the ${size}x${size} icon is a PNG of that size" "$(file -b "$icon" 2>&1)"
done

# === What desktops read: entry, metainfo, file type, manual page ===============================
echo "== desktop files"
desktop=$prefix/share/applications/$id.desktop
if out=$(desktop-file-validate "$desktop" 2>&1); then
    pass "desktop-file-validate accepts the desktop entry"
else
    fail "desktop-file-validate accepts the desktop entry"
fi
[[ -n $out ]] && indent <<<"$out"
check_eq "the desktop entry opens form files with the program" \
    "Exec=velmora %f|Icon=$id|MimeType=application/x-velmora-form;" \
    "$(grep -E '^(Exec|MimeType|Icon)=' "$desktop" | sort | paste -sd'|')"

metainfo=$prefix/share/metainfo/$id.metainfo.xml
if out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
    pass "appstreamcli validate --no-net accepts the metainfo"
else
    fail "appstreamcli validate --no-net accepts the metainfo"
fi
indent <<<"$out"
check_eq "the metainfo's release is the project's version" "$version" \
    "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")"

# The file type as the desktop's MIME database takes it in.
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/$id.xml" "$work/mime/packages/"
if update-mime-database "$work/mime" >"$work/mime.log" 2>&1; then
    check "*.frm is a Velmora form to the MIME database" \
        grep -q ':application/x-velmora-form:\*\.frm$' "$work/mime/globs2"
else
    fail "update-mime-database takes the form file type" "$(cat "$work/mime.log")"
fi

manpage=$prefix/share/man/man1/velmora.1.gz
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>&1 >/dev/null)
check_eq "the manual page formats without warnings" "" "$out"
check "the manual page names every command and shortcut" sh -c \
    'text=$(MANWIDTH=200 man -l "$1" 2>/dev/null); for w in --help --version "velmora export" \
        "velmora import" "velmora pad" --facts LastFile.frm Velmora.ini .col Ctrl+N Ctrl+O Ctrl+S \
        Ctrl+E Ctrl+U Ctrl+P F1 "EXIT STATUS"; do
        printf "%s" "$text" | grep -qsF -- "$w" || { echo "     missing: $w"; exit 1; }; done' \
    sh "$manpage"

# === The Debian package =========================================================================
echo "== Debian package"
rm -f "$deb"
if (cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 && [[ -f $deb ]]; then
    pass "cpack -G DEB makes $(basename "$deb")"
else
    fail "cpack -G DEB makes $(basename "$deb")" "$(tail -5 "$work/cpack.log")"
fi
depends=$(dpkg-deb -f "$deb" Depends 2>/dev/null)
log "Depends: $depends"
check "the package depends on the fonts" grep -qw fonts-liberation <<<"$depends"
check "the package depends on the Qt libraries it links" grep -qw libqt6widgets6 <<<"$depends"
check_eq "the package's version is the project's" "$version" "$(dpkg-deb -f "$deb" Version)"

# lintian says it should not run as root; it checks the same all the same.
if out=$(lintian --fail-on error --display-info "$deb" 2>&1); then
    pass "lintian finds no error in the package"
else
    fail "lintian finds no error in the package"
fi
grep -v 'running with root privileges' <<<"$out" | indent

rm -rf "$unpacked"
if dpkg-deb -x "$deb" "$unpacked"; then
    pass "dpkg-deb -x unpacks the package"
else
    fail "dpkg-deb -x unpacks the package"
fi
check_eq "the package holds what the install rules put" \
    "$(installed_files "$prefix")" "$(installed_files "$unpacked/usr")"
check "the packaged executable is stripped" \
    sh -c 'file -b "$1" | grep -q ", stripped"' sh "$bindir/velmora"
# The metainfo together with the rest of the package: its launchable is the desktop entry there.
if out=$(appstreamcli validate-tree --no-net "$unpacked" 2>&1); then
    pass "appstreamcli validate-tree accepts the package's tree"
else
    fail "appstreamcli validate-tree accepts the package's tree" "$out"
fi

# === The unpacked program =======================================================================
echo "== unpacked program"
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$bindir/velmora" --version 2>&1)
rc=$?
check_eq "velmora --version prints the version without a display" "Velmora $version|0" "$out|$rc"

home=$work/home
export HOME=$home
export XDG_CONFIG_HOME=$home/config
export XDG_DATA_HOME=$home/data
export XDG_RUNTIME_DIR=$home/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
data_last=$XDG_DATA_HOME/Zorvel/Velmora/LastFile.frm
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
export QT_QPA_PLATFORM=xcb

# A virtual screen large enough for the window at twice its size, and a window manager.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 2000x1400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_until 10 test -s "$work/display" || { echo "package: Xvfb did not start"; exit 2; }
export DISPLAY=:$(head -1 "$work/display")
openbox >"$work/wm.log" 2>&1 &
pids+=($!)
wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "package: the window manager did not start"; exit 2; }
log "display $DISPLAY"


# How the program's folder is made one it cannot write to: for root, a read-only mount of the
# folder onto itself in a mount namespace of the program alone, or, where mounting is not
# permitted (a container), the program run as user nobody; for anyone else, the folder's mode.
if [[ -n ${VELMORA_LOCK_MODE:-} ]]; then
    lock_mode=$VELMORA_LOCK_MODE # mount, nobody or mode: to try a way that is not the first choice
elif [[ $(id -u) -ne 0 ]]; then
    lock_mode=mode
elif unshare --mount --propagation private sh -c \
    'mount --bind -o ro "$1" "$1" && ! touch "$1/.probe"' sh "$bindir" 2>/dev/null; then
    lock_mode=mount
else
    lock_mode=nobody
fi

# Starts the unpacked program from its folder: "open" leaves the folder as unpacked, "locked"
# makes it one the program cannot write to. More environment may be given as NAME=VALUE.
start_app() { # open|locked [NAME=VALUE...]
    local how=$1; shift
    if [[ $how == open ]]; then
        (cd "$bindir" && exec env "$@" ./velmora) >>"$work/app.log" 2>&1 &
    else
        case $lock_mode in
        mount)
            unshare --mount --propagation private sh -c \
                'mount --bind -o ro "$1" "$1" && cd "$1" && shift && exec env "$@" ./velmora' \
                sh "$bindir" "$@" >>"$work/app.log" 2>&1 &
            ;;
        nobody)
            chown -R nobody "$home"
            setpriv --reuid=nobody --regid=nogroup --clear-groups sh -c \
                'cd "$1" && shift && exec env "$@" ./velmora' sh "$bindir" "$@" \
                >>"$work/app.log" 2>&1 &
            ;;
        mode)
            chmod a-w "$bindir"
            (cd "$bindir" && exec env "$@" ./velmora) >>"$work/app.log" 2>&1 &
            ;;
        esac
    fi
    app_pid=$!
    if ! main=$(find_window '^Velmora v1\.0' 20); then
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
        app_pid=
        return 1
    fi
    sleep 0.5
}

# Asks the window manager to close the window; true when the program ended with exit status 0.
close_app() {
    local status
    wmctrl -i -c "$main"
    if ! wait_until 15 app_ended; then
        mkdir -p "$artifacts"
        import -window root "$artifacts/not-closed-$SECONDS.png" 2>/dev/null &&
            log "screenshot $artifacts/not-closed-$SECONDS.png"
        kill "$app_pid" 2>/dev/null
        wait "$app_pid" 2>/dev/null
        app_pid=
        [[ $lock_mode == mode ]] && chmod u+w "$bindir"
        return 1
    fi
    wait "$app_pid"
    status=$?
    app_pid=
    [[ $lock_mode == mode ]] && chmod u+w "$bindir"
    return "$status"
}

# Company name box on the first page, and the "Open Last File" button, in window coordinates.
COMPANY_NAME_X=390 COMPANY_NAME_Y=77
TB_LASTFILE_X=54 TB_Y=20

type_company_name() { # text: replaces the company name box's text
    click "$main" $COMPANY_NAME_X $COMPANY_NAME_Y
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 "$1"
    sleep 0.3
}
company_name_box() { # prints the company name box's text, through the clipboard
    [[ -n $clip_pid ]] && kill "$clip_pid" 2>/dev/null
    printf '(nothing copied)' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    clip_pid=$!
    sleep 0.3
    click "$main" $COMPANY_NAME_X $COMPANY_NAME_Y
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    timeout 5 xclip -o -selection clipboard 2>/dev/null
}

# --- A folder it can write to: the autosave stays beside the program (a portable copy) ----------
echo "== run from a folder it can write to"
if start_app open; then
    pass "the unpacked program shows its window"
    check_eq "the window's class matches the desktop entry's StartupWMClass" \
        "$(sed -n 's/^StartupWMClass=//p' "$desktop")" \
        "$(xprop -id "$main" WM_CLASS | sed 's/.*", "\(.*\)"$/\1/')"
    type_company_name "Portable Ltd"
    check "the window closes with exit status 0" close_app
    check "LastFile.frm lies beside the program" grep -qsF '"Portable Ltd"' "$bindir/LastFile.frm"
    check "nothing is put in the data folder" test ! -e "$data_last"
else
    fail "the unpacked program shows its window" "$(tail -5 "$work/app.log")"
fi

# --- A form file opened from a file manager: the desktop entry's command with the file --------
echo "== a form file opened through the desktop entry"
mkdir -p "$work/forms"
form=$work/forms/shop.frm
if cp "$bindir/LastFile.frm" "$form" 2>/dev/null; then
    command=$(sed -n 's/^Exec=//p' "$desktop")
    command=${command//%f/\"$form\"}
    log "$command"
    (cd "$work" && PATH="$bindir:$PATH" exec sh -c "exec $command") >>"$work/app.log" 2>&1 &
    app_pid=$!
    if main=$(find_window '^Velmora v1\.0' 20); then
        sleep 0.5
        check_eq "the form file is open in the window" "Portable Ltd" "$(company_name_box)"
        check "the window closes with exit status 0" close_app
    else
        fail "the desktop entry's command starts the window" "$(tail -5 "$work/app.log")"
        kill "$app_pid" 2>/dev/null
        app_pid=
    fi
else
    fail "the form file is open in the window" "no form file from the run before"
fi

# --- A folder it cannot write to: the autosave goes to the data folder and comes back ----------
echo "== run from a folder it cannot write to ($lock_mode)"
if start_app locked; then
    pass "the program starts from a folder it cannot write to"
    type_company_name "Fjordheim"
    check "the window closes with exit status 0 (no error box about LastFile.frm)" close_app
    check "LastFile.frm lands in the data folder" grep -qsF '"Fjordheim"' "$data_last"
    check "LastFile.frm beside the program is left alone" \
        grep -qsF '"Portable Ltd"' "$bindir/LastFile.frm"
else
    fail "the program starts from a folder it cannot write to" "$(tail -5 "$work/app.log")"
fi
if [[ -f $data_last ]] && start_app locked; then
    click "$main" $TB_LASTFILE_X $TB_Y
    check_eq "Open Last File reads it back from the data folder" "Fjordheim" "$(company_name_box)"
    check "the window closes again with exit status 0" close_app
else
    fail "Open Last File reads it back from the data folder" "no autosave, or no window"
fi

# --- Twice the size: the pictures are the @2x copies, not enlarged ones ----------------------
echo "== QT_SCALE_FACTOR=2"
# Each picture shown at twice its size, with the colours of its @2x copy and the button's
# background only. An enlarged 1x picture would add colours mixed from neighbouring pixels.
colours_of_xpm() { grep -m1 -o '^"[0-9]\+ [0-9]\+ [0-9]\+' "$1" | cut -d' ' -f3; }
unique_colours() { convert "$1" -crop "$2" +repage -format %k info:; }
toolbar_pictures=("new 4 33" "lastfile 38 33" "openfile 72 33" "savefile 106 33"
    "updatelist 140 33" "preview 174 31" "export 206 33" "help 274 33")
if start_app open XDG_CONFIG_HOME="$home/config-2x" QT_SCALE_FACTOR=2; then
    check_eq "the window is twice as large" "1376x954" \
        "$(xwininfo -id "$main" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')"
    xdotool mousemove 0 0
    sleep 0.5
    import -window "$main" "$work/scale2.png"
    blurred=()
    for spec in "${toolbar_pictures[@]}"; do
        read -r name left width <<<"$spec"
        # The button without its outermost pixels, where a frame may be drawn. Allowed: the
        # picture's colours but "None", and the background.
        area="$((2 * width - 8))x58+$((2 * left + 4))+12"
        allowed=$(colours_of_xpm "$root/resources/$name@2x.xpm")
        seen=$(unique_colours "$work/scale2.png" "$area")
        ((seen <= allowed)) || blurred+=("$name: $seen colours, at most $allowed")
    done
    check_eq "the toolbar pictures are sharp at twice the size" "" "${blurred[*]}"
    click "$main" $(((274 + 16) * 2)) $((TB_Y * 2)) # Help: the About page
    sleep 0.5
    import -window "$main" "$work/scale2-about.png"
    # The About picture (13,73 and 200 by 200 in the window), without its border: at most the
    # 256 colours of the picture.
    seen=$(unique_colours "$work/scale2-about.png" "384x384+34+154")
    check "the About picture is sharp at twice the size ($seen colours)" test "$seen" -le 256
    check "the window closes with exit status 0" close_app
else
    fail "the program starts at QT_SCALE_FACTOR=2" "$(tail -5 "$work/app.log")"
fi

echo "package: $passed passed, $failed failed"
((failed == 0))
