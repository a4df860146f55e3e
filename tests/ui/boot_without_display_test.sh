#!/usr/bin/env bash
# `kestal /BF` where no display can be reached (none named, or one named that nobody serves):
# no abort with the windowing library's platform error, but the boot start on the terminal as
# `kestal-cli boot` makes it: the same reminders and question on standard output, status 0,
# the postponable program declined (no terminal to answer on) and the counts saved. Without a
# database named, one line says how to name one.
# Usage: boot_without_display_test.sh KESTAL KESTAL_CLI FIXTURE
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/e2e_session.sh"
cli=$2
fixture=$3
export XDG_CONFIG_HOME="$work/config" LC_ALL=C
mkdir -p "$XDG_CONFIG_HOME/kestal"
printf '#!/bin/sh\ntouch "%s"\n' "$work/started" >"$work/backup.sh"
chmod +x "$work/backup.sh"

boot() {  # boot PROGRAM...: a fresh file and profile, one boot start, its output in $work/out
    "$fixture" write "$work/events.CAL" "$work/backup.sh"
    printf '[Kestal]\nData Location=%s\nLastBoot=%s\n' "$work/events.CAL" "$(date +%d/%m/%Y)" \
        >"$XDG_CONFIG_HOME/kestal/kestal.ini"
    status=0
    "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
}

boot "$cli" boot --force
cp "$work/out" "$work/expected"
grep -q "Dentist at nine" "$work/expected" || { echo "FAIL: kestal-cli boot listed nothing"; exit 1; }

# A display number no server listens on: far above those that servers started meanwhile by
# other tests (which take the lowest free number) would take.
unused=$((5000 + $$ % 1000))
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do unused=$((unused + 1)); done
for display in "" ":$unused"; do
    boot env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$kestal" /BF
    echo "DISPLAY='$display': status $status"
    [ "$status" -eq 0 ] || { echo "FAIL: status $status"; cat "$work/err"; exit 1; }
    if grep -qi "qt\.qpa\|platform plugin" "$work/err"; then
        echo "FAIL: the windowing library was started"; cat "$work/err"; exit 1
    fi
    diff -u "$work/expected" "$work/out" || { echo "FAIL: not what kestal-cli boot prints"; exit 1; }
    grep -q "Scheduled Program: Nightly backup is due. Do you wish to perform it now? \[y/N\] n" "$work/out" ||
        { echo "FAIL: the question was not asked and declined"; exit 1; }
    [ ! -e "$work/started" ] || { echo "FAIL: the declined program was started"; exit 1; }
    counts=$("$fixture" counts "$work/events.CAL")
    [ "$counts" = "1 2" ] || { echo "FAIL: counts '$counts', expected '1 2'"; exit 1; }
done
# A profile that names no database: one line that says how to name one, nothing on standard
# output, status 0, and the day left unchecked (no LastBoot, no file made).
printf '[Kestal]\nSave File=OLDEVTS.TXT\n' >"$XDG_CONFIG_HOME/kestal/kestal.ini"
cp "$XDG_CONFIG_HOME/kestal/kestal.ini" "$work/profile.before"
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DISPLAY "$kestal" /B >"$work/out" 2>"$work/err" </dev/null || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: no database named: status $status"; cat "$work/err"; exit 1; }
expected="Kestal's login reminder has no database to check: open one in Kestal, or run kestal-cli autostart on --database FILE"
[ "$(cat "$work/err")" = "$expected" ] || { echo "FAIL: no database named: said '$(cat "$work/err")'"; exit 1; }
[ ! -s "$work/out" ] || { echo "FAIL: no database named: printed '$(cat "$work/out")'"; exit 1; }
cmp -s "$XDG_CONFIG_HOME/kestal/kestal.ini" "$work/profile.before" ||
    { echo "FAIL: no database named: the profile changed"; cat "$XDG_CONFIG_HOME/kestal/kestal.ini"; exit 1; }
# An interactive start without a display says why it cannot show its window.
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DISPLAY "$kestal" "$work/events.CAL" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: interactive start without a display: status $status"; cat "$work/err"; exit 1; }
grep -q "kestal: cannot show the main window: no desktop display can be reached" "$work/err" ||
    { echo "FAIL: no message"; cat "$work/err"; exit 1; }
echo "PASS"
