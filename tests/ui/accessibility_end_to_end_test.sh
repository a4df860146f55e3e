#!/usr/bin/env bash
# What a screen reader finds in the real kestal program: under a virtual X server with a window
# manager (openbox), a session bus of the test's own and the accessibility bus on it, the
# program runs with its accessibility bridge on, and atspi_walk.py walks the main window, the
# event editor, the calendar and the current events dialog as a screen reader would.
# Usage: accessibility_end_to_end_test.sh KESTAL KESTAL_CLI OUTPUT_DIR SCALE
#        (screenshots: OUTPUT_DIR/a11y-scaleSCALE-<window>.png). It says SKIP (status 77) when
#        the machine lacks the accessibility bus or its Python bindings.
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/e2e_session.sh"
demonstration_database "$@"
scale=$4
walker="$(dirname "$(readlink -f "$0")")/atspi_walk.py"

if ! command -v dbus-run-session >/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ] ||
    ! /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    echo "SKIP: no accessibility bus or no Python bindings for it"
    exit 77
fi

cat >"$work/session.sh" <<SESSION
$session_start
openbox --sm-disable >/dev/null 2>&1 &
sleep 1
# The accessibility bus is started before the program, which looks for it once at its start.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_SCALE_FACTOR=$scale "$kestal" "$work/events.CAL" &
pid=\$!
main=\$(timeout 20 xdotool search --sync --onlyvisible --name "Vortane Kestal 1.05" | head -1)
[ -n "\$main" ] || { echo "no main window"; kill \$pid; exit 1; }
sleep 1
xdotool windowactivate --sync "\$main" 2>/dev/null || true
/usr/bin/python3 "$walker" "$out/a11y-scale$scale" && echo "walk passed"
xdotool key F3
for i in \$(seq 1 100); do kill -0 \$pid 2>/dev/null || break; sleep 0.1; done
kill \$pid 2>/dev/null && echo "kestal still running after F3"
wait \$pid 2>/dev/null
echo "session ended"
SESSION
own_display 1280x1024x24
# The session bus, and with it the accessibility bus it starts, ends with the session script.
result=$(DISPLAY="$display" timeout 100 dbus-run-session -- bash "$work/session.sh" 2>/dev/null)
echo "$result"
for expected in "walk passed" "session ended"; do
    [[ "$result" == *"$expected"* ]] || { echo "FAIL: expected \"$expected\""; exit 1; }
done
[[ "$result" != *"still running"* ]] || { echo "FAIL: kestal did not end on F3"; exit 1; }
cmp "$work/before.CAL" "$work/events.CAL" || { echo "FAIL: the event file changed"; exit 1; }
echo "PASS: screenshots $out/a11y-scale$scale-*.png"
