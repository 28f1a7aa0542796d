#!/usr/bin/env python3
"""The editor window on a 20 MB text, beside Debian's nano in the same tmux.

Writes a 20 MB text of numbered lines (about 300 000 lines; the word
"zebra" is not in it) into a scratch directory and measures, in a private
tmux server (80x25, TERM=tmux-256color), polling the pane every 2 ms:

  ferret  open     Enter in the "Open file" dialog until the first line shows
          ctrl-end Ctrl-End until the frame shows the last line's number
          key      a typed character in the middle of the text until it shows
          find     Enter in the Find dialog until "Search string not found."
          save     F2 until the file on disk has the new size
          memory   resident memory after the open, less before it
  nano    open     starting "nano FILE" until the first line shows
          ctrl-end Ctrl-End until the last line shows

ferret's open starts when its file dialog takes the name, after the program
is up; nano's includes its own start, which is a few milliseconds. Each
figure is the median of the runs; the ratio is ferret's time over nano's.

Usage: python3 bench/editor_screen_bench.py <ferret binary> [runs]
"""

import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

POLL = 0.002
TIMEOUT = 120
SIZE = 20 * 1024 * 1024
LAST_MARKER = "the last line"


def tmux(socket, *arguments):
    return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null"] + list(arguments),
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def screen(socket):
    return tmux(socket, "capture-pane", "-p", "-t", "bench").stdout


def wait(socket, predicate, what):
    start = time.monotonic()
    while True:
        text = screen(socket)
        if predicate(text):
            return time.monotonic()
        if time.monotonic() - start > TIMEOUT:
            raise RuntimeError("timed out waiting for %s:\n%s" % (what, text))
        time.sleep(POLL)


def wait_for(socket, marker):
    return wait(socket, lambda text: marker in text, repr(marker))


def keys(socket, *names):
    tmux(socket, "send-keys", "-t", "bench", *names)


def start(socket, directory, command):
    tmux(socket, "new-session", "-d", "-s", "bench", "-x", "80", "-y", "25",
         "cd %s && env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 HOME=%s %s; sleep 60"
         % (shlex.quote(directory), shlex.quote(directory), command))
    return time.monotonic()


def write_text(path):
    lines = 0
    with open(path, "w") as output:
        written = 0
        while written < SIZE:
            line = "%07d the quick brown fox jumps over the lazy dog, again and again\n" % lines
            output.write(line)
            written += len(line)
            lines += 1
        output.write(LAST_MARKER + "\n")
    return lines + 2  # the marker's line and the empty line after it


def pane_pid(socket):
    result = tmux(socket, "list-panes", "-t", "bench", "-F", "#{pane_pid}")
    return int(result.stdout.split()[0])


def ferret_pid(socket):
    shell = pane_pid(socket)
    children = subprocess.run(["pgrep", "-P", str(shell)], stdout=subprocess.PIPE, text=True).stdout.split()
    return int(children[0])


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def ferret_run(binary, directory, lines):
    socket = "ferret-bench-%d" % os.getpid()
    figures = {}
    try:
        start(socket, directory, shlex.quote(binary))
        wait_for(socket, "Copy'n'Save")
        before = resident_kb(ferret_pid(socket))
        keys(socket, "F3")
        wait_for(socket, "Open file")
        time.sleep(0.2)  # let the dialog settle: the name is typed, not timed
        tmux(socket, "send-keys", "-t", "bench", "-l", "big.txt")
        wait_for(socket, "big.txt")
        begin = time.monotonic()
        keys(socket, "Enter")
        figures["open"] = wait_for(socket, "0000000 the quick") - begin
        figures["memory"] = (resident_kb(ferret_pid(socket)) - before) * 1024
        begin = time.monotonic()
        keys(socket, "C-End")
        figures["ctrl-end"] = wait_for(socket, " %d:1 " % lines) - begin
        keys(socket, "C-Home")
        wait_for(socket, " 1:1 ")
        for _ in range(5):  # to the middle of the text, a page at a time and then by line number
            keys(socket, "NPage")
        begin = time.monotonic()
        tmux(socket, "send-keys", "-t", "bench", "-l", "Q")
        figures["key"] = wait(socket, lambda text: "Q0000" in text, "the typed character") - begin
        keys(socket, "M-e")
        wait_for(socket, "Search again")
        keys(socket, "f")
        wait_for(socket, "Text to find")
        time.sleep(0.2)
        tmux(socket, "send-keys", "-t", "bench", "-l", "zebra")
        wait_for(socket, "zebra")
        begin = time.monotonic()
        keys(socket, "Enter")
        figures["find"] = wait_for(socket, "Search string not found.") - begin
        keys(socket, "Enter")
        wait(socket, lambda text: "Search string not found." not in text, "the message to go")
        size = os.path.getsize(os.path.join(directory, "big.txt"))
        begin = time.monotonic()
        keys(socket, "F2")
        while os.path.getsize(os.path.join(directory, "big.txt")) != size + 1:
            if time.monotonic() - begin > TIMEOUT:
                raise RuntimeError("the save did not arrive")
            time.sleep(POLL)
        figures["save"] = time.monotonic() - begin
    finally:
        tmux(socket, "kill-server")
    return figures


def nano_run(directory, lines):
    socket = "nano-bench-%d" % os.getpid()
    figures = {}
    try:
        begin = start(socket, directory, "nano --ignorercfiles big.txt")
        figures["open"] = wait_for(socket, "0000000 the quick") - begin
        begin = time.monotonic()
        keys(socket, "C-End")
        figures["ctrl-end"] = wait_for(socket, LAST_MARKER) - begin
    finally:
        tmux(socket, "kill-server")
    return figures


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    nano = shutil.which("nano")
    directory = tempfile.mkdtemp(prefix="ferret-editor-bench-")
    try:
        with open(os.path.join(directory, "ferret.typ"), "w") as output:
            output.write("TEXT 1\n")
        with open(os.path.join(directory, "ferret.cnf"), "w") as output:
            output.write("commonsourcedir %s/none/\nlocalsourcedir %s/none/\n" % (directory, directory))
        path = os.path.join(directory, "big.txt")
        results = {"ferret": [], "nano": []}
        for _ in range(runs):
            lines = write_text(path)
            results["ferret"].append(ferret_run(binary, directory, lines))
            if nano:
                write_text(path)
                results["nano"].append(nano_run(directory, lines))
        size = os.path.getsize(path)
        print("20 MB text: %d bytes, %d lines; median of %d runs" % (size, lines, runs))
        for program, rows in results.items():
            for key in (rows[0].keys() if rows else []):
                value = statistics.median(row[key] for row in rows)
                if key == "memory":
                    print("%-7s %-9s %8.1f MB (%.2f x the file)" % (program, key, value / 1e6, value / size))
                else:
                    print("%-7s %-9s %8.1f ms" % (program, key, value * 1000))
        if results["nano"]:
            for key in ("open", "ctrl-end"):
                ours = statistics.median(row[key] for row in results["ferret"])
                theirs = statistics.median(row[key] for row in results["nano"])
                print("ratio   %-9s %8.2f (ferret / nano)" % (key, ours / theirs))
        else:
            print("nano is not installed: no baseline")
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()
