#!/usr/bin/python3
"""What a screen reader finds in the running kestal: walks the accessibility tree (AT-SPI) of
the main window, the event editor, the event calendar and the current events dialog, opening
each with the keys a user presses, and checks that every control has a name and the role it
should have. Prints one line per fault and "walked: N controls" at the end; exits 1 on a fault.
Usage: atspi_walk.py SCREENSHOT_PREFIX   (a screenshot of each window: PREFIX-<window>.png)"""
import datetime
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

prefix = sys.argv[1]
faults = []
walked = 0

# Roles a user works with: each needs a name a screen reader can say.
ACTIVE = {"push button", "text", "list", "combo box", "radio button", "check box", "menu item"}


def fault(text):
    faults.append(text)
    print("FAULT: " + text)


def key(*keys):
    for k in keys:
        subprocess.run(["xdotool", "key", k], check=True)
        time.sleep(0.4)


def shot(window):
    subprocess.run(["import", "-window", "root", f"{prefix}-{window}.png"], check=True)


def application():
    for _ in range(100):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "Kestal":
                return app
        time.sleep(0.1)
    fault("kestal is not on the accessibility bus")
    sys.exit(1)


def window(app, role, title_pattern):
    """The showing top-level window of the role whose title matches, waited for."""
    for _ in range(50):
        for i in range(app.get_child_count()):
            w = app.get_child_at_index(i)
            if (w is not None and w.get_role_name() == role and re.fullmatch(title_pattern, w.get_name())
                    and w.get_state_set().contains(Atspi.StateType.SHOWING)):
                return w
        time.sleep(0.1)
    fault(f"no {role} titled {title_pattern!r}")
    return None


def controls(node):
    """The controls below node in the order a screen reader reads them, menus left out."""
    found = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None or child.get_role_name() in ("menu bar", "list item"):
            continue
        found.append(child)
        found.extend(controls(child))
    return found


def check_window(w, what, expected):
    """Every active, showing control named; each (role, name) of expected present."""
    global walked
    if w is None:
        return []
    found = controls(w)
    for c in found:
        role = c.get_role_name()
        showing = c.get_state_set().contains(Atspi.StateType.SHOWING)
        if role in ACTIVE and showing:
            walked += 1
            if not c.get_name().strip():
                fault(f"{what}: a {role} has no name")
    pairs = {(c.get_role_name(), c.get_name()) for c in found}
    for role, name in expected:
        if (role, name) not in pairs:
            fault(f"{what}: no {role} named {name!r}")
    return found


app = application()

main = window(app, "frame", r".* - Vortane Kestal 1\.05")
check_window(main, "main window", [
    ("list", "Events"), ("text", "Description:"), ("text", "Owner:"), ("push button", "New (Ctrl-N)"),
    ("push button", "Find Event (Ctrl-F)"), ("label", "Total Records: "),
])
shot("main")

key("alt+n")
editor = window(app, "dialog", "Event Editor")
check_window(editor, "editor", [
    ("text", "Date:"), ("text", "Warning Days:"), ("radio button", "Once Off"), ("text", "Recurring every"),
    ("text", "Custom:"), ("text", "Start Time:"), ("text", "Duration:"), ("text", "Event Description"),
    ("push button", "Ok"), ("push button", "Cancel"), ("push button", "Help"), ("panel", "Period"),
])
shot("editor")
key("alt+c")  # "~Cancel"

key("alt+c")  # "Event ~Calendar"
calendar = window(app, "dialog", "Event Calendar")
today = datetime.date.today()
spoken_today = f"{today:%A}, {today.day} {today:%B} {today.year}, today"
found = check_window(calendar, "calendar", [
    ("push button", spoken_today), ("push button", "Next Month"), ("radio button", "Shows Events"),
    ("push button", "Exit Calendar"), ("label", "Sun"),
])
day = re.compile(r"(Sun|Mon|Tues|Wednes|Thurs|Fri|Satur)day, \d{1,2} [A-Z][a-z]+ \d{4}(, (event|holiday|today))?")
days = [c for c in found if c.get_role_name() == "push button" and day.fullmatch(c.get_name())]
if len([c for c in days if c.get_state_set().contains(Atspi.StateType.SHOWING)]) < 28:
    fault(f"calendar: {len(days)} days read as a date")
focused = [c.get_name() for c in found if c.get_state_set().contains(Atspi.StateType.FOCUSED)]
if focused != [spoken_today]:
    fault(f"calendar: the focus is on {focused}, not on today")
shot("calendar")
key("Tab", "Tab", "space")  # past Help to "Exit Calendar"

key("alt+v", "Return")  # "E~vents", "~Show todays events"
current = window(app, "dialog", r"Events for .*")
found = check_window(current, "current events", [
    ("push button", "Previous event"), ("push button", "Next event"), ("push button", "Ok"),
    ("push button", "Edit"), ("push button", "Delete"), ("label", "Event"),
])
# The four lines of the reminder, wider than anything else, are read from the top down.
lines = []
for c in found:
    extents = c.get_extents(Atspi.CoordType.SCREEN)
    if c.get_role_name() == "label" and c.get_name() and extents.width > 300:
        lines.append((extents.y, c.get_name()))
if len(lines) < 3 or [y for y, _ in lines] != sorted(y for y, _ in lines):
    fault(f"current events: the lines are read as {[name for _, name in lines]}")
shot("current_events")
key("alt+o")  # "~Ok"

print(f"walked: {walked} controls, {len(faults)} faults")
sys.exit(1 if faults else 0)
