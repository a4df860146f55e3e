#!/usr/bin/env python3
# Drops the files' pages from the page cache (those no process has mapped), so that the next
# start reads them from the disk, as the first start after a boot does.
#
# How a program's file came into the cache changes its starts here: the same program copied
# twice started 8 % slower from one copy than from the other until both were dropped and read
# back; a file just written by the installer or by strip is cached otherwise than one read from
# the disk. The benchmarks drop every program they compare before the runs.
#
# Usage: bench/evict_from_cache.py FILE...
import os
import sys

for path in sys.argv[1:]:
    fd = os.open(path, os.O_RDONLY)
    try:
        os.fdatasync(fd)  # only clean pages are dropped
    except OSError:
        pass
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)
