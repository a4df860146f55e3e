#!/usr/bin/env bash
# The real `kestal /B` with Remind With=Notification, on a session bus of the test's own with the
# suite's fake notification server, under an X server of its own with a window manager: the
# notification's arguments; Show opens the current events dialog on the same entries and then
# asks about the postponable program that is due; Snooze brings a second notification after the
# (shortened) snooze time and keeps the snooze in the profile meanwhile; Dismiss and a close end
# the process; a snooze ends with the database as it is then; a server without actions gets the dialog instead; a day already checked touches
# neither the bus nor the display; a run that reaches nobody leaves the day unchecked; a database
# that cannot be read is told in a notification.
# Usage: notification_end_to_end_test.sh KESTAL FIXTURE OUTPUT_DIR FAKE_SERVER BUS_CONFIG
#        (status 77: skipped, no Xvfb or no dbus-daemon)
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/e2e_session.sh"
fixture=$2
out=$3
server=$4
bus_config=$5
for tool in Xvfb dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup installs it)"; exit 77; }
done
for tool in xdotool import openbox; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)"; exit 1; }
done
mkdir -p "$out"
logs+=("$work/server.log")

own_display 1024x768x24
export DISPLAY="$display"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.3

dbus-daemon --config-file="$bus_config" --address="unix:path=$work/bus" --nofork --nopidfile 2>"$work/dbus.log" &
pids+=($!)
for _ in $(seq 1 100); do [ -S "$work/bus" ] && break; sleep 0.05; done
[ -S "$work/bus" ] || fail "dbus-daemon did not start: $(cat "$work/dbus.log")"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

server_pid=
start_server() {  # start_server OPTIONS...: a fresh fake server and an empty log
    stop_server
    rm -f "$work/ready" "$work/server.log"
    "$server" --log "$work/server.log" --ready "$work/ready" "$@" 2>"$work/server.err" &
    server_pid=$!
    pids+=($server_pid)
    for _ in $(seq 1 200); do [ -e "$work/ready" ] && break; sleep 0.05; done
    [ -e "$work/ready" ] || fail "the fake server did not start: $(cat "$work/server.err")"
}
stop_server() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    server_pid=
}

export XDG_CONFIG_HOME="$work/config" LC_ALL=C LSAN_OPTIONS="$lsan_options" KESTAL_SNOOZE_SECONDS=1
profile="$XDG_CONFIG_HOME/kestal/kestal.ini"
mkdir -p "$XDG_CONFIG_HOME/kestal"
printf '#!/bin/sh\ntouch "%s"\n' "$work/started" >"$work/backup.sh"
chmod +x "$work/backup.sh"
today=$(date +%d/%m/%Y)
yesterday=$(date -d yesterday +%d/%m/%Y)
fresh() {  # fresh [LASTBOOT]: the fixture's database, and a profile that reminds with notifications
    "$fixture" write "$work/events.CAL" "$work/backup.sh"
    printf '[Kestal]\nData Location=%s\nLastBoot=%s\nRemind With=Notification\n' "$work/events.CAL" \
        "${1:-$yesterday}" >"$profile"
    rm -f "$work/started"
}
kestal_pid=
start_kestal() { "$kestal" /B >"$work/kestal.log" 2>&1 </dev/null & kestal_pid=$!; pids+=($kestal_pid); }
ends() {  # ends WHAT: kestal ends by itself, with status 0
    for _ in $(seq 1 100); do kill -0 "$kestal_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$kestal_pid" 2>/dev/null && fail "kestal still runs after $1"
    local status=0
    wait "$kestal_pid" || status=$?
    [ "$status" -eq 0 ] || fail "kestal ended with status $status after $1"
}
calls() { grep -c "\"method\": \"$1\"" "$work/server.log" 2>/dev/null || true; }
member() { sed -n "$1p" "$work/server.log" | python3 -c "import json,sys; print(json.load(sys.stdin)$2)"; }
key() { grep "^$1=" "$profile" | cut -d= -f2-; }
dialog() { timeout 20 xdotool search --sync --onlyvisible --name '^Events for ' | head -1; }
# answer_dialog WID KEY: Enter through the dialog's three reminders, then KEY to the question of
# the postponable program that is due.
answer_dialog() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    xdotool key Return Return Return
    local question
    question=$(timeout 20 xdotool search --sync --onlyvisible --name '^Scheduled Program$' | head -1) || true
    [ -n "$question" ] || fail "no Scheduled Program question after the dialog"
    xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
    xdotool key "$2"
}

