#!/usr/bin/env bash
# Two machines and a phone, joined by the real engines: a Radicale CalDAV server on a free
# loopback port, started and stopped here with its own storage, two users' homes (A and B) each
# with a database, a calendar folder and vdirsyncer between the folder and the server, and a
# CalDAV client (python3-caldav) standing for the phone. Each machine is set up and syncs as the
# README says (its vdirsyncer configuration, then vdirsyncer sync, kestal-cli sync, vdirsyncer
# sync). Checked: an event made on A reaches B's reminders, an edit on B reaches A, a delete on
# A leaves B, an event changed on both is kept in both versions on both, an event the phone puts
# reaches A's agenda, a rule Kestal cannot hold stays on the server and is reported, and a sync
# with nothing changed writes no file.
# Skipped (status 77) when radicale, vdirsyncer or python3-caldav is missing.
# Usage: sync_end_to_end_test.sh KESTAL_CLI README
set -euo pipefail
cli=$1
readme=$2
python=/usr/bin/python3  # Debian's own, which has the caldav module
for tool in radicale vdirsyncer; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/setup installs it)"; exit 77; }
done
"$python" -c 'import caldav' 2>/dev/null || { echo "SKIP: python3-caldav is missing"; exit 77; }

work=$(mktemp -d)
server_pid=
cleanup() {
    [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
    [ -z "$server_pid" ] || wait "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
url="http://127.0.0.1:$port/kestal/calendar/"
cat > "$work/radicale.conf" <<EOF
[server]
hosts = 127.0.0.1:$port
[auth]
type = none
[storage]
filesystem_folder = $work/server
[web]
type = none
[logging]
level = warning
EOF
radicale --config "$work/radicale.conf" > "$work/radicale.log" 2>&1 &
server_pid=$!
# The phone, a CalDAV client (python3-caldav): phone make | put UID SUMMARY DAY [RRULE] | has UID | delete UID.
phone() {
    "$python" - "$url" "$@" <<'EOF'
import socket, sys, time, caldav
url, command = sys.argv[1], sys.argv[2]
client = caldav.DAVClient(url, username="kestal", password="secret")
calendar = caldav.Calendar(client=client, url=url)
if command == "make":  # waits for the server, then makes the calendar
    port = int(url.split(":")[2].split("/")[0])
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port)).close()
            break
        except OSError:
            time.sleep(0.1)
    server = caldav.DAVClient(url.rsplit("/", 3)[0] + "/", username="kestal", password="secret")
    server.principal().make_calendar(cal_id="calendar")
elif command == "put":  # UID SUMMARY DAY [RRULE]
    uid, summary, day = sys.argv[3:6]
    rule = "RRULE:" + sys.argv[6] + "\r\n" if len(sys.argv) > 6 else ""
    calendar.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\n"
                        f"UID:{uid}\r\nDTSTAMP:{day}T070000Z\r\nDTSTART:{day}T180000\r\n"
                        f"DTEND:{day}T183000\r\nSUMMARY:{summary}\r\n{rule}END:VEVENT\r\nEND:VCALENDAR\r\n")
elif command == "has":  # UID: status 0 when the server holds it
    sys.exit(0 if any(e.vobject_instance.vevent.uid.value == sys.argv[3] for e in calendar.events()) else 1)
elif command == "delete":  # UID
    calendar.event_by_uid(sys.argv[3]).delete()
EOF
}
phone make || { cat "$work/radicale.log"; fail "the server did not make the calendar"; }

# One home per machine: its profile, its database, its folder and its vdirsyncer, set up as the
# README says, with the README's vdirsyncer configuration given this server, user and password.
config=$(awk '/^\[general\]$/ { on = 1 } on && /^```$/ { exit } on { print }' "$readme" |
    sed -e "s|^url = .*|url = \"$url\"|" -e 's|^username = .*|username = "kestal"|' \
        -e 's|^password.fetch = .*|password = "secret"|')
