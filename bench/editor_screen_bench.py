#!/usr/bin/env python3
"""The editor window on a 20 MB text, beside Debian's nano in the same tmux.

Writes a 20 MB text of numbered lines (about 300 000 lines; the word
"zebra" is not in it) into a scratch directory and measures, in a private
tmux server (80x25, TERM=tmux-256color), polling the pane every 2 ms:

  ferret  open     Enter in the "Open file" dialog until the first line shows
          ctrl-end Ctrl-End until the frame shows the last line's number
          pgdn     PgDn at the top until line 30 shows
          key      a typed character in the middle of the text until it shows
          find     Enter in the Find dialog until "Search string not found."
          save     F2 until the file on disk has the new size
          memory   resident memory after the open, less before it
  nano    open     starting "nano FILE" until the first line shows
          ctrl-end Ctrl-End until the last line shows
          pgdn     PgDn at the top until line 30 shows
          key      a typed character until it shows

ferret's open starts when its file dialog takes the name, after the program
is up; nano's includes its own start, which is a few milliseconds. Each
figure is the median of the runs; the ratio is ferret's time over nano's,
for every key both programs have.

With a ferret-server, the lit words of a fetched document are measured too:
two documents of 30 000 bytes and 500 lines, the same but for one word of
each line, "otter" in one and "ottar" in the other, both with "survey" in
their first line. The question "survey otter" finds both; fetched, the first
has 502 lit words and the second 2 (the headline line the retrieval writes
holds "survey" too). For each, in the same ferret:

  get      a double-click on its result line until the title shows the count
  scroll   480 pages (PgDn to the end and PgUp back, ten times) sent at
           once, then Alt-E, until the Edit menu shows, less Alt-E alone

and the scroll of the first document's text opened with Open (nothing lit)
beside them. The ratios are the lit document's times over the other's.

Usage: python3 bench/editor_screen_bench.py <ferret binary> [runs] [ferret-server]
"""

import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from list_scroll_bench import start_server

POLL = 0.002
TIMEOUT = 120
SIZE = 20 * 1024 * 1024
LAST_MARKER = "the last line"
PAGE_MARKER = "0000030 the quick"  # on the second page of both programs, not on the first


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
        begin = time.monotonic()
        keys(socket, "NPage")
        figures["pgdn"] = wait_for(socket, PAGE_MARKER) - begin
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
        keys(socket, "C-Home")
        wait_for(socket, "0000000 the quick")
        begin = time.monotonic()
        keys(socket, "NPage")
        figures["pgdn"] = wait_for(socket, PAGE_MARKER) - begin
        begin = time.monotonic()
        tmux(socket, "send-keys", "-t", "bench", "-l", "Q")
        figures["key"] = wait(socket, lambda text: "Q0000" in text, "the typed character") - begin
    finally:
        tmux(socket, "kill-server")
    return figures


# --- the lit words of a fetched document ---

LIT_PAGES = (["NPage"] * 24 + ["PPage"] * 24) * 10
LIT_SOURCE = 'Headline: Rivers\n(: source\n\t:ip-name "127.0.0.1"\n\t:tcp-port %d\n\t:database-name "rivers"\n)\n'


def river_text(word):
    """30 000 bytes at most, 500 lines, word once on each line but the first."""
    lines = ["Survey of the %s River" % ("Lit" if word == "otter" else "Dark")]
    for number in range(1, 500):
        lines.append("%03d: an %s swims by the bank, past the reeds and stones." % (number, word))
    text = "\n".join(lines) + "\n"
    assert len(text) <= 30000 and text.count(word) == 499
    return text + "%s\n" % word  # the 500th


def start_lit_server(server, directory):
    documents = os.path.join(directory, "rivers")
    os.mkdir(documents)
    for name, word in (("lit.txt", "otter"), ("dark.txt", "ottar")):
        with open(os.path.join(documents, name), "w") as output:
            output.write(river_text(word))
    return start_server(server, directory, ["--database", "rivers=%s" % documents])


def click(socket, column, row, times=1):
    press = "\x1b[<0;%d;%dM\x1b[<0;%d;%dm" % (column, row, column, row)
    tmux(socket, "send-keys", "-t", "bench", "-l", press * times)


def settle():
    time.sleep(0.1)  # setup only: lets one input be read on its own


