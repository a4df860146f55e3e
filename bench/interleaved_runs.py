#!/usr/bin/env python3
# Whole processes timed in turn: one run of each command, then the next round, so that a busy
# spell of the shared machine falls on every command alike (hyperfine runs all of one command
# first). Prints each command's median and its ratio to the first command's.
#
# Each round runs the commands in an order of its own (shuffled, with a fixed seed): a start
# that follows another one alternates between faster and slower here (the same /bin/true four
# times a round, always in the same order, gave 0.95, 0.82, 0.96 and 0.81 ms), so a fixed
# order gave the second of two commands a start about 12 % faster than the first.
#
# Usage: bench/interleaved_runs.py ROUNDS COMMAND...   (a COMMAND is split at blanks; the
# first is the floor, e.g. /bin/true)
#   bench/interleaved_runs.py 3000 /bin/true "OLD/kestal-cli agenda events.CAL" "NEW/kestal-cli agenda events.CAL"
import os
import random
import statistics
import sys
import time

WARMUP_ROUNDS = 20

rounds = int(sys.argv[1])
commands = [c.split() for c in sys.argv[2:]]
devnull = os.open(os.devnull, os.O_WRONLY)
quiet = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
times = [[] for _ in commands]
order = list(range(len(commands)))
shuffle = random.Random(25).shuffle
for r in range(WARMUP_ROUNDS + rounds):
    shuffle(order)
    for i in order:
        command = commands[i]
        start = time.perf_counter_ns()
        pid = os.posix_spawn(command[0], command, os.environ, file_actions=quiet)
        os.waitpid(pid, 0)
        if r >= WARMUP_ROUNDS:
            times[i].append(time.perf_counter_ns() - start)
floor = statistics.median(times[0])
for text, measured in zip(sys.argv[2:], times):
    median = statistics.median(measured)
    print(f"{text:60s} {median / 1e6:7.3f} ms  {median / floor:5.2f}x")
