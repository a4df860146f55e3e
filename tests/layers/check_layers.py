#!/usr/bin/env python3
"""The layering check: every #include of the program's own folders points down the layers.

    core <- reminders, scheduler, export <- shell <- ui <- app
    uilayer: Qt and resources only, under ui
    sync: core, reminders, export, import (the sync with a calendar folder)
    cli: everything up to shell, and sync; never ui or uilayer; notify for the alert helper
    notify: the desktop's notification service, over core at most; app uses it

A file may include from its own folder and from the folders its row of LAYERS names; only the
folders marked with Qt may include Qt headers. Includes of the program's headers are written
from the repository root ("core/dates.h"); one that names no folder of the table, or climbs
with "..", could reach any layer and is refused too. A folder with C++ sources that the table
does not name fails the check, so a new folder gets its place in the layers before it is used.

Usage: check_layers.py ROOT        check the tree at ROOT; status 1 and one line per fault
       check_layers.py --self-test check the checker on small trees with planted faults
"""

import os
import re
import sys
import tempfile

BELOW_SHELL = {"core", "reminders", "scheduler", "export", "import"}

# folder: (the folders it may include from besides itself, whether it may include Qt)
LAYERS = {
    "core": (set(), False),
    "reminders": ({"core"}, False),
    "scheduler": ({"core"}, False),
    "export": ({"core"}, False),
    "import": ({"core", "reminders"}, False),
    "notify": ({"core"}, False),
    "shell": (BELOW_SHELL, False),
    "sync": ({"core", "reminders", "export", "import"}, False),
    "resources": (set(), False),
    "uilayer": ({"resources"}, True),
    "ui": (BELOW_SHELL | {"shell", "uilayer", "resources"}, False),
    "app": (BELOW_SHELL | {"shell", "uilayer", "resources", "ui", "notify"}, False),
    "cli": (BELOW_SHELL | {"shell", "sync", "notify"}, False),
}

# Folders outside the layers: they may include anything. tools/ holds the build's own helpers
# (the icon maker), which no program links.
UNLAYERED = {"tests", "bench", "fuzz", "scripts", "tools"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# QtWidgets/QWidget, QWidget, qglobal.h: the Qt headers, by their names.
QT_HEADER = re.compile(r"^(Qt[A-Za-z]*/|Q[A-Z]\w*$|q[a-z0-9_]+\.h$)")


def skipped(parent, name):
    """Hidden folders and build trees (build*, or any folder CMake has configured) are not code."""
    return (
        name.startswith(".")
        or name.startswith("build")
        or os.path.exists(os.path.join(parent, name, "CMakeCache.txt"))
    )


def sources(folder):
    for parent, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if not skipped(parent, d))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(parent, name)


def include_fault(layer, bracket, header):
    """What is wrong with one include of a file in `layer`, or None."""
    allowed, qt = LAYERS[layer]
    if bracket == "<":
        if QT_HEADER.match(header) and not qt:
            return f"includes the Qt header <{header}>; {layer}/ has no Qt"
        return None
    top = header.split("/", 1)[0]
    if ".." in header.split("/"):
        return f'includes "{header}" by a relative path; includes are written from the repository root'
    if top not in LAYERS and top not in UNLAYERED:
        return f'includes "{header}", which names no folder of the layers'
    if top != layer and top not in allowed:
        may = ", ".join(sorted(allowed)) or "nothing else"
        return f'includes "{header}" from {top}/, a layer {layer}/ may not use ({layer}/ may use {may})'
    return None


def faults(root):
    """Every fault of the tree at root, as 'path:line: text'."""
    found = []
    for entry in sorted(os.listdir(root)):
        folder = os.path.join(root, entry)
        if not os.path.isdir(folder) or skipped(root, entry) or entry in UNLAYERED:
            continue
        files = list(sources(folder))
        if entry not in LAYERS:
            if files:
                found.append(f"{entry}/: a folder of C++ sources that the layer table does not name")
            continue
        for path in files:
            shown = os.path.relpath(path, root)
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if match:
                        fault = include_fault(entry, match.group(1), match.group(2))
                        if fault:
                            found.append(f"{shown}:{number}: {fault}")
    return found


