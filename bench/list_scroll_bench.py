#!/usr/bin/env python3
"""Scrolling 4000 results to the end with PgDn, in the program and without it.

Starts ferret-server with 41 databases (40 of 99 matching documents, one of
40) and ferret in a private tmux server (80x25), selects the 41 sources,
runs a question with Max Docs 99 and waits for "4000 Documents". Then, with
the cursor on the first result, it sends 800 PgDn keys (one page is the
Results list's five lines) followed by Alt-E in one batch, and measures the
time until the Edit menu shows: keys are handled in order, so by then every
page has been moved and drawn. The Alt-E alone (the menu's own latency) is
measured too and taken off. Home goes back to the top between runs.

Single keys, each until its effect shows (median of 20): one PgDn in the
4000 results (until the rows change), Alt-E until the Edit menu is drawn,
and Tab from the Query line to Max Docs (until the cursor moves there).

Beside it, in the same run, the C++ benchmark ferret_list_scroll_bench does
the same 800 pages over the list's cursor, making the display text of the
rows in view, without a terminal.

Usage: python3 bench/list_scroll_bench.py <ferret> <ferret-server> <ferret_list_scroll_bench> [runs]
"""

import json
import os
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

POLL = 0.002
PAGES = 800
SOURCE = 'Headline: Source {0:02d}\n(: source\n\t:ip-name "127.0.0.1"\n\t:tcp-port {1}\n' \
         '\t:database-name "db{0:02d}"\n)\n'


class Tmux:
    def __init__(self, socket):
        self.socket = socket

    def __call__(self, *arguments):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(arguments),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def screen(self):
        return self("capture-pane", "-p", "-t", "bench").stdout

    def keys(self, *names):
        self("send-keys", "-t", "bench", *names)

    def click(self, column, row):
        self("send-keys", "-t", "bench", "-l", "\x1b[<0;%d;%dM\x1b[<0;%d;%dm" % (column, row, column, row))

    def wait_for(self, text, timeout=120):
        start = time.monotonic()
        while text not in self.screen():
            if time.monotonic() - start > timeout:
                raise RuntimeError("timed out waiting for %r:\n%s" % (text, self.screen()))
            time.sleep(POLL)
        return time.monotonic()


def make_corpus(directory):
    arguments = []
    for database in range(41):
        folder = os.path.join(directory, "db%02d" % database)
        os.mkdir(folder)
        for number in range(99 if database < 40 else 40):
            with open(os.path.join(folder, "doc%03d.txt" % number), "w") as output:
                output.write("Document %d of database %d\nalpha %s\n" % (number, database, "beta " * number))
        arguments += ["--database", "db%02d=%s" % (database, folder)]
    return arguments


