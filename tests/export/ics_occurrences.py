"""Expands the events of an iCalendar file over a window of days with python3-icalendar and
python3-dateutil, the way other calendar programs read the file.

usage: ics_occurrences.py FILE FIRST LAST   (dates as YYYY-MM-DD, both in the window)

Prints one line per day that an event covers inside the window: "SUMMARY<TAB>YYYY-MM-DD".
"""
import datetime
import sys

import icalendar
from dateutil.rrule import rrulestr


def as_datetime(value):
    if isinstance(value, datetime.datetime):
        return value
    return datetime.datetime.combine(value, datetime.time())


def main():
    path, first, last = sys.argv[1], sys.argv[2], sys.argv[3]
    window_start = datetime.datetime.fromisoformat(first)
    window_end = datetime.datetime.fromisoformat(last) + datetime.timedelta(days=1)
    with open(path, "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    for event in calendar.walk("VEVENT"):
        start = as_datetime(event.decoded("DTSTART"))
        end = as_datetime(event.decoded("DTEND")) if "DTEND" in event else start
        length = end - start
        summary = str(event["SUMMARY"])
        if "RRULE" in event:
            rule = rrulestr(event["RRULE"].to_ical().decode(), dtstart=start)
            starts = rule.between(window_start - length, window_end, inc=True)
        else:
            starts = [start]
        for occurrence in starts:
            # An all-day event covers the days before its end; a timed one the days it touches.
            day = occurrence.date()
            last_day = (occurrence + length).date()
            if length.days >= 1 and (occurrence + length).time() == datetime.time():
                last_day -= datetime.timedelta(days=1)
            while day <= last_day:
                if window_start.date() <= day < window_end.date():
                    print(f"{summary}\t{day.isoformat()}")
                day += datetime.timedelta(days=1)


if __name__ == "__main__":
    main()
