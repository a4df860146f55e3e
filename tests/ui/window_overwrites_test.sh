#!/usr/bin/env bash
# The real kestal program under a virtual X server with a window manager, over a database that
# another program (kestal-cli import) changes while the window has unsaved changes:
#   - Export > Comma Delimited Text onto the open database is refused and the file stays;
#   - Save As through a symbolic link to the database asks the changed-on-disk question, and
#     Cancel keeps the other program's change;
#   - ended by SIGTERM, the window keeps its changes; the other program changes the database
#     again; the next start says so, and after Yes the first save asks before replacing it;
#   - a recovery folder open to others (mode 0777) never receives the events: they go to
#     $XDG_RUNTIME_DIR/kestal instead.
# Usage: window_overwrites_test.sh KESTAL KESTAL_CLI OUTPUT_DIR
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/e2e_session.sh"
demonstration_database "$@"
events=$("$cli" list "$work/events.CAL" | grep -c .)
ln -s "$work/events.CAL" "$work/link.CAL"
for n in 1 2; do
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTART;VALUE=DATE:20400101\r\nSUMMARY:Imported %s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
        "$n" "$n" >"$work/other$n.ics"
done
mkdir -p "$work/state/kestal" "$work/runtime"
chmod 0777 "$work/state/kestal"
chmod 0700 "$work/runtime"

cat >"$work/session.sh" <<SESSION
$session_start
export XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
$session_windows
# Types a path into the file dialog that is opening, takes it, and confirms its own replace
# question.
choose() {
    timeout 10 xdotool search --sync --name "\$1" >/dev/null || { echo "no dialog \$1"; exit 1; }
    sleep 0.5
    xdotool type --delay 5 "\$2"
    xdotool key Return
    sleep 0.7
    xdotool key alt+y 2>/dev/null || true
    sleep 0.7
}
count() { "$cli" list "$work/events.CAL" | grep -c .; }

start "Vortane Kestal 1.05"
delete_first_event
# File > Export > Comma Delimited Text, onto the open database.
xdotool key alt+f
    sleep 0.3
    xdotool key Down Down Down Down Right
    sleep 0.3
    xdotool key Down Return
choose "Export to Fixed Text Format" "$work/events.CAL"
import -window root "$out/overwrite_export.png"
xdotool key Return
sleep 0.5
cmp -s "$work/before.CAL" "$work/events.CAL" && echo "export refused"
"$cli" import ics "$work/other1.ics" "$work/events.CAL" >/dev/null
echo "after the first import: \$(count)"
# File > Save As, through the link.
xdotool key alt+f a
choose "Save Event Database" "$work/link.CAL"
import -window root "$out/overwrite_save_as.png"
xdotool key Escape
sleep 0.5
echo "after Save As: \$(count)"
kill -TERM \$pid
for i in \$(seq 1 100); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
wait \$pid || echo "status \$?"
ls "$work/state/kestal" | sed 's/^/in the open folder: /'
ls "$work/runtime/kestal" | sed 's/^/in the runtime folder: /'
"$cli" import ics "$work/other2.ics" "$work/events.CAL" >/dev/null
start "Vortane Kestal"
import -window root "$out/overwrite_recovery_offer.png"
xdotool key Return
sleep 0.7
xdotool key ctrl+s
sleep 0.7
import -window root "$out/overwrite_recovered_save.png"
xdotool key Escape
sleep 0.5
echo "after the recovered save: \$(count)"
kill -9 \$pid
SESSION
result=$(xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" 2>&1) || true
echo "$result"
fail() { echo "FAIL: $1"; exit 1; }
[[ "$result" == *"export refused"* ]] || fail "the comma-delimited export replaced the open database"
[[ "$result" == *"after Save As: $((events + 1))"* ]] || fail "Save As through a link dropped the other program's change"
[[ "$result" == *"status 143"* ]] || fail "SIGTERM did not end kestal with status 143"
[[ "$result" != *"in the open folder: "* ]] || fail "the events went to a folder open to others"
[[ "$result" == *"in the runtime folder: events.CAL."*".recovery"* ]] || fail "no recovery file in the runtime folder"
[[ "$result" == *"after the recovered save: $((events + 2))"* ]] || fail "the first save dropped the other program's change"
echo "PASS: screenshots $out/overwrite_*.png"
