#!/usr/bin/env bash
# Drives the real velmora executable on a virtual X server, only through input events from
# outside the process (xdotool), the way a user would, and then checks the files and settings it
# leaves behind byte for byte.
#
#   tests/e2e/run-e2e.sh [path/to/velmora]      (default: build-e2e/velmora)
#
# Screenshots go to $E2E_ARTIFACTS (default build-e2e/e2e-artifacts). Needs Xvfb, openbox,
# xdotool, xclip, wmctrl, xwininfo/xprop (x11-utils), ImageMagick's import and convert, perl (for a
# socket), and a C compiler with libX11 for two helpers beside this script: xkb-lock.c (locks Caps
# Lock through XKB) and plain-window.c (an ordinary window of another program).
#
# The lock-key path of the status bar is also driven on the real X server through the widget
# test tst_widgets_cwstatus (x11LockIndicators) when it is built beside the executable
# (<build>/tests/), since the main window keeps its lock panels hidden.
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
exe=$(realpath "${1:-$root/build-e2e/velmora}")
artifacts=${E2E_ARTIFACTS:-$root/build-e2e/e2e-artifacts}
mkdir -p "$artifacts"
artifacts=$(realpath "$artifacts")
[[ -x $exe ]] || { echo "e2e: no executable at $exe"; exit 2; }

work=$(mktemp -d /tmp/velmora-e2e.XXXXXX)
progdir=$work/program # the executable's folder, where LastFile.frm goes
forms=$work/forms
export XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$progdir" "$forms" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$exe" "$progdir/velmora"
cp -r "$(dirname "$exe")/layouts" "$progdir/" 2>/dev/null || true
ini=$XDG_CONFIG_HOME/Zorvel/Velmora.ini
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
widget_test=$(dirname "$exe")/tests/tst_widgets_cwstatus

# The two X helpers, built for this run.
helpers_built=true
for helper in xkb-lock plain-window; do
    cc -O -o "$work/$helper" "$root/tests/e2e/$helper.c" -lX11 >"$work/$helper.log" 2>&1 ||
        { echo "e2e: cannot build $helper: $(head -3 "$work/$helper.log")"; helpers_built=false; }
done

# shellcheck source=tests/e2e/checks.sh
source "$root/tests/e2e/checks.sh"
check_bytes() { # name expected-file actual-file
    if [[ ! -f $3 ]]; then
        fail "$1" "missing file $3"
    elif cmp -s "$2" "$3"; then
        pass "$1"
    else
        fail "$1" "$(cmp "$2" "$3" 2>&1 | head -1); expected kept as $2"
        cp "$2" "$artifacts/$(basename "$3").expected" 2>/dev/null
        cp "$3" "$artifacts/$(basename "$3").actual" 2>/dev/null
    fi
}