def start_server(server, directory, database_arguments):
    """Starts ferret-server on a free local port with its log and index in
    directory; returns the process and its port. The editor benchmark starts
    its server here too."""
    log_path = os.path.join(directory, "server.log")
    log = open(log_path, "w")
    process = subprocess.Popen([server, "--listen", "127.0.0.1:0", "--index-dir", os.path.join(directory, "index")]
                               + database_arguments, stdout=log, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        match = re.search(r"^listening on .*:(\d+)$", open(log_path).read(), re.M)
        if match:
            return process, int(match.group(1))
        time.sleep(0.05)
    process.terminate()
    raise RuntimeError("ferret-server did not start")


def prepare_client(directory, port):
    sources = os.path.join(directory, "sources")
    os.mkdir(sources)
    for index in range(41):
        with open(os.path.join(sources, "s%02d.src" % index), "w") as output:
            output.write(SOURCE.format(index, port))
    with open(os.path.join(directory, "ferret.typ"), "w") as output:
        output.write("TEXT 1\n")
    with open(os.path.join(directory, "ferret.cnf"), "w") as output:
        output.write("commonsourcedir %s/\nlocalsourcedir %s/none/\n" % (sources, directory))


def run_question(tmux):
    """Selects the 41 sources, Max Docs 99, asks for "alpha". Keys that begin
    with Esc go one at a time with a pause longer than the program's Esc
    timeout, so that none is read as part of another (this is setup, not
    measured)."""
    step = lambda: time.sleep(0.08)
    tmux.wait_for("New Question")
    tmux.click(7, 6)  # the Available list
    step()
    for _ in range(41):
        tmux.keys("M-a")
        step()
        tmux.keys("Down")
        step()
    tmux.click(59, 13)  # Max Docs
    step()
    tmux.keys("End")
    step()
    tmux.keys("BSpace", "BSpace")
    tmux("send-keys", "-t", "bench", "-l", "99")
    tmux.wait_for("Max Docs   99")
    tmux.click(8, 12)  # Query
    step()
    tmux("send-keys", "-t", "bench", "-l", "alpha")
    tmux.wait_for("alpha")
    tmux.keys("Enter")
    tmux.wait_for("4000 Documents")
    tmux.click(7, 14)  # the first result
    step()


def menu_after(tmux, keys):
    start = time.monotonic()
    tmux.keys(*(keys + ["M-e"]))
    end = tmux.wait_for("Show clipboard")
    tmux.keys("Escape")
    while "Show clipboard" in tmux.screen():
        time.sleep(POLL)
    return end - start


def results_rows(tmux):
    return tmux.screen().split("\n")[13:18]


def cursor(tmux):
    return tmux("display-message", "-p", "-t", "bench", "#{cursor_x},#{cursor_y}").stdout.strip()


def until_changed(read, before, timeout=60):
    start = time.monotonic()
    while read() == before:
        if time.monotonic() - start > timeout:
            raise RuntimeError("nothing changed")
        time.sleep(POLL)
    return time.monotonic()


def single_keys(tmux, times=20):
    """One PgDn in the results, Alt-E, Tab from Query to Max Docs: seconds each."""
    pages, menus, tabs = [], [], []
    for _ in range(times):
        menu_after(tmux, ["Home"])
        before = results_rows(tmux)
        start = time.monotonic()
        tmux.keys("NPage")
        pages.append(until_changed(lambda: results_rows(tmux), before) - start)
        menus.append(menu_after(tmux, []))
    tmux.click(8, 12)  # Query
    time.sleep(0.2)
    for _ in range(times):
        before = cursor(tmux)
        start = time.monotonic()
        tmux.keys("Tab")
        tabs.append(until_changed(lambda: cursor(tmux), before) - start)
        before = cursor(tmux)
        tmux.keys("BTab")
        until_changed(lambda: cursor(tmux), before)
    tmux.click(7, 14)  # back to the first result
    time.sleep(0.2)
    return pages, menus, tabs


def measure_ui(ferret, server, runs):
    directory = tempfile.mkdtemp(prefix="ferret-bench-")
    tmux = Tmux("ferret-list-bench-%d" % os.getpid())
    process = None
    try:
        process, port = start_server(server, directory, make_corpus(directory))
        prepare_client(directory, port)
        tmux("new-session", "-d", "-s", "bench", "-x", "80", "-y", "25",
             "cd %s && env LANG=C.UTF-8 %s" % (shlex.quote(directory), shlex.quote(ferret)))
        run_question(tmux)
        singles = single_keys(tmux)
        scrolls, menus = [], []
        for _ in range(runs):
            menus.append(menu_after(tmux, []))
            scrolls.append(menu_after(tmux, ["NPage"] * PAGES))
            at_end = results_rows(tmux)
            menu_after(tmux, ["End"])
            if results_rows(tmux) != at_end:
                raise RuntimeError("PgDn did not reach the end of the list")
            menu_after(tmux, ["Home"])
        return scrolls, menus, singles
    finally:
        tmux("kill-server")
        if process is not None:
            process.terminate()
            process.wait()
        shutil.rmtree(directory, ignore_errors=True)


def measure_baseline(binary):
    result = subprocess.run([binary, "--benchmark_format=json", "--benchmark_repetitions=5"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True)
    runs = [b for b in json.loads(result.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    return [b["real_time"] * scale[b["time_unit"]] for b in runs]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    ferret, server, baseline = (os.path.abspath(path) for path in sys.argv[1:4])
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    scrolls, menus, (pages, menu_keys, tabs) = measure_ui(ferret, server, runs)
    alone = measure_baseline(baseline)
    ui = statistics.median(scrolls) - statistics.median(menus)
    ms = lambda values: "median %.1f ms, min %.1f ms, max %.1f ms" % (
        statistics.median(values) * 1000, min(values) * 1000, max(values) * 1000)
    print("%d PgDn over 4000 results in ferret, until drawn (%d runs): %s" % (PAGES, runs, ms(scrolls)))
    print("Alt-E alone until the menu is drawn:                        %s" % ms(menus))
    print("the scroll less the menu:                                   %.1f ms" % (ui * 1000))
    print("the same pages without the terminal (cursor and row texts): %s" % ms(alone))
    print("ratio, ferret to without the terminal:                      %.0f" % (ui / statistics.median(alone)))
    print("single keys until their effect shows (%d each):" % len(pages))
    print("  PgDn in 4000 results:                                     %s" % ms(pages))
    print("  Alt-E, the Edit menu:                                     %s" % ms(menu_keys))
    print("  Tab, Query to Max Docs in the question window:            %s" % ms(tabs))


if __name__ == "__main__":
    main()