for wanted in "url = \"$url\"" 'password = "secret"' 'path = "~/.local/share/kestal/calendar/"'; do
    grep -qxF "$wanted" <<<"$config" || fail "the README's vdirsyncer configuration has no line $wanted"
done
on() {  # on MACHINE COMMAND...: a command in that machine's home
    local m=$1
    shift
    HOME="$work/$m" XDG_CONFIG_HOME="$work/$m/.config" "$@"
}
for m in A B; do
    mkdir -p "$work/$m/.config/vdirsyncer" "$work/$m/.config/kestal"
    echo "$config" > "$work/$m/.config/vdirsyncer/config"
    printf '[Kestal]\nData Location=%s\nCalendar Folder=%s\n' "$work/$m/events.CAL" \
        "$work/$m/.local/share/kestal/calendar" > "$work/$m/.config/kestal/kestal.ini"
    on "$m" bash -c 'mkdir -p ~/.local/share/kestal/calendar && vdirsyncer discover' > /dev/null 2>&1 ||
        fail "vdirsyncer discover on $m"
done
db() { echo "$work/$1/events.CAL"; }
vds() { on "$1" vdirsyncer sync > "$work/$1/vdirsyncer.log" 2>&1 || { cat "$work/$1/vdirsyncer.log"; fail "vdirsyncer on $1"; }; }
kestal_sync() { on "$1" "$cli" sync > "$work/$1/sync.out" 2> "$work/$1/sync.err"; }
# The whole chain of one machine, as the README gives it.
sync_machine() {
    vds "$1"
    kestal_sync "$1" || { cat "$work/$1/sync.out" "$work/$1/sync.err"; fail "kestal-cli sync on $1"; }
    vds "$1"
}
list() { on "$1" "$cli" list "$(db "$1")" | sort; }
# Changes a record's description in place (offset 104 of the 174-byte records after the count),
# as the editor would; delete_event takes one out and lowers the count.
edit_event() {
    "$python" - "$(db "$1")" "$2" "$3" <<'EOF'
import sys
path, old, new = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()
data = bytearray(open(path, "rb").read())
bar = data.index(b"|")
count = int(data[2:bar])
for i in range(count):
    at = bar + 1 + 174 * i + 104
    if data[at:at + 70].split(b"\0")[0] == old:
        data[at:at + 70] = new + b"\0" * (70 - len(new))
        open(path, "wb").write(data)
        sys.exit(0)
sys.exit("no event " + sys.argv[2])
EOF
}
delete_event() {
    "$python" - "$(db "$1")" "$2" <<'EOF'
import sys
path, old = sys.argv[1], sys.argv[2].encode()
data = bytearray(open(path, "rb").read())
bar = data.index(b"|")
count = int(data[2:bar])
for i in range(count):
    at = bar + 1 + 174 * i
    if data[at + 104:at + 174].split(b"\0")[0] == old:
        rest = data[at + 174:]
        head = b"U\n" + str(count - 1).encode() + b"|"
        data = head + data[bar + 1:at] + rest
        open(path, "wb").write(data)
        sys.exit(0)
sys.exit("no event " + sys.argv[2])
EOF
}

# An event made on A reaches B's reminders.
on A "$cli" sample "$(db A)" --events 8 > /dev/null
sync_machine A
sync_machine B
[ "$(list A)" = "$(list B)" ] || { diff <(list A) <(list B); fail "B does not hold A's events"; }
# The same reminders; those of one day in the order of each machine's list.
agenda() { on "$1" "$cli" agenda "$(db "$1")" | sort; }
[ "$(agenda A)" = "$(agenda B)" ] || { diff <(agenda A) <(agenda B); fail "B's reminders differ from A's"; }
[ -n "$(agenda B)" ] || fail "no reminders on B"
for month in "" "--month 2 --year 2027"; do
    # shellcheck disable=SC2086  # the month's options as words
    [ "$(on A "$cli" calendar "$(db A)" $month)" = "$(on B "$cli" calendar "$(db B)" $month)" ] ||
        fail "B's calendar ${month:-of this month} differs from A's"
