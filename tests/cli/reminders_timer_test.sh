#!/usr/bin/env bash
# kestal-cli reminders on|off|status with the machine's own systemd tools: the units it writes
# pass systemd-analyze verify; without a reachable user manager (this test gives none) the units
# are written and the enabling command is told; without systemctl nothing is written and the
# autostart stays; a stand-in systemctl that answers as a running user manager would shows the
# enabling, the next firing and the switching off.
# Usage: reminders_timer_test.sh KESTAL_CLI KESTAL
set -uo pipefail
cli_built=$(readlink -f "$1")
kestal_built=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
systemctl=$(command -v systemctl) || { echo "SKIP: no systemctl"; exit 77; }
analyze=$(command -v systemd-analyze) || { echo "SKIP: no systemd-analyze"; exit 77; }
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The programs in a folder whose name needs quoting in a unit, with their data files beside them
# as in the build tree.
bin="$work/my apps %1"
mkdir -p "$bin"
cp "$cli_built" "$kestal_built" "$(dirname "$cli_built")"/kestal-check.* "$(dirname "$cli_built")"/kestal-alerts.service \
    "$(dirname "$cli_built")"/kestal-autostart.desktop "$bin/"
cli="$bin/kestal-cli"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -p -m 700 "$work/runtime" "$work/home"
unset DBUS_SESSION_BUS_ADDRESS
units="$XDG_CONFIG_HOME/systemd/user"
"$cli" sample "$work/events.CAL" >/dev/null || fail "sample"

# run STATUS -- COMMAND...: runs it with its output in out.txt and err.txt, and checks the status.
run() {
    local want=$1 got=0
    shift 2
    "$@" >"$work/out.txt" 2>"$work/err.txt" </dev/null || got=$?
    if [ "$got" -ne "$want" ]; then
        fail "'$*' gave status $got, not $want"
        sed 's/^/  out: /' "$work/out.txt"; sed 's/^/  err: /' "$work/err.txt"
    fi
}
has() { grep -qF -- "$2" "$work/$1" || { fail "$1 lacks '$2':"; sed 's/^/  /' "$work/$1"; }; }

# No database to check: nothing written.
run 1 -- "$cli" reminders on
has err.txt "no database to check"
[ ! -e "$units" ] || fail "units written without a database"

# No systemd at all: nothing written, the autostart left on.
"$cli" autostart on --database "$work/events.CAL" >/dev/null || fail "autostart on"
run 1 -- env PATH=/nonexistent "$cli" reminders on --database "$work/events.CAL"
has err.txt "no systemd here"
[ ! -e "$units" ] || fail "units written without systemd"
grep -q "^Exec=" "$XDG_CONFIG_HOME/autostart/kestal.desktop" || fail "the autostart did not stay on"

# A Daily Check Time that is no time of day: nothing written.
mkdir -p "$XDG_CONFIG_HOME/kestal"
printf '[Kestal]\nData Location=%s\nDaily Check Time=25:00\n' "$work/events.CAL" >"$XDG_CONFIG_HOME/kestal/kestal.ini"
run 1 -- "$cli" reminders on
has err.txt "'25:00' is not a time of day"
[ ! -e "$units/kestal-check.timer" ] || fail "a timer written for 25:00"

# The real systemctl, and no user manager to reach: the units are written and verify, the
# enabling command is told, and status says the same.
sed -i 's/^Daily Check Time=.*/Daily Check Time=7:30/' "$XDG_CONFIG_HOME/kestal/kestal.ini"
run 1 -- "$cli" reminders on
has out.txt "written: $units/kestal-check.timer runs $bin/kestal /B daily at 07:30"
has err.txt "no user manager is reachable"
has err.txt "systemctl --user daemon-reload && systemctl --user enable --now kestal-check.timer kestal-alerts.service"
has out.txt "; $units/kestal-alerts.service sends the alerts"
grep -qx 'OnCalendar=\*-\*-\* 07:30:00' "$units/kestal-check.timer" || fail "timer: $(grep OnCalendar "$units/kestal-check.timer")"
grep -qxF "ExecStart=\"$work/my apps %%1/kestal\" /B" "$units/kestal-check.service" ||
    fail "service: $(grep ExecStart "$units/kestal-check.service")"
grep -qxF "ExecStart=\"$work/my apps %%1/kestal-cli\" reminders watch" "$units/kestal-alerts.service" ||
    fail "alerts: $(grep ExecStart "$units/kestal-alerts.service")"
"$analyze" --user verify --man=no "$units/kestal-check.timer" "$units/kestal-check.service" "$units/kestal-alerts.service" \
    >"$work/verify.txt" 2>&1 ||
    fail "systemd-analyze verify failed"
[ ! -s "$work/verify.txt" ] || { fail "systemd-analyze verify complained:"; sed 's/^/  /' "$work/verify.txt"; }
run 0 -- "$cli" reminders status
has out.txt "autostart: on: "
has out.txt "timer: $units/kestal-check.timer (*-*-* 07:30:00): written, but no user manager is reachable"
has out.txt "alerts: $units/kestal-alerts.service: written, but no user manager is reachable"

# A stand-in systemctl that answers as a reachable user manager does, and records its calls.
fake="$work/fake-bin"
mkdir -p "$fake"
cat >"$fake/systemctl" <<'FAKE'
#!/bin/sh
echo "$*" >>"$FAKE_LOG"
case "$*" in
    *is-enabled*) if [ -e "$FAKE_ENABLED" ]; then echo enabled; else echo disabled; exit 1; fi ;;
    *"enable --now"*) : >"$FAKE_ENABLED" ;;
    *"disable --now"*) rm -f "$FAKE_ENABLED" ;;
    *is-active*) if [ -e "$FAKE_ENABLED" ]; then echo active; else echo inactive; exit 3; fi ;;
    *show*) echo "Sat 2026-12-26 07:30:00 UTC" ;;
esac
FAKE
chmod +x "$fake/systemctl"
export FAKE_LOG="$work/systemctl.log" FAKE_ENABLED="$work/enabled"
run 0 -- env PATH="$fake:/usr/bin:/bin" "$cli" reminders on
has out.txt "on: $units/kestal-check.timer runs $bin/kestal /B daily at 07:30"
has systemctl.log "--user daemon-reload"
has systemctl.log "--user enable --now kestal-check.timer kestal-alerts.service"
run 0 -- env PATH="$fake:/usr/bin:/bin" "$cli" reminders status
has out.txt "timer: $units/kestal-check.timer (*-*-* 07:30:00): on, next Sat 2026-12-26 07:30:00 UTC"
has out.txt "alerts: $units/kestal-alerts.service: running"
run 0 -- env PATH="$fake:/usr/bin:/bin" "$cli" reminders off
has out.txt "off"
has systemctl.log "--user disable --now kestal-check.timer kestal-alerts.service"
[ ! -e "$units/kestal-check.timer" ] && [ ! -e "$units/kestal-check.service" ] && [ ! -e "$units/kestal-alerts.service" ] ||
    fail "off left the units"
run 0 -- env PATH="$fake:/usr/bin:/bin" "$cli" reminders status
has out.txt "timer: off"
has out.txt "alerts: off"
grep -q "^Exec=" "$XDG_CONFIG_HOME/autostart/kestal.desktop" || fail "the timer's off switched the autostart off"

# Usage errors.
run 2 -- "$cli" reminders
run 2 -- "$cli" reminders sometimes
run 2 -- "$cli" reminders off --database "$work/events.CAL"
exit $failed
