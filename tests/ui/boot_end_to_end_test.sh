#!/usr/bin/env bash
# The real `kestal /BF` at a login, under a virtual X server of its own with a window manager:
# the current events dialog comes up with today's title, Enter steps through the three
# reminders and closes it on the last, the "Scheduled Program" question is answered with Alt+Y,
# the program is started, kestal ends with status 0 and the file holds the new counts. Then the
# first `kestal /B` of a day with no reminder but the same due program: the question comes (the
# check's work is not lost when the windows are first needed after LastBoot is stored), and the
# program is started once. Then, with a profile that names no database, the box that says how to
# name one.
# Screenshots stay in OUTPUT_DIR (e2e_boot_*.png, the whole screen, and current-events.png, the
# dialog in its frame, which scripts/screenshots copies to docs/).
# Usage: boot_end_to_end_test.sh KESTAL FIXTURE OUTPUT_DIR   (status 77: skipped, no Xvfb)
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/e2e_session.sh"
fixture=$2
out=$3
if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (Debian package xvfb; scripts/setup installs it)"
    exit 77
fi
for tool in xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$out"

own_display 1024x768x24
export DISPLAY="$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 0.3
    activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; }
else
    echo "note: no openbox; keys go to the windows without a window manager"
    activate() { xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true; }
fi

export XDG_CONFIG_HOME="$work/config" LC_ALL=C
# In a sanitizer build: what the display and font libraries keep is not ours.
export LSAN_OPTIONS="$lsan_options"
mkdir -p "$XDG_CONFIG_HOME/kestal"
printf '#!/bin/sh\ntouch "%s"\n' "$work/started" >"$work/backup.sh"
chmod +x "$work/backup.sh"

# The profile: the database, and the day of its last check (a date as date(1) takes it).
profile_with_last_boot() {
    printf '[Kestal]\nData Location=%s\nLastBoot=%s\n' "$work/events.CAL" "$(date -d "$1" +%d/%m/%Y)" \
        >"$XDG_CONFIG_HOME/kestal/kestal.ini"
}
# kestal started with the option, in the background: $pid.
run_kestal() {
    "$kestal" "$1" >"$work/kestal.log" 2>&1 &
    pid=$!
    pids+=($pid)
}
# kestal ended, with status 0, within ten seconds; else the test fails, saying after what.
kestal_ended() {
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "kestal still running after $1"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "kestal ended with status $status after $1"
}
# The scheduled program ran, and the file holds the counts of a Yes: the due program's 0 then
# +1, the weekly one's, not due, 1 then +1.
program_started_once() {
    for _ in $(seq 1 50); do [ -e "$work/started" ] && break; sleep 0.1; done
    [ -e "$work/started" ] || fail "$1: the scheduled program was not started"
    local counts
    counts=$("$fixture" counts "$work/events.CAL")
    [ "$counts" = "1 2" ] || fail "$1: program counts '$counts' in the file, expected '1 2'"
}

"$fixture" write "$work/events.CAL" "$work/backup.sh"
# The check has run today already: /BF forces it.
profile_with_last_boot today
run_kestal /BF

wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Events for ' | head -1) || true
[ -n "$wid" ] || fail "no current events dialog"
expected="Events for $(date +'%A, %m-%d-%Y')"
title=$(xdotool getwindowname "$wid")
[ "$title" = "$expected" ] || fail "title '$title', expected '$expected'"
sleep 0.3
import -window root "$out/e2e_boot_current_events.png"
import -frame -window "$wid" "$out/current-events.png"

activate "$wid"
xdotool key Return
xdotool key Return
sleep 0.3
xdotool search --onlyvisible --name '^Events for ' >/dev/null || fail "the dialog closed before the last reminder"
import -window root "$out/e2e_boot_last_reminder.png"
xdotool key Return

qid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Scheduled Program$' | head -1) || true
[ -n "$qid" ] || fail "no Scheduled Program question after the last reminder"
xdotool search --onlyvisible --name '^Events for ' >/dev/null && fail "the dialog is still open after the last Enter"
sleep 0.3
import -window root "$out/e2e_boot_scheduled_program.png"
activate "$qid"
xdotool key alt+y

kestal_ended "the question was answered"
program_started_once "the forced check"
for shot in current_events last_reminder scheduled_program; do
    colours=$(convert "$out/e2e_boot_$shot.png" -format %k info:)
    [ "$colours" -gt 16 ] || fail "screenshot e2e_boot_$shot.png is nearly blank ($colours colours)"
done

# A new day with nothing to remind of: the program's question comes at once, Yes starts it once.
rm -f "$work/started"
"$fixture" programs "$work/events.CAL" "$work/backup.sh"
profile_with_last_boot yesterday
run_kestal /B
qid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Scheduled Program$' | head -1) || true
[ -n "$qid" ] || fail "a new day without reminders: no Scheduled Program question ($(cat "$work/kestal.log"))"
sleep 0.3
activate "$qid"
xdotool key alt+y
kestal_ended "the question of a new day without reminders"
program_started_once "a new day without reminders"
grep -qx "LastBoot=$(date +%d/%m/%Y)" "$XDG_CONFIG_HOME/kestal/kestal.ini" || fail "a new day: LastBoot not stored"

# A profile that names no database: a box says how to name one; Enter closes it, kestal ends
# with status 0 and the day is left unchecked.
printf '[Kestal]\nSave File=OLDEVTS.TXT\n' >"$XDG_CONFIG_HOME/kestal/kestal.ini"
cp "$XDG_CONFIG_HOME/kestal/kestal.ini" "$work/profile.before"
run_kestal /B
bid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vortane Kestal$' | head -1) || true
[ -n "$bid" ] || fail "no box when the profile names no database"
sleep 0.3
import -window root "$out/e2e_boot_no_database.png"
activate "$bid"
xdotool key Return
kestal_ended "the no-database box was closed"
grep -q "no database to check" "$work/kestal.log" && fail "no database named: the terminal was told as well"
cmp -s "$XDG_CONFIG_HOME/kestal/kestal.ini" "$work/profile.before" || fail "no database named: the profile changed"
colours=$(convert "$out/e2e_boot_no_database.png" -format %k info:)
[ "$colours" -gt 16 ] || fail "screenshot e2e_boot_no_database.png is nearly blank ($colours colours)"
echo "PASS: $title; screenshots in $out/e2e_boot_*.png"
