"""Reads the texts of an iCalendar file's events with python3-icalendar, the way other calendar
programs read them (unfolded and unescaped).

usage: ics_texts.py FILE

Prints one line per VEVENT: its SUMMARY, its CATEGORIES (joined by commas) and its alarm's
DESCRIPTION, each as the hexadecimal digits of its UTF-8 bytes, separated by tabs.
"""
import sys

import icalendar


def main():
    with open(sys.argv[1], "rb") as f:
        calendar = icalendar.Calendar.from_ical(f.read())
    for event in calendar.walk("VEVENT"):
        categories = event.get("CATEGORIES")
        names = ",".join(str(c) for c in categories.cats) if categories is not None else ""
        alarms = event.walk("VALARM")
        description = str(alarms[0]["DESCRIPTION"]) if alarms else ""
        fields = [str(event["SUMMARY"]), names, description]
        print("\t".join(field.encode("utf-8").hex() for field in fields))


if __name__ == "__main__":
    main()
