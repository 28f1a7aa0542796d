"""What an installation holds and that it works outside the source tree: the
staged install (DESTDIR), the installed ferret started from an empty
directory (it finds its type table and help file among the installed data),
the manual pages rendering without a warning, and the Debian package's
contents.

Usage: python3 test_install.py <build directory> [unittest options]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_harness import FerretSession  # noqa: E402

BUILD = None
SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PREFIX = "/usr/local"
PROGRAMS = ["ferret", "ferret-server", "ferret-query", "ferret-dump"]
DATA = ["WAISHELP.HLP", "ferret.typ", "ferret.cnf", "ferret-server.conf.sample",
        "corpus/weather/fog.txt", "sources/weather.src"]


def run(*command, **options):
    return subprocess.run(list(command), check=True, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, **options)


class StagedInstall(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stage = tempfile.mkdtemp(prefix="ferret-stage-")
        environment = dict(os.environ, DESTDIR=cls.stage)
        run("cmake", "--install", BUILD, "--prefix", PREFIX, env=environment)
        cls.root = cls.stage + PREFIX

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.stage, ignore_errors=True)

    def test_programs_data_manual_pages_and_service(self):
        for program in PROGRAMS:
            self.assertTrue(os.access(os.path.join(self.root, "bin", program), os.X_OK), program)
        for name in DATA:
            self.assertTrue(os.path.isfile(os.path.join(self.root, "share/ferret", name)), name)
        for program in PROGRAMS:
            self.assertTrue(os.path.isfile(os.path.join(self.root, "share/man/man1", program + ".1")))
        unit = os.path.join(self.root, "lib/systemd/system/ferret-server.service")
        with open(unit) as text:
            service = text.read()
        self.assertIn("ExecStart=%s/bin/ferret-server --config " % PREFIX, service)
        self.assertIn("[Install]", service)

    def test_the_services_configuration_indexes_the_installed_corpus(self):
        # The service's file as installed, its data paths moved into the stage.
        with open(os.path.join(self.root, "share/ferret/ferret-server.conf.sample")) as text:
            configuration = text.read()
        data = PREFIX + "/share/ferret/"
        self.assertIn("database weather %scorpus/weather\n" % data, configuration)
        work = tempfile.mkdtemp(prefix="ferret-conf-")
        self.addCleanup(shutil.rmtree, work, True)
        staged = os.path.join(work, "ferret-server.conf")
        with open(staged, "w") as output:
            output.write(configuration.replace(data, self.root + "/share/ferret/"))
        result = subprocess.run([os.path.join(self.root, "bin", "ferret-server"), "--config", staged,
                                 "--index-dir", os.path.join(work, "index"), "--index-only"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.listdir(os.path.join(work, "index")), "no index was written")

    def test_installed_ferret_runs_from_an_empty_directory(self):
        session = FerretSession(os.path.join(self.root, "bin", "ferret"), type_table=None)
        self.addCleanup(session.close)
        os.remove(session.path("ferret.cnf"))
        shutil.rmtree(session.common_sources)
        shutil.rmtree(session.local_sources)
        self.assertEqual([name for name in os.listdir(session.directory)
                          if not name.startswith(".")], [])
        # HOME is the empty directory, so only the installed data can serve.
        session.start()
        session.wait_for("Copy'n'Save")
        session.keys("M-f")
        session.wait_for("Change dir...")
        session.keys("F1")  # "Open" is selected; its topic is in the installed help file
        session.wait_for("Open (F3)")
        session.keys("Escape")
        session.wait_gone("Open (F3)")
        self.assertTrue(session.running())


class ManualPages(unittest.TestCase):
    def test_every_page_renders_without_a_warning(self):
        pages = sorted(name for name in os.listdir(os.path.join(SOURCE, "man")) if name.endswith(".1"))
        self.assertEqual(pages, sorted(program + ".1" for program in PROGRAMS))
        for page in pages:
            result = subprocess.run(["groff", "-ww", "-mandoc", "-Tutf8",
                                     os.path.join(SOURCE, "man", page)],
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            self.assertEqual(result.returncode, 0, page)
            self.assertEqual(result.stderr, "", page)
            self.assertIn("%s - " % page[:-2], result.stdout, page)  # the NAME line


@unittest.skipUnless(shutil.which("dpkg-deb") and shutil.which("cpack"), "needs dpkg-deb and cpack")
class DebianPackage(unittest.TestCase):
    def test_package_lists_the_programs_data_and_service(self):
        output = tempfile.mkdtemp(prefix="ferret-deb-")
        self.addCleanup(shutil.rmtree, output, True)
        run("cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
            "-B", output, cwd=BUILD)
        packages = [name for name in os.listdir(output) if name.endswith(".deb")]
        self.assertEqual(len(packages), 1, os.listdir(output))
        package = os.path.join(output, packages[0])
        self.assertTrue(packages[0].startswith("ferret_"), packages[0])
        contents = run("dpkg-deb", "--contents", package).stdout
        for program in PROGRAMS:
            self.assertIn("%s/bin/%s\n" % (PREFIX, program), contents)
            self.assertIn("%s/share/man/man1/%s.1" % (PREFIX, program), contents)
        self.assertIn("%s/share/ferret/WAISHELP.HLP\n" % PREFIX, contents)
        self.assertIn("ferret-server.service\n", contents)
        depends = run("dpkg-deb", "--field", package, "Depends").stdout
        self.assertIn("libfinal0", depends)
        conffiles = run("dpkg-deb", "--info", package, "conffiles").stdout
        self.assertIn("ferret-server.conf", conffiles)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: test_install.py <build directory> [unittest options]")
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
