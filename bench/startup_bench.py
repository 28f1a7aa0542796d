#!/usr/bin/env python3
"""Start-up time and peak memory of ferret with 128 source files.

Starts ferret in a private tmux server (80x25) in a scratch directory with a
type table and 128 source files, and measures the wall time from starting
the session to the first complete screen (the status line drawn), polling
the pane every few milliseconds. The same is measured for a shell that only
prints one line, which is tmux's own share. Peak memory is the maximum
resident set size that /usr/bin/time -v reports for ferret after a quit.

Each figure is measured with TERM=tmux-256color and with TERM=xterm-256color
(FERRET_BENCH_TERMS chooses others).

Usage: python3 bench/startup_bench.py <ferret binary> [runs]
"""

import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCES = int(os.environ.get("FERRET_BENCH_SOURCES", "128"))
POLL = 0.002
# The terminal types measured; FERRET_BENCH_TERMS overrides (space separated).
TERMS = os.environ.get("FERRET_BENCH_TERMS", "tmux-256color xterm-256color").split()
SOURCE = 'Headline: Source {0:03d}\n(: source\n\t:ip-name "127.0.0.1"\n\t:tcp-port 210\n' \
         '\t:database-name "db{0:03d}"\n)\n'


def tmux(socket, *arguments):
    return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null"] + list(arguments),
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def time_to_screen(socket, command, marker, directory):
    start = time.monotonic()
    tmux(socket, "new-session", "-d", "-s", "bench", "-x", "80", "-y", "25",
         "cd %s && %s" % (shlex.quote(directory), command))
    while marker not in tmux(socket, "capture-pane", "-p", "-t", "bench").stdout:
        if time.monotonic() - start > 30:
            raise RuntimeError("no screen from %s" % command)
        time.sleep(POLL)
    return time.monotonic() - start


def scratch_directory():
    directory = tempfile.mkdtemp(prefix="ferret-bench-")
    sources = os.path.join(directory, "sources")
    os.mkdir(sources)
    for index in range(SOURCES):
        with open(os.path.join(sources, "source%03d.src" % index), "w") as output:
            output.write(SOURCE.format(index))
    with open(os.path.join(directory, "ferret.typ"), "w") as output:
        output.write("TEXT 1\nWSRC 1\nGIF 0\nPS 0\n")
    with open(os.path.join(directory, "ferret.cnf"), "w") as output:
        output.write("commonsourcedir %s/\nlocalsourcedir %s/none/\n" % (sources, directory))
    return directory


def measure(binary, runs, term):
    directory = scratch_directory()
    base = "ferret-bench-%d" % os.getpid()
    ferret_times, shell_times, peaks = [], [], []
    env = "env LANG=C.UTF-8 TERM=%s" % term
    try:
        for run in range(runs):
            socket = "%s-%d" % (base, run)  # a fresh server each run: no race with the last one's exit
            report = os.path.join(directory, "time-%d.txt" % run)
            command = "%s /usr/bin/time -v -o %s %s" % (env, shlex.quote(report), shlex.quote(binary))
            ferret_times.append(time_to_screen(socket, command, "Copy'n'Save", directory))
            tmux(socket, "send-keys", "-t", "bench", "M-x")
            while "really want" not in tmux(socket, "capture-pane", "-p", "-t", "bench").stdout:
                time.sleep(POLL)
            tmux(socket, "send-keys", "-t", "bench", "Enter")
            deadline = time.monotonic() + 30
            while not (os.path.exists(report) and "Maximum resident" in open(report).read()):
                if time.monotonic() > deadline:
                    raise RuntimeError("ferret did not end")
                time.sleep(POLL)
            for line in open(report):
                if "Maximum resident set size" in line:
                    peaks.append(int(line.split(":")[1]))
            tmux(socket, "kill-server")
            socket += "-shell"
            shell_times.append(time_to_screen(socket, "sh -c 'echo ready; sleep 30'", "ready", directory))
            tmux(socket, "kill-server")
    finally:
        for run in range(runs):
            for suffix in ("", "-shell"):
                tmux("%s-%d%s" % (base, run, suffix), "kill-server")
        shutil.rmtree(directory, ignore_errors=True)
    return ferret_times, shell_times, peaks


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    ms = lambda values: "median %.0f ms, min %.0f ms, max %.0f ms" % (
        statistics.median(values) * 1000, min(values) * 1000, max(values) * 1000)
    for term in TERMS:
        ferret_times, shell_times, peaks = measure(binary, runs, term)
        ratio = statistics.median(ferret_times) / statistics.median(shell_times)
        print("TERM=%s" % term)
        print("  ferret start to first screen (%d sources, %d runs): %s" % (SOURCES, runs, ms(ferret_times)))
        print("  tmux and a shell printing one line:                 %s" % ms(shell_times))
        print("  ratio of the medians, ferret to shell:              %.2f" % ratio)
        print("  ferret peak resident memory: median %d KiB, max %d KiB" % (
            statistics.median(peaks), max(peaks)))


if __name__ == "__main__":
    main()