def menu_after(socket, names):
    """Sends names and Alt-E at once; the time until the Edit menu shows."""
    begin = time.monotonic()
    keys(socket, *(names + ["M-e"]))
    end = wait_for(socket, "Show clipboard")
    keys(socket, "Escape")
    wait(socket, lambda text: "Show clipboard" not in text, "the menu to close")
    return end - begin


def scroll_time(socket):
    settle()
    alone = menu_after(socket, [])
    return menu_after(socket, LIT_PAGES) - alone


def close_window(socket):
    keys(socket, "M-F3")
    wait(socket, lambda text: "Documents" in text and "Untitled" not in text, "the question window")
    settle()


def result_row(socket, headline):
    rows = screen(socket).split("\n")
    return next(row for row in range(14, 19) if headline in rows[row - 1])


def lit_run(binary, server, runs):
    directory = tempfile.mkdtemp(prefix="ferret-lit-bench-")
    socket = "ferret-lit-bench-%d" % os.getpid()
    process = None
    figures = []
    try:
        process, port = start_lit_server(server, directory)
        sources = os.path.join(directory, "sources")
        os.mkdir(sources)
        with open(os.path.join(sources, "rivers.src"), "w") as output:
            output.write(LIT_SOURCE % port)
        with open(os.path.join(directory, "ferret.typ"), "w") as output:
            output.write("TEXT 1\n")
        with open(os.path.join(directory, "ferret.cnf"), "w") as output:
            output.write("commonsourcedir %s/\nlocalsourcedir %s/none/\n" % (sources, directory))
        with open(os.path.join(directory, "plain.txt"), "w") as output:
            output.write(river_text("otter"))
        start(socket, directory, shlex.quote(binary))
        wait_for(socket, "Rivers")
        settle()
        click(socket, 8, 6)  # Rivers in Available
        settle()
        keys(socket, "M-a")
        wait(socket, lambda text: text.count("Rivers") >= 2, "Rivers in Sources")
        click(socket, 8, 12)  # Query
        settle()
        tmux(socket, "send-keys", "-t", "bench", "-l", "survey otter")
        wait_for(socket, "survey otter")
        keys(socket, "Enter")
        wait_for(socket, "2 Documents")
        for _ in range(runs):
            run = {}
            for name, headline, title in (("lit", "Lit River", "502 matches"), ("dark", "Dark River", "2 matches")):
                settle()
                begin = time.monotonic()
                click(socket, 8, result_row(socket, headline), times=2)
                run[name + " get"] = wait_for(socket, title) - begin
                run[name + " scroll"] = scroll_time(socket)
                close_window(socket)
            keys(socket, "F3")
            wait_for(socket, "Open file")
            settle()
            tmux(socket, "send-keys", "-t", "bench", "-l", "plain.txt")
            wait_for(socket, "plain.txt")
            keys(socket, "Enter")
            wait_for(socket, "Survey of the Lit River")
            run["open scroll"] = scroll_time(socket)
            close_window(socket)
            figures.append(run)
    finally:
        tmux(socket, "kill-server")
        if process is not None:
            process.terminate()
            process.wait()
        shutil.rmtree(directory, ignore_errors=True)
    return figures


def report_lit(figures):
    median = lambda key: statistics.median(run[key] for run in figures)
    print("a fetched 30 000-byte text, 502 lit words beside 2 (median of %d runs)" % len(figures))
    for key in ("lit get", "dark get", "lit scroll", "dark scroll", "open scroll"):
        print("ferret  %-12s %8.1f ms" % (key, median(key) * 1000))
    print("ratio   get          %8.2f (502 lit / 2 lit)" % (median("lit get") / median("dark get")))
    print("ratio   scroll       %8.2f (502 lit / 2 lit)" % (median("lit scroll") / median("dark scroll")))
    print("ratio   scroll       %8.2f (502 lit / opened with Open, nothing lit)"
          % (median("lit scroll") / median("open scroll")))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    if len(sys.argv) > 3:
        report_lit(lit_run(binary, os.path.abspath(sys.argv[3]), max(runs, 5)))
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
            print("side by side   ferret      nano   ferret / nano")
            for key in ("open", "ctrl-end", "pgdn", "key"):
                ours = statistics.median(row[key] for row in results["ferret"])
                theirs = statistics.median(row[key] for row in results["nano"])
                print("%-9s %8.1f ms %6.1f ms %8.2f" % (key, ours * 1000, theirs * 1000, ours / theirs))
        else:
            print("nano is not installed: no baseline")
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    main()
