#!/usr/bin/env bash
# The real kestal program under a virtual X server, ended by a signal with an unsaved deletion:
# the event file must be as it was, the deletion kept in the recovery file; at the next start the
# recovered table is offered, opened with Yes and saved by the user's Yes at Exit, and the
# recovery file is gone. A window without unsaved changes ends on the signal leaving nothing.
# Usage: recovery_test.sh KESTAL KESTAL_CLI OUTPUT_DIR
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/e2e_session.sh"
demonstration_database "$@"
events=$("$cli" list "$work/events.CAL" | grep -c .)

cat >"$work/session.sh" <<SESSION
$session_start
export XDG_STATE_HOME="$work/state"
$session_windows
start "Vortane Kestal 1.05"
delete_first_event
kill -TERM \$pid
ended
cmp -s "$work/before.CAL" "$work/events.CAL" && echo "event file untouched"
ls "$work/state/kestal" | sed 's/^/kept: /'
cp "$work/state/kestal/"*.recovery "$work/recovered.CAL"
start "Vortane Kestal"
import -window root "$out/recovery_offer.png"
xdotool key Return
sleep 0.5
xdotool key F3
sleep 0.5
xdotool key Return
ended
ls "$work/state/kestal" | sed 's/^/left: /'
start "Vortane Kestal 1.05"
kill -HUP \$pid
ended
ls "$work/state/kestal" | sed 's/^/left after a clean window: /'
SESSION
result=$(xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" 2>&1) || true
echo "$result"
fail() { echo "FAIL: $1"; exit 1; }
[[ "$result" == *"status 143"* ]] || fail "SIGTERM did not end kestal with status 143"
[[ "$result" == *"event file untouched"* ]] || fail "the signal saved over the event file"
[[ "$result" == *"kept: events.CAL."*".recovery"* ]] || fail "no recovery file was written"
[[ "$result" != *"left: "* ]] || fail "the recovery file stayed after the choice"
[[ "$result" == *"status 129"* ]] || fail "SIGHUP did not end kestal"
[[ "$result" != *"left after a clean window: "* ]] || fail "a window without changes wrote a recovery file"
[ "$("$cli" list "$work/recovered.CAL" | grep -c .)" -eq $((events - 1)) ] || fail "the recovery file lacks the deletion"
[ "$("$cli" list "$work/events.CAL" | grep -c .)" -eq $((events - 1)) ] || fail "the recovered table was not opened and saved"
echo "PASS: screenshot $out/recovery_offer.png"