# Show: the notification as sent, then the dialog over its entries, then the program's question.
fresh
start_server --answers action:show --delay 0.5
start_kestal
wid=$(dialog) || true
[ -n "$wid" ] || fail "Show opened no current events dialog"
line=$(grep -n '"method": "Notify"' "$work/server.log" | head -1 | cut -d: -f1)
[ "$(member "$line" "['app_name']")" = Kestal ] || fail "app name"
[ "$(member "$line" "['icon']")" = kestal ] || fail "icon"
[ "$(member "$line" "['summary']")" = "1 event today, 2 coming up" ] || fail "summary: $(member "$line" "['summary']")"
[ "$(member "$line" "['hints']['urgency']")" = 2 ] || fail "urgency of what is due today"
[ "$(member "$line" "['timeout']")" = 0 ] || fail "what is due today expires"
[ "$(member "$line" "['actions']")" = "['default', 'Show', 'show', 'Show', 'snooze', 'Snooze', 'dismiss', 'Dismiss']" ] ||
    fail "actions: $(member "$line" "['actions']")"
body=$(member "$line" "['body']")
grep -q "^Today: Dentist at nine" <<<"$body" || fail "body: $body"
[ "$(grep -c . <<<"$body")" -eq 3 ] || fail "body of $(grep -c . <<<"$body") lines: $body"
[ "$(key LastBoot)" = "$today" ] || fail "a delivered notification did not count the day"
sleep 0.3
import -window root "$out/e2e_notification_show.png"
answer_dialog "$wid" alt+y
ends "Show"
for _ in $(seq 1 50); do [ -e "$work/started" ] && break; sleep 0.1; done
[ -e "$work/started" ] || fail "the program confirmed after Show was not started"
counts=$("$fixture" counts "$work/events.CAL")
[ "$counts" = "1 2" ] || fail "program counts '$counts' after Show, expected '1 2'"

# Snooze: the snooze is kept while the process sleeps; a second notification; Dismiss ends it.
fresh
start_server --answers action:snooze,action:dismiss --delay 0.3
start_kestal
for _ in $(seq 1 50); do [ "$(key 'Reminder Snoozed')" = "$today" ] && break; sleep 0.1; done
[ "$(key 'Reminder Snoozed')" = "$today" ] || fail "the snooze is not in the profile"
ends "Snooze and Dismiss"
[ "$(calls Notify)" -eq 2 ] || fail "$(calls Notify) notifications after a snooze, not 2"
[ -z "$(key 'Reminder Snoozed')" ] || fail "the snooze stayed after Dismiss"
[ ! -e "$work/started" ] || fail "a program started without its question"

# A snooze ends after the database changed: the reminders are made afresh from the file as it
# is then; here it is gone, so there is nothing to remind of, no second notification, no snooze.
fresh
start_server --answers action:snooze --delay 0.3
KESTAL_SNOOZE_SECONDS=3 start_kestal
for _ in $(seq 1 50); do [ "$(key 'Reminder Snoozed')" = "$today" ] && break; sleep 0.1; done
[ "$(key 'Reminder Snoozed')" = "$today" ] || fail "the snooze is not in the profile"
rm "$work/events.CAL"
ends "a snooze after the database went"
[ "$(calls Notify)" -eq 1 ] || fail "$(calls Notify) notifications for a database that went, not 1"
[ -z "$(key 'Reminder Snoozed')" ] || fail "the snooze stayed with nothing left to remind of"

# Dismiss, and a close by the user: the process ends; no window.
for answer in action:dismiss closed:2; do
    fresh
    start_server --answers "$answer"
    start_kestal
    ends "$answer"
    xdotool search --onlyvisible --name '^Events for ' >/dev/null && fail "a window after $answer"
    [ "$(key LastBoot)" = "$today" ] || fail "the day unchecked after $answer"
done

# A server without actions: the dialog instead.
fresh
start_server --no-actions
start_kestal
wid=$(dialog) || true
[ -n "$wid" ] || fail "no dialog in place of a notification without actions"
[ "$(calls Notify)" -eq 0 ] || fail "a notification without actions was sent as well as the dialog"
answer_dialog "$wid" alt+n
ends "the dialog"

# A day already checked: the bus is not touched.
fresh "$today"
start_server
start_kestal
ends "a day already checked"
[ ! -s "$work/server.log" ] || fail "a day already checked asked the notification server"

# Nobody to remind (no display, no notification service, no terminal): the day stays unchecked.
fresh
stop_server
env -u DISPLAY "$kestal" /B >"$work/kestal.log" 2>&1 </dev/null || fail "status $? with nobody to remind"
[ "$(key LastBoot)" = "$yesterday" ] || fail "a run that reached nobody counted the day"

# The database cannot be read at the check: a notification says so.
fresh
rm "$work/events.CAL"
start_server
start_kestal
ends "a missing database"
grep '"method": "Notify"' "$work/server.log" | grep -q "events.CAL" ||
    fail "no notification told of the missing database"

colours=$(convert "$out/e2e_notification_show.png" -format %k info:)
[ "$colours" -gt 16 ] || fail "screenshot e2e_notification_show.png is nearly blank"
echo "PASS: screenshots in $out/e2e_notification_*.png"
