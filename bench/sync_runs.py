#!/usr/bin/env python3
# kestal-cli sync of a full database (500 events) with its calendar folder, as whole processes:
#   nothing changed    in one interleaved run with /bin/true, `kestal-cli agenda` of the same
#                      file (the goal: at most 2x the agenda) and `find` printing each item's
#                      inode, size and time, the floor of looking at every item;
#   first sync         into an empty folder (500 files written);
#   50 changes a side  50 events edited in the database and 50 others in the folder.
# The last two change their files, so each round starts from a copy of the same prepared
# folder made with hard links (`cp -al`): the same inodes, sizes and times, as the state knows
# them; the sync replaces files by renames, which leave the prepared ones as they were.
#
# Usage: bench/sync_runs.py [ROUNDS] [KESTAL_CLI]   (300 rounds; build/cli/kestal-cli)
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 300
CLI = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/cli/kestal-cli")
HERE = os.path.dirname(os.path.abspath(__file__))
RECORD = 174
DESCRIPTION = 104


def run(*args):
    subprocess.run([CLI, *args], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def edit_records(path, count):
    """Appends " (edited)" to the descriptions of the first `count` events, as the editor would."""
    data = bytearray(open(path, "rb").read())
    bar = data.index(b"|")
    for i in range(count):
        at = bar + 1 + RECORD * i + DESCRIPTION
        text = data[at:at + 70].split(b"\0")[0][:50] + b" (edited)"
        data[at:at + 70] = text + b"\0" * (70 - len(text))
    open(path, "wb").write(data)


def edit_items(folder, skip, count):
    """Edits the SUMMARY of `count` items after the first `skip`, each written as a new file."""
    for name in sorted(os.listdir(folder))[skip:skip + count]:
        path = os.path.join(folder, name)
        text = open(path, "rb").read().replace(b"\r\nSUMMARY:", b"\r\nSUMMARY:Moved: ", 1)
        os.unlink(path)
        open(path, "wb").write(text)


def timed_rounds(work, template, rounds, command):
    times = []
    for _ in range(rounds):
        shutil.rmtree(work, ignore_errors=True)
        subprocess.run(["cp", "-al", template, work], check=True)
        start = time.perf_counter_ns()
        command()
        times.append(time.perf_counter_ns() - start)
    return statistics.median(times) / 1e6


with tempfile.TemporaryDirectory() as root:
    os.environ["XDG_CONFIG_HOME"] = os.path.join(root, "config")
    work = os.path.join(root, "work")
    database = os.path.join(work, "events.CAL")
    folder = os.path.join(work, "calendar")

    # Nothing changed.
    os.makedirs(work)
    run("sample", database, "--events", "500")
    run("sync", database, folder)
    out = subprocess.run(
        [sys.executable, os.path.join(HERE, "interleaved_runs.py"), str(ROUNDS), "/bin/true",
         f"{CLI} agenda {database}", f"{CLI} sync {database} {folder}",
         f"/usr/bin/find {folder} -name *.ics -printf %i%s%T@"],
        check=True, capture_output=True, text=True).stdout
    lines = out.splitlines()
    agenda = float(lines[1].split()[-3])
    unchanged = float(lines[2].split()[-3])
    print(out, end="")
    print(f"sync with nothing changed / agenda: {unchanged / agenda:.2f}x (goal: at most 2x)")

    # A first sync into an empty folder.
    shutil.rmtree(work)
    os.makedirs(work)
    run("sample", database, "--events", "500")
    first_template = os.path.join(root, "first")
    shutil.copytree(work, first_template)
    first = timed_rounds(work, first_template, 10, lambda: run("sync", database, folder))
    print(f"first sync of 500 events into an empty folder: {first:8.3f} ms (median of 10)")

    # 50 changes on each side.
    run("sync", database, folder)
    edit_records(database, 50)
    edit_items(folder, 250, 50)
    changed_template = os.path.join(root, "changed")
    shutil.rmtree(changed_template, ignore_errors=True)
    subprocess.run(["cp", "-al", work, changed_template], check=True)
    changed = timed_rounds(work, changed_template, 10, lambda: run("sync", database, folder))
    print(f"sync with 50 changes on each side:             {changed:8.3f} ms (median of 10)")
    print(f"  ratios to the agenda: first sync {first / agenda:.0f}x, 50 changes a side {changed / agenda:.0f}x")
