#!/usr/bin/python3
"""The boot check of the daily timer, measured (after scripts/build release):

 1. a timer run on a day already checked: `kestal /B` against `kestal-cli boot` on the same
    500-event file, interleaved rounds (bench/interleaved_runs.py's method), the medians' ratio;
    and, under strace, that such a run connects to nothing and loads neither module;
 2. a run with reminders (Remind With=Notification): from the process's start to the Notify call
    at the suite's fake notification server on a private session bus, median of RUNS;
 3. the memory of that process while it waits for the answer (VmRSS), against the peak of
    `kestal-cli agenda` on the same file (its maximum resident set).

Usage: bench/notification_run.py [ROUNDS] [RUNS]   (default 300 and 20)
"""

import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
kestal = os.path.join(here, "build/app/kestal")
cli = os.path.join(here, "build/cli/kestal-cli")
server = os.path.join(here, "tests/notify/fake_notification_server.py")
bus_config = os.path.join(here, "tests/notify/private_bus.conf")
rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 300
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20

work = tempfile.mkdtemp()
children = []


def wait_for(path, seconds=10):
    end = time.time() + seconds
    while not os.path.exists(path):
        if time.time() > end:
            sys.exit(f"{path} did not appear")
        time.sleep(0.01)


def profile(last_boot, remind_with="Dialog"):
    with open(os.path.join(work, "config/kestal/kestal.ini"), "w") as ini:
        ini.write(f"[Kestal]\nData Location={work}/events.CAL\nLastBoot={last_boot}\nRemind With={remind_with}\n")


try:
    os.environ.update(XDG_CONFIG_HOME=os.path.join(work, "config"), LC_ALL="C")
    os.makedirs(os.path.join(work, "config/kestal"))
    subprocess.run([cli, "sample", os.path.join(work, "events.CAL"), "--events", "500"], check=True,
                   stdout=subprocess.DEVNULL)
    today = time.strftime("%d/%m/%Y")
    yesterday = time.strftime("%d/%m/%Y", time.localtime(time.time() - 86400))

    children.append(subprocess.Popen(["dbus-daemon", f"--config-file={bus_config}",
                                      f"--address=unix:path={work}/bus", "--nofork", "--nopidfile"],
                                     stderr=subprocess.DEVNULL))
    wait_for(os.path.join(work, "bus"))
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={work}/bus"
    log = os.path.join(work, "server.log")
    children.append(subprocess.Popen([server, "--log", log, "--ready", os.path.join(work, "ready"),
                                      "--answers", ",".join(["action:dismiss"] * runs), "--delay", "0"]))
    wait_for(os.path.join(work, "ready"))

    print("== 1. a timer run on a day already checked ==")
    profile(today, "Notification")
    devnull = os.open(os.devnull, os.O_WRONLY)
    quiet = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
    commands = [[cli, "boot"], [kestal, "/B"]]
    times = [[] for _ in commands]
    for r in range(20 + rounds):
        for i, command in enumerate(commands):
            start = time.perf_counter_ns()
            pid = os.posix_spawn(command[0], command, os.environ, file_actions=quiet)
            os.waitpid(pid, 0)
            if r >= 20:
                times[i].append(time.perf_counter_ns() - start)
    floor = statistics.median(times[0])
    for command, measured in zip(commands, times):
        print(f"{' '.join(os.path.basename(c) for c in command):20s} median {statistics.median(measured) / 1e6:6.3f} ms"
              f"  {statistics.median(measured) / floor:4.2f}x")
    if shutil.which("strace"):
        trace = subprocess.run(["strace", "-f", "-e", "trace=connect,openat", kestal, "/B"], capture_output=True,
                               text=True, env=dict(os.environ, DISPLAY=":0")).stderr
        connects = [line for line in trace.splitlines() if "connect(" in line]
        modules = [line for line in trace.splitlines() if "kestal-notify.so" in line or "kestal-windows.so" in line]
        print(f"under strace: {len(connects)} connect calls, {len(modules)} opens of a module"
              f" (DISPLAY and DBUS_SESSION_BUS_ADDRESS set)")

    print(f"== 2. start to the Notify call, 500 events, {runs} runs ==")
    profile(yesterday, "Notification")
    delays = []
    for _ in range(runs):
        profile(yesterday, "Notification")
        before = sum(1 for _ in open(log)) if os.path.exists(log) else 0
        start = time.time()
        subprocess.run([kestal, "/B"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=dict(os.environ, DISPLAY=""))
        lines = [json.loads(line) for line in open(log)][before:]
        notify = [line for line in lines if line["method"] == "Notify"]
        delays.append(notify[0]["received"] - start)
    print(f"median {statistics.median(delays) * 1000:.1f} ms, min {min(delays) * 1000:.1f} ms,"
          f" max {max(delays) * 1000:.1f} ms (goal: at most 40 ms)")

    print("== 3. memory while waiting for the answer, against kestal-cli agenda's peak ==")
    children[-1].kill()
    children[-1].wait()
    os.remove(os.path.join(work, "ready"))
    children.append(subprocess.Popen([server, "--log", log, "--ready", os.path.join(work, "ready")]))
    wait_for(os.path.join(work, "ready"))
    profile(yesterday, "Notification")
    waiting = subprocess.Popen([kestal, "/B"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, DISPLAY=""))
    time.sleep(1.0)
    status = dict(line.split(":", 1) for line in open(f"/proc/{waiting.pid}/status"))
    rss = int(status["VmRSS"].split()[0])
    peak = int(status["VmHWM"].split()[0])
    rollup = {}
    for line in open(f"/proc/{waiting.pid}/smaps_rollup"):
        parts = line.split()
        if len(parts) >= 2 and parts[1].isdigit():
            rollup[parts[0].rstrip(":")] = int(parts[1])
    private = rollup.get("Private_Clean", 0) + rollup.get("Private_Dirty", 0)
    waiting.kill()
    waiting.wait()
    agenda = subprocess.run(["/usr/bin/time", "-f", "%M", cli, "agenda"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True).stderr.split()[-1]
    print(f"kestal /B waiting: VmRSS {rss} KiB (its peak {peak} KiB), of which its own (private) {private} KiB,"
          f" proportional share {rollup.get('Pss', 0)} KiB")
    print(f"kestal-cli agenda peak {agenda} KiB (a static program: all its own)")
    print(f"ratios: resident {rss / int(agenda):.2f}x, private {private / int(agenda):.2f}x (goal: at most 2x)")
finally:
    for child in children:
        child.kill()
        child.wait()
    shutil.rmtree(work, ignore_errors=True)
