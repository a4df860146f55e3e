#!/usr/bin/env bash
# The "Program Scheduler" window of the real kestal program under a virtual X server with a
# window manager (openbox): it opens from the menu (Alt+S, V), stays above the main window and
# keeps the focus when the main window is clicked, E does not close it while "~Edit" is
# disabled, its window menu maximises it, the close command (Alt+F4) closes it,
# and F3 then ends the program with the file intact.
# Usage: scheduler_end_to_end_test.sh KESTAL KESTAL_CLI OUTPUT_DIR
#        (screenshots: OUTPUT_DIR/e2e_scheduler.png and OUTPUT_DIR/e2e_scheduler_maximised.png)
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/e2e_session.sh"
demonstration_database "$@"

cat >"$work/session.sh" <<SESSION
$session_start
openbox --sm-disable >/dev/null 2>&1 &
sleep 1
"$kestal" "$work/events.CAL" &
pid=\$!
stop() { echo "\$1"; kill \$pid 2>/dev/null; exit 1; }
visible() { xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -1; }
main=\$(timeout 20 xdotool search --sync --onlyvisible --name "Vortane Kestal 1.05" | head -1)
[ -n "\$main" ] || stop "no main window"
sleep 1
xdotool windowactivate --sync "\$main" 2>/dev/null || true
xdotool key alt+s
sleep 0.5
xdotool key v
scheduler=\$(timeout 10 xdotool search --sync --onlyvisible --name "Program Scheduler" | head -1)
[ -n "\$scheduler" ] || stop "no scheduler window"
sleep 0.5
# A click on the main window leaves the modal scheduler on top with the focus.
eval \$(xdotool getwindowgeometry --shell "\$main")
xdotool mousemove \$((X + 20)) \$((Y + HEIGHT - 60)) click 1
sleep 0.5
echo "active after a click on the main window: \$( [ "\$(xdotool getactivewindow)" = "\$scheduler" ] && echo scheduler || echo other)"
xdotool key e
sleep 0.5
echo "scheduler after E: \$( [ -n "\$(visible "Program Scheduler")" ] && echo open || echo closed)"
import -window root "$out/e2e_scheduler.png"
# Maximize from the window menu (Alt+Space, X) that openbox draws.
xdotool key alt+space
sleep 0.5
xdotool key x
sleep 1
eval \$(xdotool getwindowgeometry --shell "\$scheduler")
echo "maximised width: \$( [ \$WIDTH -ge 1000 ] && echo full || echo \$WIDTH)"
import -window root "$out/e2e_scheduler_maximised.png"
xdotool key alt+F4
sleep 0.5
echo "scheduler after Alt+F4: \$( [ -n "\$(visible "Program Scheduler")" ] && echo open || echo closed)"
xdotool windowactivate --sync "\$main" 2>/dev/null || true
xdotool key F3
for i in \$(seq 1 100); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then stop "kestal still running after F3"; fi
wait \$pid
echo "exit status \$?"
SESSION
own_display 1024x768x24
result=$(DISPLAY="$display" bash "$work/session.sh" 2>/dev/null)
echo "$result"
for expected in "active after a click on the main window: scheduler" "scheduler after E: open" \
    "maximised width: full" "scheduler after Alt+F4: closed" "exit status 0"; do
    [[ "$result" == *"$expected"* ]] || { echo "FAIL: expected \"$expected\""; exit 1; }
done
cmp "$work/before.CAL" "$work/events.CAL" || { echo "FAIL: the event file changed"; exit 1; }
colours=$(convert "$out/e2e_scheduler.png" -format %k info:)
[ "$colours" -gt 16 ] || { echo "FAIL: the screenshot is nearly blank ($colours colours)"; exit 1; }
echo "PASS: screenshot $out/e2e_scheduler.png ($colours colours)"