cleanup() {
    [[ -n $clip_pid ]] && kill "$clip_pid" 2>/dev/null
    [[ -n ${other_pid:-} ]] && kill "$other_pid" 2>/dev/null
    [[ -x $work/xkb-lock ]] && "$work/xkb-lock" caps off >/dev/null 2>&1
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

window_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
app_running() { [[ -n $app_pid ]] && kill -0 "$app_pid" 2>/dev/null; }

shoot() { import -window "$1" "$artifacts/$2" 2>/dev/null && log "screenshot $artifacts/$2"; }

# Puts text on the clipboard, served by xclip until someone else takes the selection.
set_clipboard() {
    [[ -n $clip_pid ]] && kill "$clip_pid" 2>/dev/null
    printf '%s' "$1" | xclip -quiet -selection clipboard -t UTF8_STRING -i >/dev/null 2>&1 &
    clip_pid=$!
    sleep 0.3
}
get_clipboard() { timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null; }

# Answers the dialog whose title matches $1 by typing $2 and Enter. Enter may first only take a
# completion from the name box's pop-up, so it is pressed again while the dialog stays.
answer_dialog() { # title pattern, text
    local dialog
    dialog=$(find_window "$1" 10) || return 1
    xdotool windowactivate --sync "$dialog" 2>/dev/null
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 5 "$2"
    sleep 0.3
    xdotool key Return
    local n
    for n in 1 2 3; do
        wait_until 2 window_gone "$1" && return 0
        xdotool key Return
    done
    return 1
}
# A full path typed into the open or save file dialog that is showing.
answer_file_dialog() { answer_dialog '^(Open|Save As|Apply Layout|Import Facts|Export PAD)$' "$1"; }

# The program's boxes: the error box, captioned with the application title, and the questions
# and reports, each captioned with its command ("New Release – Velmora").
box_title='^(Velmora by Zorvel Group|.+ Velmora)$'

# The error box: a window captioned with the application title. Its message cannot be read from
# outside (this Qt copies a message box's text on Ctrl+C only on Windows, and its label takes no
# selection), so the box is kept as a screenshot named after the case, and closed with Enter.
error_box_shown() {
    local box
    box=$(find_window "$box_title" 10) || return 1
    # With the window manager's frame: the caption names the box's command.
    import -frame -window "$box" "$artifacts/error-box-$1.png" 2>/dev/null &&
        log "screenshot $artifacts/error-box-$1.png"
}
error_box_closes() {
    xdotool windowactivate --sync "$(find_window "$box_title" 2)" 2>/dev/null
    sleep 0.2
    xdotool key Return
    wait_until 5 window_gone "$box_title"
}

# The text of the box under a point, read through the clipboard.
box_text() { # x y
    click "$main" "$1" "$2"
    set_clipboard "(nothing copied)"
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    get_clipboard
}

# The question box (captioned with the application title, as the error box) answered with a key:
# Return takes the default answer, alt+y the other.
question_answered() { # key
    local box
    box=$(find_window "$box_title" 10) || return 1
    xdotool windowactivate --sync "$box" 2>/dev/null
    sleep 0.2
    xdotool key "$1"
    wait_until 5 window_gone "$box_title"
}

# Several files picked in the open dialog: the folder first, then the names, quoted.
answer_files_dialog() { # folder name...
    local dialog folder=$1 names="" n
    shift
    for n in "$@"; do names+="\"$n\" "; done
    dialog=$(find_window '^(Open|Export for All Sites: Layouts)$' 10) || return 1
    xdotool windowactivate --sync "$dialog" 2>/dev/null
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 5 "$folder/"
    xdotool key Return
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 5 "$names"
    sleep 0.3
    xdotool key Return
    # The folder dialog that follows may carry the same caption: this dialog is gone by its id.
    wait_until 5 window_id_gone "$dialog"
}
window_id_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# A folder picked in the folder dialog.
answer_folder_dialog() { answer_dialog '^(Find Directory|Open|Select Folder|Export for All Sites)$' "$1"; }

# Ends the run early when nothing further can be driven.
give_up() {
    fail "$1"
    echo "e2e: $passed passed, $failed failed"
    exit 1
}

start_app() {
    (cd "$progdir" && exec ./velmora >>"$work/app.log" 2>&1) &
    app_pid=$!
    main=$(find_window '^Velmora v1\.0' 15) || return 1
    sleep 0.5
}

close_app() {
    # By the window's id: after New File its caption no longer starts with "Velmora v1.0".
    wmctrl -i -c "$main" || xdotool windowclose "$main"
    wait_until 15 app_ended
}

# The frame of any window: left, top, outer width and outer height.
window_frame() {
    local id=$1 x y w h ext l r t b
    x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
    w=$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')
    h=$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')
    ext=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r l r t b <<<"$ext"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# Where the window manager put the main window: the frame's left and top and its outer size.
frame_geometry() { window_frame "$main"; }
client_size() { echo "$(xwininfo -id "$1" | sed -n 's/.*Width: *//p') $(xwininfo -id "$1" | sed -n 's/.*Height: *//p')"; }
net_wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed 's/.*= *//'; }

# The whole window, frame included, in the middle of the screen (to the pixel, with the odd
# pixel of an odd difference on either side).
frame_centred() {
    local x y w h sw sh
    read -r x y w h <<<"$(window_frame "$1")"
    read -r sw sh <<<"$(xwininfo -root | sed -n 's/.*Width: *//p; s/.*Height: *//p' | tr '\n' ' ')"
    local dx=$((2 * x + w - sw)) dy=$((2 * y + h - sh))
    log "frame $x,$y ${w}x$h on a ${sw}x$sh screen"
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}

# The title bar the window asks for through its Motif hints: the close function and the system
# menu, no minimise or maximise (functions 0x8, 0x10; decorations 0x20, 0x40).
close_button_only() {
    local flags functions decorations
    read -r flags functions decorations _ <<<"$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')"
    log "Motif hints: flags $flags, functions $functions, decorations $decorations"
    ((functions & 0x20)) && ! ((functions & 0x18)) && ((decorations & 0x10)) &&
        ! ((decorations & 0x60)) &&
        ! xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MAXIMIZE
}

# Stacking order from the window manager, bottom to top: true when $1 lies above $2.
stacked_above() {
    local list position=0 upper=-1 lower=-1 id
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g')
    for id in $list; do
        (($(printf '%d' "$id") == $1)) && upper=$position
        (($(printf '%d' "$id") == $2)) && lower=$position
        position=$((position + 1))
    done
    ((upper >= 0 && lower >= 0 && upper > lower))
}

# Another program's ordinary window is put in front (activated); the dialog stays above it,
# while the main window goes below it.
other_pid=
above_other_windows() {
    local dialog=$1 other
    "$work/plain-window" "Another Program" &
    other_pid=$!
    other=$(find_window '^Another Program$' 10) || return 1
    xdotool windowactivate --sync "$other" 2>/dev/null
    sleep 0.5
    local ok=true
    stacked_above "$other" "$main" || { log "the other window did not come above the main window"; ok=false; }
    stacked_above "$dialog" "$other" || { log "the dialog went below the other window"; ok=false; }
    [[ $(net_wm_state "$dialog") == *_NET_WM_STATE_ABOVE* ]] || { log "no above state"; ok=false; }
    kill "$other_pid" 2>/dev/null
    wait "$other_pid" 2>/dev/null
    other_pid=
    $ok
}

# Keys typed into a dialog: Esc changes nothing, the system's close key (Alt+F4 in openbox)
# hides it, and the program goes on.
# Esc in a dialog leaves it as Cancel does: the dialog is gone and the program runs on.
esc_cancels() {
    xdotool windowactivate --sync "$1" 2>/dev/null
    sleep 0.2
    xdotool key Escape
    wait_until 5 window_gone "$2" && app_running
}
close_key_hides() {
    xdotool windowactivate --sync "$1" 2>/dev/null
    sleep 0.2
    xdotool key alt+F4
    wait_until 5 window_gone "$2" && app_running
}

# Black pixels across the text column at the bottom edge of a grid row (two pixels high).
drop_line_below_row() {
    local y=$(($(grid_row_y "$1") + 7))
    import -window "$main" -crop 200x2+250+$y +repage txt:- 2>/dev/null |
        grep -c '#000000' | { read -r n; log "$n black pixels below row $1"; ((n >= 350)); }
}

# The status bar's row left of the time panel (client pixels of the main window): the text
# panel and the place where the lock panels would stand.
status_left_of_time() { import -window "$main" -crop 614x25+1+451 +repage rgb:- 2>/dev/null | md5sum; }

# --- Fixed positions, in client pixels of the main window and the dialogs --------------------
# Tabs (their widths follow the caption text in Arial 11, Liberation Sans here).
TAB_Y=52
TAB_COMPANY=31 TAB_APPLICATION=138 TAB_DESCRIPTION=239 TAB_LINE_ORDER=436
# Toolbar buttons: left + half the width, top 4 + half the height.
TB_Y=20
TB_NEW=20 TB_LASTFILE=54 TB_OPENFILE=88 TB_SAVEFILE=122 TB_UPDATE=156 TB_PREVIEW=189 TB_EXPORT=222
TB_APPLY_LAYOUT=324 TB_EXPORT_ALL=358
# Pages start at 3, 63. Text box of line 1: 220,3 333x22 on row 1; Description box: 220,4
# 333x105 on the row at 87; the "..." buttons: 652,4 21x21 on the rows at 58 and 232.
COMPANY_NAME_X=390 COMPANY_NAME_Y=77 VERSION_Y=106 PLATFORMS_Y=135 APP_TYPE_Y=222
DESCRIPTION_X=390 DESCRIPTION_Y=200
DOTS_X=665 PLATFORMS_DOTS_Y=135 INSTALL_DOTS_Y=309
# Line Order grid: column 1 spans 4..133; row 1 is centred at 117, rows 16 high.
GRID_LABEL_X=60
grid_row_y() { echo $((117 + 16 * ($1 - 1))); }
# Dialog rows start at top 21 + 35 per row; a check or option button is at 8,8 inside its row.
option_y() { echo $((21 + 35 * ($1 - 1) + 16)); }
OPTION_X=16 OK_X=276 PLATFORMS_OK_Y=352 INSTALL_OK_Y=210

# --- The field catalogue: key|label in the grid|default before text ---------------------------
catalogue() {
    cat <<'EOF'
1|Comp. Name|CompanyName=
2|Comp. Short Name|CompanyShortName=
3|Comp. Adress Line 1|CompanyAdressLine1=
4|Comp. Adress Line 2|CompanyAdressLine2=
5|Comp. Zip Code|CompanyZipCode=
6|Comp. Province|CompanyProvince=
7|Comp. State|CompanyState=
8|Comp. Telephone|CompanyTelephone=
9|Comp. Fax|CompanyFax=
10|Comp. e-mail|Companye-mail=
11|Comp. Home Page|CompanyHomePage=
12|Comp. Logo Image|CompanyLogo=
13|Aut. First Name|AuthorFirstName=
14|Aut. Last Name|AuthorLastName=
15|Aut. Adress Line 1|AuthorAdressLine1=
16|Aut. Adress Line 2|AuthorAdressLine2=
17|Aut. Zip Code|AuthorZipCode=
18|Aut. Province|AuthorProvince=
19|Aut. State|AuthorState=
20|Aut. Telephone|AuthorTelephone=
21|Aut. Fax|AuthorFax=
22|Aut. e-mail|AuthorE-mail=
23|Aut. Home Page|AuthorHomePage=
24|Aut. |
25|App. Name|AppName=
26|App. Version|AppVersion=
27|App. Platforms|AppPlatforms=
28|App. Size|AppSize=
29|App. Requirements|AppRequirements=
30|App. Type|AppType=
31|App. Cost|AppCost=
32|App. Expiration|AppExpiration=
33|App. Install|AppInstallSuport=
34|App. e-mail|AppE-mail=
35|App. Creation Date|AppCreationDate=
36|App.|
37|URL HTTP Download 1|AppHttpDownload1=
38|URL HTTP Download 2|AppHttpDownload2=
39|URL FTP Download 1|AppFtpDownload1=
40|URL FTP Download 2|AppFtpDownload2=
41|URL Additional 1|AppAditionalLocation1=
42|URL Additional 2|AppAditionalLocation2=
43|URL Additional 3|AppAditionalLocation3=
44|URL Icon|AppIcon=
45|URL Screenshot|AppScreenshot=
46|URL Home Page|AppHomePage=
47|URL|
48|URL|
49|Desc. Main Category|AppMainCategory=
50|Desc. Second. Category|AppSecondaryCategory=
51|Desc. Short Description|AppShortDescription=
52|Desc. Description|AppDescription=
53|Desc. Keywords|AppKeywords=
54|Desc. |
55|Desc. |
56|Desc. |
57|Desc. |
EOF
    local k
    for ((k = 58; k <= 81; k++)); do echo "$k|???|"; done
}
declare -A label before text
while IFS='|' read -r k l b; do
    label[$k]=$l
    before[$k]=$b
    text[$k]=
done < <(catalogue)

# --- What the user types and picks -------------------------------------------------------------
company='Acme "Tools", Ltd; est. 1999'
para1='Velmora joins the facts once typed.'
para2='Zürich, Genève: both paragraphs come out whole.'
text[1]=$company
text[27]='Windows 95;Linux;'         # W95 and LINUX ticked, first-start texts, separator ";"
text[32]='Never expires'
text[33]='Install and Uninstall'     # "Install / Uninstall" picked
text[52]=$para1$'\r\n'$para2         # the box hands its lines over joined by CR LF
order=(2 3 4 5 1)                    # "Comp. Name" dragged from position 1 to 5
for ((k = 6; k <= 81; k++)); do order+=("$k"); done

# The export: one line per grid row, before + text + after, CR LF after each.
expected_export() {
    local k
    for k in "${order[@]}"; do printf '%s%s;\r\n' "${before[$k]}" "${text[$k]}"; done
}
quoted() { local s=${1//\"/\"\"}; printf '"%s"' "$s"; }
# The form file: the header row and every grid row, all five cells quoted, CR LF after each.
expected_form() {
    local k
    printf '"Nr.","","Before Text","TEXT","After Text"\r\n'
    for k in "${order[@]}"; do
        printf '%s,%s,%s,%s,%s\r\n' "$(quoted "$k")" "$(quoted "${label[$k]}")" \
            "$(quoted "${before[$k]}")" "$(quoted "${text[$k]}")" "$(quoted ';')"
    done
}
expected_categories() { local i; for ((i = 0; i < 24; i++)); do printf '???\r\n'; done; }
# The settings file as QSettings writes it: groups and keys in order, texts holding ; or , quoted.
expected_ini() { # left top width height
    printf '[Platforms]\nAll=Install and Uninstall\nAnother=Another\nInstall=Install\nLinux=Linux\n'
    printf 'None=None\nPlatformAnother=Another\nSep=";"\nUninst=Uninstall\nW2000=Windows 2000\n'
    printf 'W311=Windows 3.11\nW95=Windows 95\nW98=Windows 98\nWNT35=Windows NT 3.5\n'
    printf 'WNT4=Windows NT 4\n\n[_Form1]\nHeight=%s\nLeft=%s\nTop=%s\nWidth=%s\nWindowState=1\n' \
        "$4" "$1" "$2" "$3"
}

# --- The virtual screen and a window manager --------------------------------------------------
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_until 10 test -s "$work/display" || { echo "e2e: Xvfb did not start"; exit 2; }
export DISPLAY=:$(head -1 "$work/display")
openbox >"$work/wm.log" 2>&1 &
pids+=($!)
wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "e2e: the window manager did not start"; exit 2; }
log "display $DISPLAY, program folder $progdir, settings $XDG_CONFIG_HOME"

# === First run: the road of a typical use ======================================================
echo "== first run"
start_app || give_up "the main window appears"
read -r x y w h <<<"$(frame_geometry)"
check_eq "first start places the frame at 256,167" "256 167" "$x $y"
check_eq "client area is 688x477" "688 477" \
    "$(xwininfo -id "$main" | sed -n 's/.*Width: *//p') $(xwininfo -id "$main" | sed -n 's/.*Height: *//p')"

# 1. Company name typed, two-paragraph description pasted.
click "$main" $TAB_COMPANY $TAB_Y
click "$main" $COMPANY_NAME_X $COMPANY_NAME_Y
xdotool type --delay 10 "$company"
click "$main" $TAB_DESCRIPTION $TAB_Y
click "$main" $DESCRIPTION_X $DESCRIPTION_Y
set_clipboard "$para1"$'\n'"$para2"
xdotool key ctrl+v
sleep 0.3

# 2. Line Order picked by its tab; "Comp. Name" dragged from position 1 to 5.
click "$main" $TAB_LINE_ORDER $TAB_Y
xdotool mousemove --window "$main" $GRID_LABEL_X "$(grid_row_y 1)" sleep 0.2 mousedown 1
for r in 2 3 4 5; do
    xdotool sleep 0.1 mousemove --window "$main" $GRID_LABEL_X "$(($(grid_row_y $r) - 4))"
    xdotool sleep 0.1 mousemove --window "$main" $GRID_LABEL_X "$(grid_row_y $r)"
done
# Held over row 5, dragged down: a black line under row 5 marks where the row goes in.
sleep 0.3
shoot "$main" step2-dragging.png
check "the drop position is marked while dragging" drop_line_below_row 5
xdotool sleep 0.2 mouseup 1
sleep 0.3
shoot "$main" step2-line-order.png

# 3. Two platforms ticked, then one install option picked; OK in both.
click "$main" $TAB_APPLICATION $TAB_Y
click "$main" $DOTS_X $PLATFORMS_DOTS_Y
if form2=$(find_window '^Select Platforms$' 10); then
    pass "the platform dialog opens"
    sleep 0.3
    check "the platform dialog's whole window is centred on the screen" frame_centred "$form2"
    check "the platform dialog asks for a close button only" close_button_only "$form2"
    if $helpers_built; then
        check "the platform dialog stays above another program's window" above_other_windows "$form2"
    fi
    check "Esc closes the platform dialog" esc_cancels "$form2" '^Select Platforms$'
    if window_gone '^Select Platforms$'; then # so that Alt+F4 does not reach the main window
        click "$main" $DOTS_X $PLATFORMS_DOTS_Y
        form2=$(find_window '^Select Platforms$' 10) || give_up "the platform dialog opens again"
    fi
    xdotool windowmove "$form2" 40 60 2>/dev/null
    sleep 0.3
    left_at=$(window_frame "$form2")
    check "the close key hides the platform dialog" close_key_hides "$form2" '^Select Platforms$'
    click "$main" $DOTS_X $PLATFORMS_DOTS_Y
    form2=$(find_window '^Select Platforms$' 10) || give_up "the platform dialog opens again"
    sleep 0.3
    check_eq "the platform dialog comes back where it was left" "$left_at" "$(window_frame "$form2")"
    click "$form2" $OPTION_X "$(option_y 6)" # Windows 95
    click "$form2" $OPTION_X "$(option_y 1)" # LINUX
    click "$form2" $OK_X $PLATFORMS_OK_Y
    check "OK hides the platform dialog" wait_until 5 window_gone '^Select Platforms$'
else
    fail "the platform dialog opens"
fi
click "$main" $DOTS_X $INSTALL_DOTS_Y
if form3=$(find_window '^Install and Uninstall Suport$' 10); then
    pass "the install-support dialog opens"
    sleep 0.3
    check "the install-support dialog's whole window is centred on the screen" frame_centred "$form3"
    check "the install-support dialog asks for a close button only" close_button_only "$form3"
    check "the install-support dialog is kept above ordinary windows" \
        test -n "$(net_wm_state "$form3" | grep _NET_WM_STATE_ABOVE)"
    check "Esc closes the install-support dialog" esc_cancels "$form3" \
        '^Install and Uninstall Suport$'
    if window_gone '^Install and Uninstall Suport$'; then
        click "$main" $DOTS_X $INSTALL_DOTS_Y
        form3=$(find_window '^Install and Uninstall Suport$' 10) || give_up "the install-support dialog opens again"
    fi
    click "$form3" $OPTION_X "$(option_y 4)" # Install / Uninstall
    click "$form3" $OK_X $INSTALL_OK_Y
    check "OK hides the install-support dialog" wait_until 5 window_gone '^Install and Uninstall Suport$'
else
    fail "the install-support dialog opens"
fi

# 4. Update Line Order, then Send Line Order to Preview.
click "$main" $TB_UPDATE $TB_Y
click "$main" $TB_PREVIEW $TB_Y
shoot "$main" step4-preview.png

# 5. Export to TextFile into a new file.
click "$main" $TB_EXPORT $TB_Y
check "the export dialog takes a new file name" answer_file_dialog "$forms/submission.txt"
sleep 0.5
expected_export >"$work/expected.txt"
check_bytes "export holds the 81 lines in the dragged order" "$work/expected.txt" "$forms/submission.txt"

# 6. Save File.
click "$main" $TB_SAVEFILE $TB_Y
check "the save dialog takes a new file name" answer_file_dialog "$forms/shareware.frm"
sleep 0.5
expected_form >"$work/expected.frm"
expected_categories >"$work/expected.col"
check_bytes "form file holds the grid cell for cell" "$work/expected.frm" "$forms/shareware.frm"
check_bytes "category file lies beside it" "$work/expected.col" "$forms/shareware.col"

# The lock keys, locked through XKB while the program runs. The main window keeps its Caps, Num
# and Scroll panels hidden (they are switched off once, at creation), so locking Caps Lock must
# leave its status bar as it was; the refresh still reads the real lock state, which the widget
# test below shows on a bar with the panels visible.
if $helpers_built; then
    xdotool mousemove --window "$main" 300 462 # over the status bar: a steady hint
    sleep 0.6
    before_lock=$(status_left_of_time)
    check_eq "Caps Lock locks through XKB" on "$("$work/xkb-lock" caps on)"
    sleep 0.8
    shoot "$main" caps-locked.png
    check_eq "a locked Caps Lock leaves the main window's status bar as it was (its Caps panel is hidden)" \
        "$before_lock" "$(status_left_of_time)"
    check_eq "Caps Lock unlocks through XKB" off "$("$work/xkb-lock" caps off)"
    sleep 0.8
    check_eq "the status bar is the same after the unlock" "$before_lock" "$(status_left_of_time)"
fi

# 7. The window manager's close request.
read -r x y w h <<<"$(frame_geometry)"
close_app
check "the close request ends the program" app_ended
check_bytes "LastFile.frm holds the grid at close" "$work/expected.frm" "$progdir/LastFile.frm"
expected_ini "$x" "$y" "$w" "$h" >"$work/expected.ini"
check_bytes "settings hold the frame placement and the 14 dialog texts" "$work/expected.ini" "$ini"

# === Second run: placement and Open Last File =================================================
echo "== second run"
start_app || give_up "the main window appears"
read -r x2 y2 w2 h2 <<<"$(frame_geometry)"
check_eq "the window comes back where it was closed" "$x $y $w $h" "$x2 $y2 $w2 $h2"
click "$main" $TB_LASTFILE $TB_Y
# The boxes must hold the texts again: copy them back into the grid and export once more.
click "$main" $TB_UPDATE $TB_Y
click "$main" $TB_PREVIEW $TB_Y
click "$main" $TB_EXPORT $TB_Y
check "the export dialog answers again" answer_file_dialog "$forms/again.txt"
sleep 0.5
check_bytes "Open Last File brings back order and texts" "$work/expected.txt" "$forms/again.txt"
click "$main" $TAB_COMPANY $TAB_Y
click "$main" $COMPANY_NAME_X $COMPANY_NAME_Y
set_clipboard "(nothing copied)"
xdotool key ctrl+a ctrl+c
sleep 0.3
check_eq "the company name box holds the typed name" "$company" "$(get_clipboard)"

# === Bad input from outside ====================================================================
echo "== bad input"
# A form file whose first line key is letters.
{
    printf '"Nr.","","Before Text","TEXT","After Text"\r\n'
    printf '"abc","Comp. Name","CompanyName=","x",";"\r\n'
} >"$forms/letters.frm"
click "$main" $TB_OPENFILE $TB_Y
check "the open dialog takes the file with a bad key" answer_file_dialog "$forms/letters.frm"
# The file is refused whole: "'<name>', line 2: the key 'abc' is not a number." (see
# error-box-bad-key.png).
check "a key of letters shows the error box" error_box_shown bad-key
check "the error box closes with Enter" error_box_closes
check "the program keeps running after the bad key" app_running

# A file that exists but cannot be read. File modes do not stop root, so this is a Unix socket:
# it exists, but opening it fails for everyone.
perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => $ARGV[0],
    Listen => 1) or die "socket: $!"' "$forms/unreadable.frm"
click "$main" $TB_OPENFILE $TB_Y
check "the open dialog takes the unreadable file" answer_file_dialog "$forms/unreadable.frm"
# The box says "Cannot open file <name>." (see error-box-unreadable.png).
check "an unreadable file shows the error box" error_box_shown unreadable
check "the error box closes with Enter" error_box_closes
check "the program keeps running after the unreadable file" app_running

# An export into a folder that cannot be written. Running as root, that is a path whose parent
# is a regular file; otherwise a folder without write permission.
if [[ $(id -u) -eq 0 ]]; then
    blocked=$forms/plain-file
    echo "not a folder" >"$blocked"
else
    blocked=$forms/read-only
    mkdir "$blocked"
    chmod 555 "$blocked"
fi
before_listing=$(ls -la "$forms" "$blocked" 2>&1 | grep -v ' \.\.\?$')
click "$main" $TB_EXPORT $TB_Y
check "the export dialog takes the unwritable name" answer_file_dialog "$blocked/out.txt"
# The box says "Cannot create file <name>." (see error-box-unwritable.png).
check "an unwritable export shows the error box" error_box_shown unwritable
check "the error box closes with Enter" error_box_closes
check "the program keeps running after the failed export" app_running
check_eq "the failed export leaves nothing behind" "$before_listing" \
    "$(ls -la "$forms" "$blocked" 2>&1 | grep -v ' \.\.\?$')"
[[ $(id -u) -ne 0 ]] && chmod 755 "$blocked"


# === Nothing typed is lost ======================================================================
echo "== nothing typed is lost"
# Typed into a box and saved and exported at once, with no page change in between. The Version
# box is reached from the Application Name box above it with Down.
click "$main" $TAB_APPLICATION $TAB_Y
click "$main" $COMPANY_NAME_X $COMPANY_NAME_Y
xdotool key Down
xdotool type --delay 10 "2.0.1"
click "$main" $TB_SAVEFILE $TB_Y
check "the save dialog takes the form's name" answer_file_dialog "$forms/typed.frm"
sleep 0.5
check "Save File right after typing writes the typed version" \
    grep -q '"AppVersion=","2.0.1"' "$forms/typed.frm"
# Ctrl+E with the focus still in the box: the window's key, not the box's end of line.
xdotool key ctrl+e
check "the export dialog takes a name" answer_file_dialog "$forms/typed.txt"
sleep 0.5
check "Export right after typing writes the typed version" grep -q $'^AppVersion=2.0.1;\r$' "$forms/typed.txt"

# Typed, then a dialog closed with Esc: the Esc is released after the dialog has gone, in the box
# the focus came back to, which keeps the typed text; a save then writes it.
esc_closes() { # title pattern
    local dialog
    dialog=$(find_window "$1" 10) || return 1
    xdotool windowactivate --sync "$dialog" 2>/dev/null
    sleep 0.3
    xdotool keydown Escape
    wait_until 5 window_gone "$1" || { xdotool keyup Escape; return 1; }
    sleep 0.3
    xdotool keyup Escape
    sleep 0.3
}
click "$main" $TAB_APPLICATION $TAB_Y
click "$main" $COMPANY_NAME_X $VERSION_Y
xdotool key ctrl+a
xdotool type --delay 10 "2.0.2"
click "$main" $TB_SAVEFILE $TB_Y
check "Esc closes the save dialog" esc_closes '^Save As$'
check_eq "the box keeps what was typed after the dialog's Esc" "2.0.2" \
    "$(box_text $COMPANY_NAME_X $VERSION_Y)"
click "$main" $TB_SAVEFILE $TB_Y
check "the save dialog takes another name" answer_file_dialog "$forms/typed-again.frm"
sleep 0.5
check "the save after the dialog's Esc writes the typed text" \
    grep -q '"AppVersion=","2.0.2"' "$forms/typed-again.frm"
click "$main" $COMPANY_NAME_X $VERSION_Y
xdotool key ctrl+a
xdotool type --delay 10 "2.0.3"
click "$main" $TB_NEW $TB_Y
check "Esc answers the question before unsaved work goes" esc_closes "$box_title"
check_eq "the question's Esc keeps the typed text" "2.0.3" "$(box_text $COMPANY_NAME_X $VERSION_Y)"

# Unsaved typing and New File: a question; Cancel (Esc) keeps the work, Discard drops it.
click "$main" $TAB_COMPANY $TAB_Y
click "$main" $COMPANY_NAME_X $COMPANY_NAME_Y
xdotool key ctrl+a
xdotool type --delay 10 "Unsaved Ltd"
click "$main" $TB_NEW $TB_Y
shoot "$main" question-new-file.png
check "New File asks before unsaved work goes; Esc answers Cancel" question_answered Escape
check_eq "Cancel keeps the typed work" "Unsaved Ltd" "$(box_text $COMPANY_NAME_X $COMPANY_NAME_Y)"
click "$main" $TB_NEW $TB_Y
check "New File asks again; alt+d answers Discard" question_answered alt+d
# An empty box copies nothing: the clipboard keeps what was put there before.
check_eq "Discard starts a new form" "(nothing copied)" "$(box_text $COMPANY_NAME_X $COMPANY_NAME_Y)"

# A file that is not a form (an export picked by mistake) is refused whole.
click "$main" $COMPANY_NAME_X $COMPANY_NAME_Y
xdotool type --delay 10 "Kept Ltd"
click "$main" $TB_OPENFILE $TB_Y
check "Open File asks first; alt+d answers Discard" question_answered alt+d
check "the open dialog takes the exported text" answer_file_dialog "$forms/typed.txt"
# The box says "'<name>' is not a form file." (see error-box-not-a-form.png).
check "an exported text shows the error box" error_box_shown not-a-form
check "the error box closes with Enter" error_box_closes
check_eq "the refused file left the typed work alone" "Kept Ltd" "$(box_text $COMPANY_NAME_X $COMPANY_NAME_Y)"

# === Many sites, one set of facts ===============================================================
echo "== many sites"
# The facts now: line 1 "Kept Ltd", every other line empty (New File emptied them). Two sites'
# layouts, each another order and wrapper for line 1 and old texts of their own, and a broken one.
layout() { # file wrapper-of-line-1
    local k b
    {
        printf '"Nr.","","Before Text","TEXT","After Text"\r\n'
        for k in "${order[@]}"; do
            b=${before[$k]}
            [[ $k == 1 ]] && b=$2
            printf '%s,%s,%s,%s,%s\r\n' "$(quoted "$k")" "$(quoted "${label[$k]}")" \
                "$(quoted "$b")" "$(quoted "old text $k")" "$(quoted ';')"
        done
    } >"$1"
}
site_text() { # wrapper-of-line-1
    local k
    for k in "${order[@]}"; do
        if [[ $k == 1 ]]; then printf '%sKept Ltd;\r\n' "$1"; else printf '%s;\r\n' "${before[$k]}"; fi
    done
}
layout "$forms/siteA.frm" "Vendor: "
layout "$forms/siteB.frm" "Company="
printf 'not a form\r\n' >"$forms/broken.frm"
mkdir -p "$forms/sites"
# One dialog: Add ... picks the layouts, the folder is typed, Enter exports.
sites_dialog_shown() {
    local dialog
    dialog=$(find_window '^Export for All Sites$' 10) || return 1
    xdotool windowactivate --sync "$dialog" 2>/dev/null
    sleep 0.3
}
# All or nothing: with the broken layout among them nothing is written, and the box says why.
click "$main" $TB_EXPORT_ALL $TB_Y
check "Export for All Sites opens its dialog" sites_dialog_shown
xdotool key alt+a
check "the layouts are picked together" answer_files_dialog "$forms" siteA.frm siteB.frm broken.frm
sleep 0.3
xdotool key alt+f
xdotool type --delay 5 "$forms/sites"
xdotool key Return
check "the dialog closes with Enter on Export" wait_until 5 window_gone '^Export for All Sites$'
check "a box names the broken layout" error_box_shown nothing-written-all-sites
check "the box closes with Enter" error_box_closes
check "a broken layout among them writes no text at all" \
    test -z "$(ls -A "$forms/sites")"
# The two good layouts: both written; the closing box says "2 files written."
click "$main" $TB_EXPORT_ALL $TB_Y
check "Export for All Sites opens its dialog again" sites_dialog_shown
xdotool key alt+a
check "the two good layouts are picked" answer_files_dialog "$forms" siteA.frm siteB.frm
sleep 0.3
xdotool key alt+f
xdotool type --delay 5 "$forms/sites"
xdotool key Return
check "the dialog closes with Enter on Export" wait_until 5 window_gone '^Export for All Sites$'
check "one box sums up the export for all sites" error_box_shown summary-all-sites
check "the summary closes with Enter" error_box_closes
site_text "Vendor: " >"$work/siteA.txt"
site_text "Company=" >"$work/siteB.txt"
check_bytes "site A's text holds the facts in A's layout" "$work/siteA.txt" "$forms/sites/siteA.txt"
check_bytes "site B's text holds the facts in B's layout" "$work/siteB.txt" "$forms/sites/siteB.txt"
check_eq "the open form stays as it was" "Kept Ltd" "$(box_text $COMPANY_NAME_X $COMPANY_NAME_Y)"

# Apply Layout puts site A's layout around the facts; its export is site A's text.
click "$main" $TB_APPLY_LAYOUT $TB_Y
check "the open dialog takes site A's layout" answer_file_dialog "$forms/siteA.frm"
sleep 0.3
shoot "$main" applied-layout.png
click "$main" $TB_EXPORT $TB_Y
check "the export dialog takes a name" answer_file_dialog "$forms/applied.txt"
sleep 0.5
check_bytes "Apply Layout and Export write site A's text" "$work/siteA.txt" "$forms/applied.txt"

# A site whose settings say lines=12: its text holds the first 12 rows of its layout, no more.
layout "$forms/siteC.frm" "Firm: "
printf '# a site that asks for twelve facts\nlines=12\n' >"$forms/siteC.site"
click "$main" $TB_APPLY_LAYOUT $TB_Y
check "the open dialog takes site C's layout" answer_file_dialog "$forms/siteC.frm"
sleep 0.3
shoot "$main" applied-layout-twelve-lines.png
click "$main" $TB_EXPORT $TB_Y
check "the export dialog takes site C's text" answer_file_dialog "$forms/siteC.txt"
sleep 0.5
site_text "Firm: " | head -n 12 >"$work/siteC.txt"
check_bytes "a site of twelve lines gets exactly its twelve lines" "$work/siteC.txt" "$forms/siteC.txt"

# A new release by keyboard alone. The form is saved once (Ctrl+S asks for a new form's name);
# facts.sites names the sites, the PAD file and the installer by the version. Ctrl+R, the version
# (typed over, as the dialog selects it; the installer box follows it), Enter: the texts, the PAD
# file and the form are written in one step. The facts break PAD rules, so a box says so.
printf 'folder=release\npad=release/pad.xml\ninstaller=tool-{{AppVersion}}.zip\nlayout=siteA.frm\nlayout=siteB.frm\n' \
    >"$forms/facts.sites"
head -c 3145728 /dev/zero >"$forms/tool-3.0.zip"
xdotool key ctrl+s
check "Ctrl+S asks for a new form's name" answer_file_dialog "$forms/facts.frm"
sleep 0.3
release_dialog_shown() {
    local dialog
    dialog=$(find_window '^New Release$' 10) || return 1
    xdotool windowactivate --sync "$dialog" 2>/dev/null
    sleep 0.3
    shoot "$dialog" "new-release-${1:-first}.png"
}
xdotool key ctrl+r
check "Ctrl+R opens the new release" release_dialog_shown
xdotool type --delay 5 "3.0"
sleep 0.3
shoot "$(find_window '^New Release$' 2)" new-release-installer-filled.png
xdotool key Return
check "Enter releases; a box names the PAD rules the facts break" error_box_shown release-summary
check "the box closes with Enter" error_box_closes
sleep 0.5
release_text() { # wrapper-of-line-1 version size
    site_text "$1" | sed -e "s/^${before[26]};/${before[26]}$2;/" \
        -e "s/^${before[28]};/${before[28]}$3;/" \
        -e "s/^${before[35]};/${before[35]}$(date +%Y-%m-%d);/"
}
release_text "Vendor: " 3.0 "3.00 MB" >"$work/releaseA.txt"
release_text "Company=" 3.0 "3.00 MB" >"$work/releaseB.txt"
check_bytes "the release writes site A's text with the new facts" "$work/releaseA.txt" \
    "$forms/release/siteA.txt"
check_bytes "the release writes site B's text with the new facts" "$work/releaseB.txt" \
    "$forms/release/siteB.txt"
# The facts were never site C's layout: their own order and (emptied) wrappers are saved.
check "the release saves the form in place" grep -q '^"26","App. Version","","3.0",""' "$forms/facts.frm"
check "the saved form holds the installer's size" grep -q '^"28","App. Size","","3.00 MB",""' "$forms/facts.frm"
check_eq "the saved form keeps its own order, not site C's" "1 2 3" \
    "$(sed -n '2,4p' "$forms/facts.frm" | cut -d, -f1 | tr -d '"' | tr '\n' ' ' | sed 's/ $//')"
check "no settings file is made for the facts form" test ! -e "$forms/facts.site"
check "the PAD file holds the installer's exact byte count" \
    grep -q '<File_Size_Bytes>3145728</File_Size_Bytes>' "$forms/release/pad.xml"

# A layout shown does not change the facts form: opened, site C applied, Ctrl+S writes the
# form byte for byte as it was opened. The caption names the form and the layout shown.
cp "$forms/facts.frm" "$work/facts-opened.frm"
xdotool key ctrl+o
check "Ctrl+O opens the facts form with no question" answer_file_dialog "$forms/facts.frm"
sleep 0.3
check_eq "the caption names the open form" "Velmora v1.0       by Zorvel Group  - facts.frm" \
    "$(xdotool getwindowname "$main")"
xdotool key ctrl+shift+l
check "Ctrl+Shift+L takes site C's layout" answer_file_dialog "$forms/siteC.frm"
sleep 0.3
shoot "$main" layout-shown.png
check_eq "the caption names the layout shown" \
    "Velmora v1.0       by Zorvel Group  - facts.frm  (layout siteC.frm)" \
    "$(xdotool getwindowname "$main")"
xdotool key ctrl+s
sleep 0.5
check_bytes "Ctrl+S with a layout shown writes the facts form as it was opened" \
    "$work/facts-opened.frm" "$forms/facts.frm"
check "Ctrl+S with a layout shown makes no settings file for the form" test ! -e "$forms/facts.site"
xdotool key ctrl+shift+o
sleep 0.3
check_eq "Ctrl+Shift+O goes back to the form's own order" \
    "Velmora v1.0       by Zorvel Group  - facts.frm" "$(xdotool getwindowname "$main")"

# The composers by keyboard: F4 in the Platforms box opens its dialog, Esc leaves it, and the
# focus is back in the box.
click "$main" $TAB_APPLICATION $TAB_Y
click "$main" $COMPANY_NAME_X $PLATFORMS_Y
xdotool key F4
check "F4 in the Platforms box opens the platform dialog" find_window '^Select Platforms$' 10
check "Esc closes the platform dialog opened by F4" esc_cancels \
    "$(find_window '^Select Platforms$' 2)" '^Select Platforms$'
xdotool key F4
check "F4 in the Platforms box again, after the dialog's Esc" find_window '^Select Platforms$' 10
xdotool windowactivate --sync "$(find_window '^Select Platforms$' 2)" 2>/dev/null
sleep 0.2
xdotool key Return
check "Enter takes the platform dialog's options" wait_until 5 window_gone '^Select Platforms$'

# The next release from a fresh start, as an author makes one: Ctrl+L, Ctrl+R, the version,
# Enter. The installer is found by its version; its exact size goes into the PAD file.
close_app
check "the program ends before the next release" app_ended
head -c 3565158 /dev/zero >"$forms/tool-3.1.zip"
start_app || give_up "the main window appears again"
xdotool key ctrl+l
sleep 0.5
xdotool key ctrl+r
check "Ctrl+L, then Ctrl+R opens the next release" release_dialog_shown next
xdotool type --delay 5 "3.1"
xdotool key Return
check "the next release ends in its box, with no question before it" \
    error_box_shown release-summary-again
check "the box closes with Enter again" error_box_closes
sleep 0.3
release_text "Vendor: " 3.1 "3.40 MB" >"$work/releaseA.txt"
check_bytes "the next release writes over site A's text" "$work/releaseA.txt" \
    "$forms/release/siteA.txt"
check "the next release saves the form in place" grep -q '^"26","App. Version","","3.1",""' "$forms/facts.frm"
check "the PAD file holds the next installer's exact byte count" \
    grep -q '<File_Size_Bytes>3565158</File_Size_Bytes>' "$forms/release/pad.xml"

# The list of problems by its key: a company name PAD refuses is listed first; Enter on its row
# shows the Company page with the name's box focused and its text selected (copied out here).
click "$main" $TAB_COMPANY $TAB_Y
click "$main" $COMPANY_NAME_X $COMPANY_NAME_Y
xdotool key ctrl+a
xdotool type --delay 10 'Acme <Tools>'
click "$main" $TAB_APPLICATION $TAB_Y
click "$main" $COMPANY_NAME_X $VERSION_Y
xdotool key F8
if problems=$(find_window '^Problems$' 10); then
    pass "F8 opens the list of problems"
    xdotool windowactivate --sync "$problems" 2>/dev/null
    sleep 0.5
    shoot "$problems" problems-list.png
    xdotool key Return
    sleep 0.5
    set_clipboard "(nothing copied)"
    xdotool key ctrl+c
    sleep 0.3
    check_eq "Enter on the list's first row selects the company name in its box" 'Acme <Tools>' \
        "$(get_clipboard)"
    check "the list stays open beside the window" xdotool search --onlyvisible --name '^Problems$'
    # A line whose PAD element takes a value from a list offers the values typed, all on Alt+Down.
    click "$main" $TAB_APPLICATION $TAB_Y
    click "$main" $COMPANY_NAME_X $APP_TYPE_Y
    xdotool key ctrl+a
    xdotool type --delay 20 's'
    sleep 0.5
    import -window root "$artifacts/values-typed.png" 2>/dev/null
    xdotool key Escape
    xdotool key alt+Down
    sleep 0.5
    import -window root "$artifacts/values-list.png" 2>/dev/null && log "screenshot $artifacts/values-list.png"
    xdotool key Down Down Return
    sleep 0.3
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    check_eq "Alt+Down lists the values and Enter takes one" 'Freeware' "$(get_clipboard)"
    xdotool windowactivate --sync "$problems" 2>/dev/null
    sleep 0.2
    xdotool key Escape
    check "Esc closes the list" wait_until 5 window_gone '^Problems$'
else
    fail "F8 opens the list of problems"
fi

# === A form changed on disk while the window shows it =========================================
echo "== changed on disk"
# The window holds a value picked from a list, not yet saved. A script sets a line of the open
# form from a shell: the window asks at once; Esc keeps the window's text.
"$progdir/velmora" set "$forms/facts.frm" AppName=FromTheShell >>"$work/set.log" 2>&1
check "velmora set changes the open form" grep -q '^"25",.*,"FromTheShell",' "$forms/facts.frm"
cp "$forms/facts.frm" "$work/facts-from-shell.frm"
if box=$(find_window "$box_title" 10); then
    shoot "$box" question-changed-on-disk.png
    pass "the window asks at once when its form changes on disk with unsaved text"
else
    fail "the window asks at once when its form changes on disk with unsaved text"
fi
check "Esc keeps the window's text" question_answered Escape
# Ctrl+S would write over the shell's change: it asks first, and Esc leaves the file alone.
xdotool key ctrl+s
if box=$(find_window "$box_title" 10); then
    shoot "$box" question-write-over.png
    pass "Ctrl+S asks before writing over a change made on disk"
else
    fail "Ctrl+S asks before writing over a change made on disk"
fi
check "Esc answers the question" question_answered Escape
sleep 0.3
check_bytes "the file keeps the shell's change" "$work/facts-from-shell.frm" "$forms/facts.frm"
check "the program keeps running after the questions" app_running

# Closed while minimised: the state stored is "not normal", the placement the normal one.
shoot "$main" before-minimised-close.png
xdotool windowminimize --sync "$main" 2>/dev/null
wait_until 5 sh -c "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN"
close_app
check "the program ends at the second close" app_ended
check_eq "a close while minimised stores state 0 and the normal placement" \
    "$x $y $w $h 0" \
    "$(sed -n 's/^Left=//p' "$ini") $(sed -n 's/^Top=//p' "$ini") $(sed -n 's/^Width=//p' "$ini") $(sed -n 's/^Height=//p' "$ini") $(sed -n 's/^WindowState=//p' "$ini")"

# === Third run: a stored WindowState=0 on the window manager =====================================
echo "== third run"
cp "$ini" "$work/ini-before-third-run"
start_app || give_up "the main window appears"
sleep 0.5
state=$(net_wm_state "$main")
log "window manager state: ${state:-none}"
check "the window manager maximises the window for WindowState=0" \
    test -n "$(grep _NET_WM_STATE_MAXIMIZED_VERT <<<"$state" | grep _NET_WM_STATE_MAXIMIZED_HORZ)"
# The window's size is fixed: maximised, it keeps its client size, which the window manager
# shows at its place without borders.
check_eq "the maximised fixed-size window keeps its 688x477 client area" "688 477" "$(client_size "$main")"
shoot "$main" third-run-maximised.png
close_app
check "the program ends at the third close" app_ended
check_bytes "a close while maximised stores the same placement again" "$work/ini-before-third-run" "$ini"

# === Two windows from one folder ===============================================================
echo "== two windows"
# Each keeps its own autosave: text typed into both is in two autosaves once both have closed.
type_company() { # window text
    xdotool windowactivate --sync "$1" 2>/dev/null
    sleep 0.3
    click "$1" $TAB_COMPANY $TAB_Y
    click "$1" $COMPANY_NAME_X $COMPANY_NAME_Y
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
}
window_other_than() { # id: the id of another visible main window
    local id
    for id in $(xdotool search --onlyvisible --name '^Velmora v1\.0' 2>/dev/null); do
        [[ $id != "$1" ]] && { echo "$id"; return 0; }
    done
    return 1
}
second_window() { second_main=$(window_other_than "$main"); }
second_ended() { ! kill -0 "$second_pid" 2>/dev/null; }
start_app || give_up "the first of two windows appears"
first_main=$main first_pid=$app_pid
(cd "$progdir" && exec ./velmora >>"$work/app.log" 2>&1) &
second_pid=$!
if wait_until 15 second_window; then
    pass "a second window starts from the same folder"
    type_company "$first_main" "Typed in the first window"
    type_company "$second_main" "Typed in the second window"
    shoot "$second_main" two-windows.png
    wmctrl -i -c "$first_main"
    wait_until 15 app_ended
    wmctrl -i -c "$second_main"
    check "both windows end" wait_until 15 second_ended
    autosaves=$(cat "$progdir"/LastFile*.frm 2>/dev/null)
    check "the first window's text is in an autosave" grep -q '"Typed in the first window"' <<<"$autosaves"
    check "the second window's text is in an autosave" grep -q '"Typed in the second window"' <<<"$autosaves"
    check "the second window kept its own autosave" test -f "$progdir/LastFile-2.frm"
    # The next window's Open Last File opens the newer of the two (the second window closed
    # last) and names the other in the status bar.
    start_app || give_up "the main window appears after the two"
    click "$main" $TB_LASTFILE $TB_Y
    sleep 0.5
    shoot "$main" open-last-file-of-two.png
    check_eq "Open Last File opens the newest autosave" "Typed in the second window" \
        "$(box_text $COMPANY_NAME_X $COMPANY_NAME_Y)"
    check "the older autosave is kept as it was" \
        grep -q '"Typed in the first window"' "$progdir/LastFile.frm"
    close_app
    check "the program ends after the two windows' test" app_ended
else
    fail "a second window starts from the same folder"
    kill "$second_pid" 2>/dev/null
    close_app
fi

# === A layout from the site's own text ===================================================# The site's submission form pasted into "New Layout from Sample" (Ctrl+Shift+N, Ctrl+V), written
# with Alt+W under a name typed into the save dialog, shown around the facts, then exported with
# Ctrl+E: the site text holds the sample's lines in its order, each with its label and separator.
echo "== a layout from a sample"
cat >"$work/site-form.txt" <<'SAMPLE'
# Submit your software
Program Name: ...
Version: ...
Release Date: ...
File Size: ...
Operating Systems: ...
License: ...
Price: ...
Publisher: ...
Homepage: ...
<b>Download URL</b> ...<br>
Screenshot URL: ...
Icon URL: ...
Category = ...
Short Description: ...
Description: ...
Keywords: ...
SAMPLE
printf 'lines=16\n' >"$work/sample-layout.site.expected"
{
    for label in 'Program Name: ' 'Version: ' 'Release Date: ' 'File Size: ' \
        'Operating Systems: ' 'License: ' 'Price: ' 'Publisher: ' 'Homepage: ' \
        '<b>Download URL</b> <br>' 'Screenshot URL: ' 'Icon URL: ' 'Category = ' \
        'Short Description: ' 'Description: ' 'Keywords: '; do
        printf '%s\r\n' "$label"
    done
} >"$work/sample-layout.txt.expected"
rm -f "$forms/sample-layout.frm" "$forms/sample-layout.site" "$forms/sample-layout.txt"
start_app || give_up "the main window appears for a layout from a sample"
set_clipboard "$(cat "$work/site-form.txt")"
xdotool windowactivate --sync "$main" 2>/dev/null
sleep 0.3
xdotool key ctrl+shift+n
if sample_dialog=$(find_window '^New Layout from Sample$' 10); then
    pass "Ctrl+Shift+N opens New Layout from Sample"
    xdotool windowactivate --sync "$sample_dialog" 2>/dev/null
    sleep 0.3
    xdotool key ctrl+v
    sleep 0.8
    shoot "$sample_dialog" layout-from-sample.png
    xdotool key alt+w
    check "the layout's name is asked and typed" answer_dialog '^Save the New Layout$' \
        "$forms/sample-layout.frm"
    check "the dialog is gone" wait_until 5 window_gone '^New Layout from Sample$'
    wait_until 5 test -f "$forms/sample-layout.site"
    check_bytes "the layout's site text ends after the sample's 16 lines" \
        "$work/sample-layout.site.expected" "$forms/sample-layout.site"
    check "the layout holds the sample's label and separator" \
        grep -q '"Program Name: "' "$forms/sample-layout.frm"
    shoot "$main" layout-from-sample-shown.png
    xdotool windowactivate --sync "$main" 2>/dev/null
    xdotool key ctrl+e
    check "Export to TextFile takes a name" answer_file_dialog "$forms/sample-layout.txt"
    wait_until 5 test -f "$forms/sample-layout.txt"
    check_bytes "the exported site text is the sample's lines in its order" \
        "$work/sample-layout.txt.expected" "$forms/sample-layout.txt"
else
    fail "Ctrl+Shift+N opens New Layout from Sample"
fi
close_app
check "the program ends after the layout from a sample" app_ended
=======
# === A layout changed and saved under its own name; the list of problems beside the window =====
echo "== layout edit and save"
BEFORE_X=175 # the before text box of a line: 128,y 89x22 on its row
frames_apart() { # id id: the two windows' frames do not overlap
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$(window_frame "$1")"
    read -r bx by bw bh <<<"$(window_frame "$2")"
    ((ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay))
}
# The save dialog takes the name it proposes (Enter) and replaces the file there (Alt+Y).
save_as_proposed() {
    local dialog
    dialog=$(find_window '^Save As$' 10) || return 1
    xdotool windowactivate --sync "$dialog" 2>/dev/null
    sleep 0.3
    xdotool key Return
    sleep 0.5
    xdotool key alt+y
    wait_until 5 window_gone '^Save As$'
}
printf '"Nr.","","B","T","A"\r\n"26","Version","V: ","","!"\r\n"25","Name","N: ","",""\r\n' \
    >"$forms/edited-site.frm"
start_app || give_up "the main window appears for the layout"
xdotool key ctrl+o
check "Ctrl+O takes the facts form" answer_file_dialog "$forms/facts.frm"
sleep 0.5
cp "$forms/facts.frm" "$work/facts-before-layout.frm"
xdotool key ctrl+shift+l
check "Ctrl+Shift+L takes the layout to change" answer_file_dialog "$forms/edited-site.frm"
sleep 0.5
click "$main" $TAB_APPLICATION $TAB_Y
click "$main" $BEFORE_X $VERSION_Y
xdotool key ctrl+a
xdotool type --delay 10 "Version: "
xdotool key ctrl+shift+s
check "Save File proposes the layout's own file and replaces it" save_as_proposed
sleep 0.3
check "the changed before text is in the layout's file" \
    grep -q '^"26","Version","Version: ",".*","!"' "$forms/edited-site.frm"
grep '^"26"' "$forms/edited-site.frm" | indent
check_bytes "the facts form is left as it was" "$work/facts-before-layout.frm" "$forms/facts.frm"
# Changed again, then Own Order: the window asks, and Alt+S saves the layout first.
click "$main" $BEFORE_X $VERSION_Y
xdotool key ctrl+a
xdotool type --delay 10 "Release "
xdotool key ctrl+shift+o
if box=$(find_window '^Own Order .+ Velmora$' 10); then
    pass "Own Order asks about the layout's changes, in a box named after it"
    shoot "$box" question-layout-changes.png
    xdotool windowactivate --sync "$box" 2>/dev/null
    sleep 0.2
    xdotool key alt+s
    check "the question closes on Alt+S" wait_until 5 window_gone '^Own Order .+ Velmora$'
else
    fail "Own Order asks about the layout's changes, in a box named after it"
fi
sleep 0.3
check "Save in the question writes the layout" \
    grep -q '^"26","Version","Release ",".*","!"' "$forms/edited-site.frm"
check "Own Order goes back to the form's own order" \
    sh -c "! xdotool getwindowname $main | grep -q 'layout'"
# The list of problems opens where it leaves the window's boxes free.
click "$main" $TAB_COMPANY $TAB_Y
click "$main" $COMPANY_NAME_X $COMPANY_NAME_Y
xdotool key ctrl+a
xdotool type --delay 10 'Acme <Tools>'
xdotool key F8
if problems=$(find_window '^Problems$' 10); then
    sleep 0.5
    check "the list of problems opens beside the window, over none of its boxes" \
        frames_apart "$problems" "$main"
    import -window root "$artifacts/problems-beside.png" 2>/dev/null &&
        log "screenshot $artifacts/problems-beside.png"
    xdotool windowactivate --sync "$problems" 2>/dev/null
    sleep 0.3
    xdotool key Return
    sleep 0.5
    check "after Enter on a row the list still leaves the window free" \
        frames_apart "$problems" "$main"
    read -r px py _ _ <<<"$(window_frame "$problems")"
    xdotool windowactivate --sync "$problems" 2>/dev/null
    sleep 0.2
    xdotool key Escape
    wait_until 5 window_gone '^Problems$'
    xdotool key F8
    if problems=$(find_window '^Problems$' 10); then
        read -r qx qy _ _ <<<"$(window_frame "$problems")"
        check_eq "the list comes back to its place" "$px $py" "$qx $qy"
        xdotool windowactivate --sync "$problems" 2>/dev/null
        sleep 0.2
        xdotool key Escape
        wait_until 5 window_gone '^Problems$'
    else
        fail "F8 opens the list again"
    fi
else
    fail "F8 opens the list of problems beside the window"
fi
close_app
check "the program ends after the layout's test" app_ended

# === The real lock state read by the status bar =================================================
echo "== lock keys"
if ! $helpers_built; then
    fail "the X helpers build"
elif [[ ! -x $widget_test ]]; then
    echo "skip the status bar's lock panels on this X server: no $widget_test (build target tst_widgets_cwstatus)"
else
    VELMORA_XKB_LOCK=$work/xkb-lock "$widget_test" x11LockIndicators >"$work/lock-test.log" 2>&1
    if grep -q '^PASS   : TestCwstatus::x11LockIndicators()' "$work/lock-test.log"; then
        pass "a visible Caps panel shows \" CAPS\" while Caps Lock is locked and nothing after"
    else
        fail "a visible Caps panel shows \" CAPS\" while Caps Lock is locked and nothing after" \
            "$(grep -E 'FAIL|SKIP|Loc' "$work/lock-test.log" | head -3)"
        cp "$work/lock-test.log" "$artifacts/" 2>/dev/null
    fi
    check_eq "Caps Lock is left unlocked" off "$("$work/xkb-lock" caps state)"
fi

echo "e2e: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