# The checker's own cases: a file, its text, whether the tree passes, and any further files.
SELF_TEST_CASES = [
    ("core/a.cpp", '#include "core/dates.h"\n#include <vector>\n', True),
    ("shell/main.cpp", '#include "ui/main_window.h"\n', False),
    ("shell/a.cpp", '#  include "uilayer/session.h"\n', False),
    ("shell/a.cpp", '#include "reminders/expiry.h"\n#include "export/comma_export.h"\n', True),
    ("reminders/a.cpp", '#include "scheduler/launcher.h"\n', False),
    ("reminders/a.cpp", '#include "shell/profile.h"\n', False),
    ("core/a.h", "#include <QString>\n", False),
    ("shell/a.cpp", "#include <QtCore/QDate>\n", False),
    ("export/a.cpp", "#include <qglobal.h>\n", False),
    ("cli/a.cpp", '#include "shell/startup.h"\n#include "reminders/occurrence_engine.h"\n', True),
    ("cli/a.cpp", '#include "uilayer/session.h"\n', False),
    ("cli/a.cpp", '#include "ui/event_editor.h"\n', False),
    ("uilayer/a.cpp", '#include <QWidget>\n#include "resources/resources.h"\n', True),
    ("uilayer/a.cpp", '#include "shell/app_state.h"\n', False),
    ("uilayer/a.cpp", '#include "core/dates.h"\n', False),
    ("ui/a.cpp", '#include "uilayer/session.h"\n#include "shell/app_state.h"\n', True),
    ("ui/a.cpp", "#include <QLineEdit>\n", False),
    ("ui/a.cpp", '#include "app/main.h"\n', False),
    ("ui/a.cpp", '#include "cli/commands.h"\n', False),
    ("app/main.cpp", '#include "ui/main_window.h"\n#include "uilayer/session.h"\n#include "shell/startup.h"\n', True),
    ("app/main.cpp", '#include "cli/commands.h"\n', False),
    ("resources/a.cpp", '#include "uilayer/session.h"\n', False),
    ("core/a.cpp", '#include "../ui/main_window.h"\n', False),
    ("core/a.cpp", '#include "dates.h"\n', False),
    ("core/a.cpp", '// #include "ui/main_window.h" is not an include\n', True),
    ("tests/ui/a.cpp", '#include <QTest>\n#include "ui/main_window.h"\n', True),
    ("core/sub/a.h", '#include "shell/profile.h"\n', False),
    ("calendar/a.cpp", '#include "core/dates.h"\n', False),
    ("notify/a.cpp", '#include "core/report.h"\n#include <systemd/sd-bus.h>\n', True),
    ("notify/a.cpp", '#include "shell/profile.h"\n', False),
    ("notes/readme.txt", "#include <QWidget>\n", True),
    ("build-asan/ui/a.cpp", '#include "cli/commands.h"\n', True),
    ("out/ui/a.cpp", '#include "cli/commands.h"\n', True, {"out/CMakeCache.txt": ""}),
    ("out/ui/a.cpp", '#include "cli/commands.h"\n', False, {}),
]


def self_test():
    failed = 0
    for path, text, passes, *more in SELF_TEST_CASES:
        with tempfile.TemporaryDirectory() as root:
            for name, content in {path: text, **(more[0] if more else {})}.items():
                os.makedirs(os.path.join(root, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(root, name), "w", encoding="utf-8") as out:
                    out.write(content)
            found = faults(root)
        if (not found) != passes:
            failed += 1
            print(f"FAIL {path}: {text.strip()!r} should {'pass' if passes else 'fail'}; got {found}")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print("usage: check_layers.py ROOT | --self-test", file=sys.stderr)
        return 2
    found = faults(argv[1])
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
