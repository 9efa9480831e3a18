#!/usr/bin/env python3
"""The CPU a command's whole process tree uses per second of wall time, in
cores, over a window of its life: started, left alone for WARM seconds, then
measured for SPAN seconds, then stopped (SIGTERM, then SIGKILL).

    bench/tree_cpu.py WARM SPAN -- COMMAND...

Prints one line: "cores X". Child processes that end before the window
closes are counted for as long as they were seen.
"""
import os
import signal
import subprocess
import sys
import time

TICK = os.sysconf("SC_CLK_TCK")


def tree_ticks(root):
    """CPU ticks (user + system) of root and everything below it, by pid."""
    parents, ticks = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        parents[int(entry)] = int(fields[1])
        ticks[int(entry)] = int(fields[11]) + int(fields[12])
    out, todo = {}, [root]
    while todo:
        pid = todo.pop()
        if pid in ticks:
            out[pid] = ticks[pid]
        todo.extend(p for p, parent in parents.items() if parent == pid)
    return out


def main():
    warm, span = float(sys.argv[1]), float(sys.argv[2])
    command = sys.argv[sys.argv.index("--") + 1:]
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        time.sleep(warm)
        before = tree_ticks(child.pid)
        begin = time.monotonic()
        last = dict(before)
        # Sampled as it goes, so a process that ends inside the window still counts up to its last sample.
        while time.monotonic() - begin < span:
            time.sleep(0.25)
            last.update(tree_ticks(child.pid))
        wall = time.monotonic() - begin
        used = sum(last[p] - before.get(p, 0) for p in last)
        print(f"cores {used / TICK / wall:.4f}")
    finally:
        try:
            os.killpg(child.pid, signal.SIGTERM)
            child.wait(timeout=10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            try:
                os.killpg(child.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            child.wait()


if __name__ == "__main__":
    main()
