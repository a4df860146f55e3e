#!/usr/bin/env bash
# The real kestal program under a virtual X server with a window manager, importing calendar
# files that crashed or froze the parser inside the window (one nested 300,000 deep, one time
# zone that changes every second) over an unsaved deletion: each import is refused with its
# reason, the window stays up and responsive, and its unsaved deletion still reaches the
# recovery file at SIGTERM.
# Usage: hostile_import_test.sh KESTAL KESTAL_CLI OUTPUT_DIR
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/e2e_session.sh"
demonstration_database "$@"
events=$("$cli" list "$work/events.CAL" | grep -c .)
python3 - "$work" <<'PYTHON'
import sys
work = sys.argv[1]
head = b"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
depth = 300000
open(work + "/deep.ics", "wb").write(head + b"BEGIN:X-A\r\n" * depth + b"END:X-A\r\n" * depth + b"END:VCALENDAR\r\n")
open(work + "/endless.ics", "wb").write(
    head + b"BEGIN:VTIMEZONE\r\nTZID:Bad\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
    b"RRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
    b"BEGIN:VEVENT\r\nUID:1\r\nDTSTART;TZID=Bad:20300101T100000\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
PYTHON

cat >"$work/session.sh" <<SESSION
$session_start
export XDG_STATE_HOME="$work/state"
$session_windows
start "Vortane Kestal 1.05"
delete_first_event
for file in deep endless; do
    xdotool key alt+f i
    timeout 10 xdotool search --sync --name "Import iCalendar" >/dev/null || { echo "no file dialog"; exit 1; }
    sleep 0.5
    xdotool type --delay 5 "$work/\$file.ics"
    xdotool key Return
    # The refusal's box (captioned as the program's boxes are); on a slow machine, as under the
    # sanitizers, it takes seconds, and a key sent before it would go to the main window.
    box=
    for i in \$(seq 1 300); do
        [ "\$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Vortane Kestal" ] && { box=yes; break; }
        sleep 0.1
    done
    [ -n "\$box" ] || echo "no refusal box after \$file"
    sleep 0.5
    import -window root "$out/hostile_import_\$file.png"
    kill -0 \$pid 2>/dev/null && echo "alive after \$file"
    xdotool key Return
    for i in \$(seq 1 100); do
        [ "\$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Vortane Kestal" ] || break
        sleep 0.1
    done
done
kill -TERM \$pid
ended
ls "$work/state/kestal" | sed 's/^/kept: /'
cp "$work/state/kestal/"*.recovery "$work/recovered.CAL"
SESSION
result=$(xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" 2>&1) || true
echo "$result"
fail() { echo "FAIL: $1"; exit 1; }
[[ "$result" != *"no refusal box"* ]] || fail "an import was not refused in a box"
[[ "$result" == *"alive after deep"* ]] || fail "the window did not survive the deeply nested file"
[[ "$result" == *"alive after endless"* ]] || fail "the window did not survive the endless time zone"
[[ "$result" == *"status 143"* ]] || fail "SIGTERM did not end kestal with status 143 (a frozen window ignores it)"
[[ "$result" == *"kept: events.CAL."*".recovery"* ]] || fail "no recovery file was written"
[ "$("$cli" list "$work/recovered.CAL" | grep -c .)" -eq $((events - 1)) ] || fail "the unsaved deletion was lost"
cmp -s "$work/before.CAL" "$work/events.CAL" || fail "the event file was changed"
echo "PASS: screenshots $out/hostile_import_deep.png $out/hostile_import_endless.png"
