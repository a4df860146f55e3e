# Sourced by the tests of the real program, whose first argument is KESTAL: $kestal; a work
# folder $work, removed at exit together with every process whose id is added to $pids (the X
# server, a window manager, kestal); and the pieces a test picks from:
#   own_display SCREEN    an X server of the test's own, which picks a free display number
#                         itself (tests run in parallel); $display names it ("-screen" SCREEN)
#   demonstration_database "$@"   for a test called as TEST KESTAL KESTAL_CLI OUTPUT_DIR: $cli,
#                         $out (made), the demonstration database in $work/events.CAL and a copy
#                         of it in before.CAL
#   $lsan_options         the leak checker's suppressions of the display and font libraries
#   $session_start        the lines a session script begins with (its own profile, the real
#                         display, the leak checker's suppressions)
#   $session_windows      the lines after it for a session with openbox and kestal's window:
#                         start TITLE, delete_first_event and ended (below)
#   fail TEXT             says so, with the logs that $logs names (kestal's), and ends the test
kestal=$1
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

logs=("$work/kestal.log")
fail() {
    echo "FAIL: $*"
    for log in "${logs[@]}"; do
        [ -f "$log" ] && sed "s/^/  $(basename "$log" .log): /" "$log"
    done
    exit 1
}

own_display() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
    display=":$(head -1 "$work/display")"
}

demonstration_database() {
    cli=$2
    out=$3
    mkdir -p "$out"
    "$cli" sample "$work/events.CAL" >/dev/null
    cp "$work/events.CAL" "$work/before.CAL"
}

lsan_options="suppressions=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/lsan.supp"
session_start="set -u
export XDG_CONFIG_HOME=\"$work/config\"
unset QT_QPA_PLATFORM
export LSAN_OPTIONS=\"$lsan_options\""
# The lines of a session script that runs the main window under a window manager, after
# $session_start: openbox, then start TITLE (kestal on the database, its window $wid found by
# TITLE and activated, its process $pid) and ended (waits for kestal to end, says its status).
session_windows='openbox --sm-disable >/dev/null 2>&1 &
sleep 1
start() {
    "'"$kestal"'" "'"$work"'/events.CAL" &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --name "$1" | head -1)
    [ -n "$wid" ] || { echo "no window $1"; kill $pid; exit 1; }
    xdotool windowactivate "$wid" 2>/dev/null || true
    sleep 0.5
}
# An unsaved change: the first event of the list selected, Alt+D, and Yes to the question.
delete_first_event() {
    xdotool mousemove --window "$wid" 120 124 click 1
    sleep 0.3
    xdotool key alt+d
    sleep 0.5
    xdotool key Return
    sleep 0.5
}
ended() {
    for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then echo "kestal still running"; kill -9 $pid; exit 1; fi
    wait $pid; echo "status $?"
}'
