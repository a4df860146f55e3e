#!/usr/bin/python3
"""The alert watcher (`kestal-cli reminders watch`) as a process: its memory while it waits
against `kestal-cli agenda`'s peak on the same file, its wake-ups while nothing is due, and the
time from an alert's due second to the Notify call that reaches the notification service.

Usage: bench/alert_watcher.py [BUILD] [--idle-seconds N] [--runs N]
       BUILD: the build folder (build); --idle-seconds: the idle window (600); --runs: the
       latency runs (20)

Everything runs on a private session bus (dbus-daemon with the test suite's configuration)
with the suite's fake notification server; the events are a 500-event sample database and,
for the latency, one event at a whole minute with the lead shortened so that its alert is due
about two seconds after the watcher starts. The Notify call is timed where the bus sees it
(dbus-monitor --profile), its due second from the watcher's own log.

Memory: VmRSS and VmHWM of the waiting watcher from /proc against agenda's maximum resident
set size (/usr/bin/time -v), both on the same 500-event file. Wake-ups: the watcher's context
switches (voluntary and not) over the idle window, as each wake-up from its sleep is one.
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def status(pid):
    fields = {}
    with open(f"/proc/{pid}/status", encoding="utf-8") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return fields


def kb(text):
    return int(text.split()[0])


def exe_of(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


def wait_for(predicate, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return True
        time.sleep(0.01)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--idle-seconds", type=float, default=600)
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    cli = os.path.join(args.build, "cli", "kestal-cli")
    work = tempfile.mkdtemp(prefix="kestal-alert-bench-")
    env = dict(os.environ, TZ="UTC", XDG_CONFIG_HOME=f"{work}/config", XDG_STATE_HOME=f"{work}/state")
    bus = f"unix:path={work}/bus"
    env["DBUS_SESSION_BUS_ADDRESS"] = bus
    procs = []
    try:
        procs.append(subprocess.Popen(["dbus-daemon", f"--config-file={ROOT}/tests/notify/private_bus.conf",
                                       f"--address={bus}", "--nofork", "--nopidfile"], stderr=subprocess.DEVNULL))
        wait_for(lambda: os.path.exists(f"{work}/bus"), 10)
        procs.append(subprocess.Popen(["/usr/bin/python3", f"{ROOT}/tests/notify/fake_notification_server.py",
                                       "--log", f"{work}/notify.log", "--ready", f"{work}/ready"], env=env))
        wait_for(lambda: os.path.exists(f"{work}/ready"), 10)

        sample = f"{work}/sample.CAL"
        subprocess.run([cli, "sample", sample, "--events", "500"], env=env, check=True, stdout=subprocess.DEVNULL)
        timed = subprocess.run(["/usr/bin/time", "-v", cli, "agenda", sample], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
        agenda_peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", timed.stderr).group(1))

        watcher = subprocess.Popen([cli, "reminders", "watch", sample], env=env, stdout=subprocess.DEVNULL)
        procs.append(watcher)
        time.sleep(1.0)
        before = status(watcher.pid)
        start = time.time()
        time.sleep(args.idle_seconds)
        after = status(watcher.pid)
        window = time.time() - start
        switches = sum(int(after[k]) - int(before[k]) for k in ("voluntary_ctxt_switches",
                                                                 "nonvoluntary_ctxt_switches"))
        rss, hwm = kb(after["VmRSS"]), kb(after["VmHWM"])
        watcher.send_signal(signal.SIGTERM)
        watcher.wait()
        procs.remove(watcher)

        print(f"memory while waiting (500 events): VmRSS {rss} kB, VmHWM {hwm} kB; "
              f"kestal-cli agenda peak {agenda_peak} kB; ratio {rss / agenda_peak:.2f}x (peak {hwm / agenda_peak:.2f}x)")
        print(f"wake-ups while idle: {switches} in {window:.0f} s = {switches * 3600 / window:.1f} an hour")

        latencies = []
        for run in range(args.runs):
            shutil.rmtree(f"{work}/state", ignore_errors=True)
            monitor = subprocess.Popen(["dbus-monitor", "--address", bus, "--profile",
                                        "interface='org.freedesktop.Notifications',member='Notify'"],
                                       stdout=subprocess.PIPE, text=True, env=env)
            time.sleep(0.3)
            now = time.time()
            starts = (int(now + 5) // 60 + 1) * 60
            lead = int(starts - now - 2)
            db = f"{work}/run.CAL"
            write_event_file(cli, env, db, starts)
            log = f"{work}/watch.log"
            with open(log, "w", encoding="utf-8") as out:
                w = subprocess.Popen([cli, "reminders", "watch", db, "--lead-seconds", str(lead)], env=env,
                                     stdout=out)
            due = starts - lead
            line = None
            deadline = time.time() + 10
            while time.time() < deadline:
                text = monitor.stdout.readline()
                if "\tNotify" in text and text.startswith("mc"):
                    line = text
                    break
            w.send_signal(signal.SIGTERM)
            w.wait()
            monitor.terminate()
            monitor.wait()
            if line is None:
                print(f"run {run}: no Notify", file=sys.stderr)
                continue
            latencies.append((float(line.split("\t")[1]) - due) * 1000)
        if latencies:
            print(f"due second to Notify: median {statistics.median(latencies):.1f} ms of {len(latencies)} "
                  f"(min {min(latencies):.1f}, max {max(latencies):.1f})")
        # The helpers of those alerts still wait for an answer the fake server never gives.
        helper = os.path.realpath(os.path.join(args.build, "cli", "kestal-alert"))
        helpers = [int(p) for p in os.listdir("/proc") if p.isdigit() and exe_of(p) == helper]
        if helpers:
            sizes = [kb(status(p)["VmRSS"]) for p in helpers]
            print(f"a helper while its notification is up: VmRSS median {statistics.median(sizes):.0f} kB "
                  f"of {len(sizes)}")
        for p in helpers:
            os.kill(p, signal.SIGTERM)
    finally:
        for p in reversed(procs):
            p.terminate()
            p.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 0


def write_event_file(cli, env, path, starts):
    """An event file of one meeting at `starts` (UTC, the bench's zone), through the iCalendar import."""
    stamp = time.strftime("%Y%m%dT%H%M%S", time.gmtime(starts))
    ics = path + ".ics"
    with open(ics, "w", encoding="utf-8") as f:
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//kestal//bench//EN\r\nBEGIN:VEVENT\r\n"
                f"UID:bench-{starts}\r\nDTSTAMP:{stamp}Z\r\nDTSTART:{stamp}\r\nSUMMARY:Stand-up\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n")
    if os.path.exists(path):
        os.remove(path)
    subprocess.run([cli, "import", "ics", ics, path], env=env, check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    sys.exit(main())
