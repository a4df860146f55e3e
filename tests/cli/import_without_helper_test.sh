#!/usr/bin/env bash
# kestal-cli answers `import ics` itself only for a calendar that holds nothing to import, and
# then exactly as its iCalendar helper answers: the same output, errors, status and database.
# Every other file goes to the helper. Each case runs as kestal-cli alone in a folder without
# the helper (so that a handed-over import fails with status 7 and nothing done) and as the
# helper itself, in three ways: a dry run, an import into a new database, an import into an
# existing one.
# Usage: import_without_helper_test.sh KESTAL_CLI KESTAL_ICALENDAR
set -uo pipefail
cli=$(readlink -f "$1")
helper=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
cd "$work"
mkdir alone
cp "$cli" alone/kestal-cli
"$cli" sample existing.CAL >/dev/null || { echo "FAIL: sample"; exit 1; }
failed=0

head=$'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n'
tail=$'END:VCALENDAR\r\n'
zone=$'BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n'
zone+=$'DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\n'
zone+=$'TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\n'
zone+=$'RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n'
event=$'BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20990105\r\nSUMMARY:Course\r\nEND:VEVENT\r\n'
# Past the first 4 KB that kestal-cli reads before it reads a file whole.
zones=
for i in $(seq 20); do zones+=${zone/Europe\/Berlin/Zone $i}; done

# NAME WHERE TEXT: WHERE is "here" when kestal-cli answers without the helper, "helper" when it
# must hand the file over.
cases=(
    "empty, CR LF" here "$head$tail"
    "empty, LF" here $'BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\nEND:VCALENDAR\n'
    "no line break at the end" here "${head}END:VCALENDAR"
    "folded values" here $'BEGIN:VCALENDAR\r\nPRODID:-//a long\r\n  product name//EN\nX-WR-CALDESC:one\n\ttwo\r\nEND:VCALENDAR\r\n'
    "parameters, a quoted colon" here $'BEGIN:VCALENDAR\r\nX-WR-CALNAME;X-P="a:b";LANGUAGE=de:Kalender\r\nEND:VCALENDAR\r\n'
    "a time zone only" here "$head$zone$tail"
    "twenty time zones" here "$head$zones$tail"
    "a control character in a value" here $'BEGIN:VCALENDAR\r\nX-A:a\001b\r\nEND:VCALENDAR\r\n'
    "a zone that changes too often" here "${head}BEGIN:VTIMEZONE"$'\r\nTZID:T\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nRRULE:FREQ=MINUTELY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n'"$tail"
    "an event" helper "$head$event$tail"
    "a to-do" helper "${head}BEGIN:VTODO"$'\r\nSUMMARY:Milk\r\nEND:VTODO\r\n'"$tail"
    "an event after a zone" helper "$head$zone$event$tail"
    "an event after twenty zones" helper "$head$zones$event$tail"
    "a component of another program" helper "${head}BEGIN:X-PART"$'\r\nEND:X-PART\r\n'"$tail"
    "a calendar in the calendar" helper "${head}$head$tail$tail"
    "two calendars" helper "$head$tail$head$tail"
    "lower case" helper $'begin:vcalendar\r\nversion:2.0\r\nend:vcalendar\r\n'
    "a byte order mark" helper $'\xef\xbb\xbf'"$head$tail"
    "not a calendar" helper $'Subject: hello\r\n\r\nSee you\r\n'
    "an empty file" helper ""
    "cut short" helper "$head"
    "a zone never ended" helper "${head}BEGIN:VTIMEZONE"$'\r\nTZID:T\r\n'"$tail"
    "a folded BEGIN line" helper "${head}BEGIN:VTIME"$'\r\n ZONE\r\nTZID:T\r\nEND:VTIMEZONE\r\n'"$tail"
    "a blank line" helper "$head"$'\r\n'"$tail"
    "a blank line after the end" helper "$head$tail"$'\r\n'
    "a stray CR" helper $'BEGIN:VCALENDAR\rVERSION:2.0\r\nEND:VCALENDAR\r\n'
    "a line that is no property" helper "${head}garbage"$'\r\n'"$tail"
)

# Runs one program on in.ics in one way; prints the status, what it wrote and the database's
# bytes (or that there is none), for comparing.
answer() {
    local program=$1 way=$2 status=0
    rm -f db.CAL
    case "$way" in
        "dry run") "$program" import ics in.ics db.CAL --dry-run >out.txt 2>err.txt || status=$? ;;
        "new database") "$program" import ics in.ics db.CAL >out.txt 2>err.txt || status=$? ;;
        "existing database")
            cp -p existing.CAL db.CAL
            "$program" import ics in.ics db.CAL >out.txt 2>err.txt || status=$? ;;
    esac
    echo "status $status"
    echo "out:"; cat out.txt
    echo "err:"; cat err.txt
    if [ ! -e db.CAL ]; then
        echo "no database"
    elif [ "$(stat -c %y db.CAL)" = "$(stat -c %y existing.CAL)" ]; then
        echo "database untouched: $(cksum <db.CAL)"
    else
        echo "database written: $(cksum <db.CAL)"
    fi
}

for ((i = 0; i < ${#cases[@]}; i += 3)); do
    name=${cases[i]} where=${cases[i + 1]}
    printf '%s' "${cases[i + 2]}" >in.ics
    for way in "dry run" "new database" "existing database"; do
        here=$(answer alone/kestal-cli "$way")
        theirs=$(answer "$helper" "$way")
        if [ "$where" = here ]; then
            if [ "$here" != "$theirs" ]; then
                echo "FAIL: $name, $way: kestal-cli's answer is not the helper's"
                diff <(echo "$theirs") <(echo "$here") | head -20
                failed=1
            fi
        else
            # Handed over with nothing done: only the helper's absence reported.
            expected=$(answer /bin/false "$way" | sed 's/^status 1$/status 7/')
            got=$(echo "$here" | grep -v '^kestal-cli: cannot start .*kestal-icalendar: No such file or directory$')
            if [ "$got" != "$expected" ]; then
                echo "FAIL: $name, $way: kestal-cli answered what needs the helper"
                diff <(echo "$expected") <(echo "$got") | head -20
                failed=1
            fi
        fi
    done
done
[ "$failed" -eq 0 ] && echo "PASS: $(( ${#cases[@]} / 3 )) calendars, three ways each"
exit "$failed"
