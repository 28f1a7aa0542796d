"""The command-line conventions of the four programs, run as programs: --version,
--help and -h print and exit 0, an unknown option names itself and a missing
value says so before the usage (exit 2), and ferret without a terminal says
so on standard error and exits 255 without touching standard output.

Usage: python3 test_conventions.py <ferret> <ferret-server> <ferret-query> <ferret-dump> <version>
"""

import os
import subprocess
import sys
import tempfile
import unittest

PROGRAMS = {}
VERSION = None

# The options each program's --help must show, one line each.
HELP_OPTIONS = {
    "ferret": ["-h, --help", "--version"],
    "ferret-server": ["--listen HOST:PORT", "--database NAME=DIR", "--index-dir DIR", "--index-only",
                      "--config FILE", "--idle-timeout SECONDS", "--threads N", "--record DIR",
                      "-h, --help", "--version"],
    "ferret-query": ["--max N", "--get K", "-o FILE", "-h, --help", "--version"],
    "ferret-dump": ["--hex", "-h, --help", "--version"],
}

# A wrong argument per program and kind: (arguments, what standard error starts with).
BAD_ARGUMENTS = {
    "ferret-server": [
        (["--bogus"], "ferret-server: unknown option: --bogus\n"),
        (["--bogus", "x", "--database", "a=/tmp"], "ferret-server: unknown option: --bogus\n"),
        (["--bogus=1"], "ferret-server: unknown option: --bogus\n"),
        (["--database", "a=/tmp", "--listen"], "ferret-server: missing value for --listen\n"),
    ],
    "ferret-query": [
        (["--bogus", "a.src", "--", "w"], "ferret-query: unknown option: --bogus\n"),
        (["--max"], "ferret-query: --max needs a value\n"),
    ],
    "ferret-dump": [
        (["--bogus"], "ferret-dump: unknown option: --bogus\n"),
        (["one", "two"], "ferret-dump: more than one file: two\n"),
    ],
}


def run(program, arguments, stdin=subprocess.DEVNULL):
    return subprocess.run([PROGRAMS[program]] + arguments, stdin=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, timeout=60)


class Conventions(unittest.TestCase):
    def test_version_prints_the_name_and_version(self):
        for program in PROGRAMS:
            with self.subTest(program=program):
                result = run(program, ["--version"])
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, "%s %s\n" % (program, VERSION), ""))

    def test_help_and_h_print_the_usage_with_a_line_per_option(self):
        for program, options in HELP_OPTIONS.items():
            for flag in ["--help", "-h"]:
                with self.subTest(program=program, flag=flag):
                    result = run(program, [flag])
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(result.stderr, "")
                    self.assertTrue(result.stdout.startswith("usage: %s " % program), result.stdout)
                    lines = [line.strip() for line in result.stdout.splitlines()]
                    for option in options:
                        self.assertTrue(any(line.startswith(option + " ") for line in lines),
                                        "%s --help has no line for %s:\n%s" % (program, option, result.stdout))

    def test_wrong_arguments_say_what_is_wrong_then_the_usage_and_exit_2(self):
        for program, cases in BAD_ARGUMENTS.items():
            for arguments, message in cases:
                with self.subTest(program=program, arguments=arguments):
                    result = run(program, arguments)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertTrue(result.stderr.startswith(message), result.stderr)
                    self.assertIn("\nusage: %s " % program, result.stderr)
                    self.assertEqual(result.stdout, "")


class ClientWithoutATerminal(unittest.TestCase):
    def test_ferret_without_a_terminal_says_so_and_exits_255(self):
        work = tempfile.mkdtemp(prefix="ferret-noterm-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", work]))
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        cases = [("no input", {"stdin": subprocess.DEVNULL}, "standard input"),
                 ("a pipe", {"input": ""}, "standard input"),
                 ("output to a pipe", {"stdin": slave}, "standard output")]
        for name, options, what in cases:
            with self.subTest(case=name):
                result = subprocess.run([PROGRAMS["ferret"]], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True, timeout=60, cwd=work, **options)
                self.assertEqual(result.returncode, 255, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertTrue(result.stderr.startswith("ferret: %s is not a terminal" % what), result.stderr)
        self.assertEqual(os.listdir(work), [], "ferret left files behind")

    def test_other_arguments_are_ignored_and_help_wins_wherever_it_stands(self):
        result = run("ferret", ["--bogus", "file.qst"])
        self.assertEqual(result.returncode, 255)  # went on to start, and found no terminal
        self.assertNotIn("bogus", result.stderr)
        result = run("ferret", ["--bogus", "--help"])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.startswith("usage: ferret "), result.stdout)


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    for name in ["ferret", "ferret-server", "ferret-query", "ferret-dump"]:
        PROGRAMS[name] = os.path.abspath(sys.argv.pop(1))
    VERSION = sys.argv.pop(1)
    unittest.main(verbosity=2)