done
echo "made on A, reminded on B and in B's calendar: ok"

# An edit on B reaches A.
edit_event B "Dentist" "Dentist, Dr Weber"
sync_machine B
sync_machine A
list A | grep -q "Dentist, Dr Weber" || fail "B's edit did not reach A"
echo "edited on B, seen on A: ok"

# A delete on A leaves B.
delete_event A "Project meeting"
sync_machine A
sync_machine B
list B | grep -q "Project meeting" && fail "A's delete did not reach B"
[ "$(list A)" = "$(list B)" ] || fail "A and B differ after the delete"
echo "deleted on A, gone on B: ok"

# Changed on both between syncs: both versions are kept, on both machines.
edit_event A "Train to Lyon" "Train to Lyon at 8:10"
edit_event B "Train to Lyon" "Train to Lyon at 9:40"
sync_machine A
sync_machine B
grep -q "changed on both sides" "$work/B/sync.out" || fail "B's sync did not tell of the conflict"
sync_machine A
for m in A B; do
    list "$m" | grep -q "Train to Lyon at 8:10" && list "$m" | grep -q "Train to Lyon at 9:40" ||
        fail "$m does not keep both versions"
done
[ "$(list A)" = "$(list B)" ] || fail "A and B differ after the conflict"
echo "changed on both, both kept: ok"

# The phone puts an appointment for today; it reaches A's agenda.
today=$(date +%Y%m%d)
phone put phone-appointment-1@example.org "Appointment typed on the phone" "$today"
phone put phone-yoga-1@example.org "Yoga on Mondays and Wednesdays" "$today" "FREQ=WEEKLY;BYDAY=MO,WE"
vds A
status=0
kestal_sync A || status=$?
[ "$status" -eq 1 ] || { cat "$work/A/sync.err"; fail "status $status, expected 1 for the rule Kestal cannot hold"; }
grep -q "Yoga on Mondays and Wednesdays" "$work/A/sync.err" || fail "the rule Kestal cannot hold was not reported"
on A "$cli" agenda "$(db A)" | grep -q "Appointment typed on the phone" || fail "the phone's appointment is not in A's agenda"
list A | grep -q "Yoga" && fail "the rule Kestal cannot hold came over changed"
vds A
phone has phone-yoga-1@example.org ||
    fail "the rule Kestal cannot hold is no longer on the server"
echo "put by the phone, in A's agenda; what Kestal cannot hold stays: ok"

# Nothing changed: a second sync writes nothing, neither the database nor a file; with the item
# Kestal cannot hold still there it is reported again, and once the phone removes it the quick
# look of kestal-cli finds nothing to do.
snapshot() {
    find "$work/A" -path "$work/A/.local/share/vdirsyncer" -prune -o -type f ! -name '*.log' ! -name 'sync.*' \
        -printf '%p %i %s %T@\n' | sort
}
before=$(snapshot)
status=0
kestal_sync A || status=$?
[ "$status" -eq 1 ] || fail "status $status of the second sync, expected 1 (the yoga item is still reported)"
[ "$(snapshot)" = "$before" ] || { diff <(echo "$before") <(snapshot); fail "a sync with nothing changed wrote"; }
phone delete phone-yoga-1@example.org
sync_machine A
before=$(snapshot)
kestal_sync A || fail "the sync after the phone's delete"
grep -q "nothing to do" "$work/A/sync.out" || fail "the sync with nothing changed did not say so"
vds A
kestal_sync A || fail "the sync after vdirsyncer's"
[ "$(snapshot)" = "$before" ] || { diff <(echo "$before") <(snapshot); fail "a sync with nothing changed wrote"; }
echo "nothing changed, nothing written: ok"
