#!/usr/bin/env bash
# The real kestal program under a virtual X server: a fresh profile and a database, a
# screenshot of the main window, F3, and then the program must have ended with the file intact.
# Usage: end_to_end_test.sh KESTAL KESTAL_CLI OUTPUT_DIR   (the screenshots are
# OUTPUT_DIR/e2e_main_window.png, the whole screen, and OUTPUT_DIR/main-window.png, the window
# in its frame, which scripts/screenshots copies to docs/)
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/e2e_session.sh"
demonstration_database "$@"

cat >"$work/session.sh" <<SESSION
$session_start
# A window manager, when there is one, gives the window its frame and title bar.
if command -v openbox >/dev/null; then openbox --sm-disable >/dev/null 2>&1 & sleep 0.5; fi
"$kestal" "$work/events.CAL" &
pid=\$!
wid=\$(timeout 20 xdotool search --sync --name "Vortane Kestal 1.05" | head -1)
[ -n "\$wid" ] || { echo "no main window"; kill \$pid; exit 1; }
sleep 1
import -window root "$out/e2e_main_window.png"
import -frame -window "\$wid" "$out/main-window.png"
xdotool windowfocus "\$wid" 2>/dev/null || true
xdotool key F3
for i in \$(seq 1 100); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
if kill -0 \$pid 2>/dev/null; then echo "kestal still running after F3"; kill \$pid; exit 1; fi
wait \$pid
echo "exit status \$?"
SESSION
result=$(xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" 2>/dev/null)
echo "$result"
[[ "$result" == *"exit status 0"* ]] || { echo "FAIL: kestal did not end with status 0"; exit 1; }
cmp "$work/before.CAL" "$work/events.CAL" || { echo "FAIL: the event file changed"; exit 1; }
"$cli" list "$work/events.CAL" >/dev/null || { echo "FAIL: the event file does not load"; exit 1; }
colours=$(convert "$out/e2e_main_window.png" -format %k info:)
[ "$colours" -gt 16 ] || { echo "FAIL: the screenshot is nearly blank ($colours colours)"; exit 1; }
echo "PASS: screenshot $out/e2e_main_window.png ($colours colours)"
