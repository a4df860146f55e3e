#!/usr/bin/env bash
# The real kestal program on a virtual X server under a real window manager (openbox): each
# dialog opened from the main window must lie wholly on the screen and be centred on the main
# window. Runs at scale 1 and 2; screenshots are kept in OUTPUT_DIR as desktop_<scale>_<dialog>.png.
# Usage: desktop_test.sh KESTAL KESTAL_CLI OUTPUT_DIR
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/e2e_session.sh"
cli=$2
out=$3
mkdir -p "$out"

own_display 1280x800x24
export DISPLAY="$display"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# The window manager names itself before it has finished starting; a window mapped in between
# can stay unmapped.
sleep 1
unset QT_QPA_PLATFORM
export LSAN_OPTIONS="$lsan_options"

# The frame of a window as x y width height (the window manager's decoration included).
frame_of() {
    local id=$1 x=-1 y=-1 w=0 h=0 l=0 r=0 t=0 b=0
    # A window that has gone gives a frame off the screen, which check reports.
    eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/{print "x="$NF} /Absolute upper-left Y/{print "y="$NF}
                                      /^ *Width:/{print "w="$NF} /^ *Height:/{print "h="$NF}')"
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

failures=0
check() {  # scale name owner-frame window-frame [centred]
    local scale=$1 name=$2 centred=${5:-yes} mx my mw mh dx dy dw dh
    read -r mx my mw mh <<<"$3"
    read -r dx dy dw dh <<<"$4"
    local sw=1280 sh=800
    if ((dx < 0 || dy < 0 || dx + dw > sw || dy + dh > sh)); then
        echo "FAIL: $name at scale $scale lies off the screen: $dx $dy ${dw}x$dh"
        failures=$((failures + 1))
    fi
    [ "$centred" = yes ] || return 0
    local cx=$(((mx + mw / 2) - (dx + dw / 2))) cy=$(((my + mh / 2) - (dy + dh / 2)))
    if ((cx < -4 || cx > 4 || cy < -4 || cy > 4)); then
        echo "FAIL: $name at scale $scale is not centred on the main window (off by $cx, $cy)"
        failures=$((failures + 1))
    fi
}

# name, the keys that open it, the keys that close it
dialogs=(
    "editor|alt+n|alt+c"
    "find|alt+e f|alt+c"
    "calculator|alt+u d|alt+o"
    "statistics|alt+u s|Return"
    "options|alt+o s|alt+o"
)

for scale in 1 2; do
    export XDG_CONFIG_HOME="$work/config$scale"
    "$cli" sample "$work/events$scale.CAL" >/dev/null
    QT_SCALE_FACTOR=$scale "$kestal" "$work/events$scale.CAL" &
    kpid=$!
    pids+=($kpid)
    main=$(timeout 20 xdotool search --sync --onlyvisible --name "Vortane Kestal 1.05" | head -1 || true)
    if [ -z "$main" ]; then
        echo "FAIL: no main window at scale $scale on $DISPLAY"
        import -window root "$out/desktop_${scale}_no_main_window.png" || true
        for w in $(xdotool search --name "" 2>/dev/null); do
            name=$(xdotool getwindowname "$w" 2>/dev/null)
            [ -n "$name" ] && echo "  window $w '$name' $(xwininfo -id "$w" | grep -o 'Map State: .*')"
        done
        kill -0 "$kpid" 2>/dev/null && echo "  kestal is running" || echo "  kestal has ended"
        exit 1
    fi
    sleep 1
    import -window root "$out/desktop_${scale}_main.png"
    mainframe=$(frame_of "$main")
    check "$scale" "main window" "0 0 1280 800" "$mainframe" no
    for entry in "${dialogs[@]}"; do
        IFS='|' read -r name open close <<<"$entry"
        for key in $open; do xdotool key "$key"; sleep 0.3; done
        dialog=""
        for _ in $(seq 1 40); do
            dialog=$(xdotool getactivewindow 2>/dev/null || true)
            # A window activated only for a moment (gone before it is asked about) is not the dialog.
            [ -n "$dialog" ] && [ "$dialog" != "$main" ] && xwininfo -id "$dialog" >/dev/null 2>&1 && break
            sleep 0.1
        done
        if [ -z "$dialog" ] || [ "$dialog" = "$main" ]; then
            echo "FAIL: $name did not open at scale $scale"
            failures=$((failures + 1))
            continue
        fi
        sleep 0.5
        import -window root "$out/desktop_${scale}_${name}.png"
        check "$scale" "$name" "$(frame_of "$main")" "$(frame_of "$dialog")"
        for key in $close; do xdotool key "$key"; sleep 0.3; done
        sleep 0.3
    done
    xdotool key F3
    for _ in $(seq 1 50); do kill -0 $kpid 2>/dev/null || break; sleep 0.1; done
    kill $kpid 2>/dev/null || true
done
if ((failures > 0)); then
    echo "$failures failure(s); screenshots in $out"
    exit 1
fi
echo "PASS: every dialog on the screen and centred on the main window; screenshots in $out"
