"""What an installation holds and that it works outside the source tree: the
staged install (DESTDIR), the installed ferret started from an empty
directory (it finds its type table and help file among the installed data),
the manual pages rendering without a warning, and the Debian package's
contents.

Usage: python3 test_install.py <build directory> [unittest options]
"""

import os
import re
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
DOCUMENTS = ["README.md", "configuration.md", "query.md", "server.md"]
HEADLINE_KEPT = 20  # the characters of its headline a source keeps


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
        for name in DOCUMENTS:
            self.assertTrue(os.path.isfile(os.path.join(self.root, "share/doc/ferret", name)), name)
        self.assertTrue(os.path.isfile(os.path.join(self.root, "etc/ferret/ferret-server.conf")))
        unit = os.path.join(self.root, "lib/systemd/system/ferret-server.service")
        with open(unit) as text:
            service = text.read()
        self.assertIn("ExecStart=%s/bin/ferret-server --config " % PREFIX, service)
        self.assertIn("[Install]", service)

    def test_the_sample_sources_headlines_fit_what_a_source_keeps(self):
        directory = os.path.join(self.root, "share/ferret/sources")
        names = sorted(os.listdir(directory))
        self.assertEqual(names, ["animals.src", "computing.src", "weather.src"])
        for name in names:
            with open(os.path.join(directory, name)) as text:
                headline = text.readline().rstrip("\n")
            self.assertTrue(headline.startswith("Headline: "), headline)
            self.assertLessEqual(len(headline[len("Headline: "):]), HEADLINE_KEPT, headline)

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


@unittest.skipUnless(shutil.which("dpkg-buildpackage") and shutil.which("dh"), "needs dpkg-dev and debhelper")
class DebianPackage(unittest.TestCase):
    """The package scripts/package.sh builds from debian/, built once for all the tests."""

    @classmethod
    def setUpClass(cls):
        environment = dict(os.environ, FERRET_PACKAGE_DIR=os.path.join(BUILD, "package"), FERRET_SETUP="0")
        result = subprocess.run([os.path.join(SOURCE, "scripts", "package.sh")], env=environment,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=1500)
        if result.returncode != 0:
            raise AssertionError("package.sh failed:\n" + result.stderr[-4000:])
        cls.package = result.stdout.strip().splitlines()[-1]
        cls.contents = run("dpkg-deb", "--contents", cls.package).stdout

    def test_package_lists_the_programs_data_documentation_and_service(self):
        self.assertTrue(os.path.basename(self.package).startswith("ferret_"), self.package)
        for program in PROGRAMS:
            self.assertIn("./usr/bin/%s\n" % program, self.contents)
            self.assertIn("./usr/share/man/man1/%s.1.gz\n" % program, self.contents)
        for name in ["copyright", "changelog.Debian.gz", "README.md", "configuration.md", "query.md", "server.md"]:
            self.assertIn("./usr/share/doc/ferret/%s\n" % name, self.contents)
        self.assertIn("./usr/share/ferret/WAISHELP.HLP\n", self.contents)
        self.assertIn("./lib/systemd/system/ferret-server.service\n", self.contents)
        self.assertIn("./etc/ferret/ferret-server.conf\n", self.contents)

    def test_every_document_a_manual_page_names_is_in_the_package(self):
        for page in PROGRAMS:
            with open(os.path.join(SOURCE, "man", page + ".1")) as text:
                source = text.read().replace("\\-", "-")
            for name in set(re.findall(r"\b(\w+\.md)\b", source)):
                self.assertIn("./usr/share/doc/ferret/%s\n" % name, self.contents, page)

    def test_depends_conffile_and_purge(self):
        depends = run("dpkg-deb", "--field", self.package, "Depends").stdout
        for library in ["libfinal0", "libxapian30", "libstdc++6", "libc6"]:
            self.assertIn(library, depends)
        conffiles = run("dpkg-deb", "--info", self.package, "conffiles").stdout
        self.assertIn("/etc/ferret/ferret-server.conf", conffiles)
        postrm = run("dpkg-deb", "--info", self.package, "postrm").stdout
        self.assertIn("rm -rf /var/cache/ferret-server", postrm)
        self.assertIn("deb-systemd-helper purge", postrm)  # the unit's state goes on purge
        postinst = run("dpkg-deb", "--info", self.package, "postinst").stdout
        self.assertNotIn("deb-systemd-invoke start", postinst)  # installed, not started

    def test_a_package_short_of_depends_is_refused_by_name(self):
        work = tempfile.mkdtemp(prefix="ferret-depends-")
        self.addCleanup(shutil.rmtree, work, True)
        tree = os.path.join(work, "tree")
        run("dpkg-deb", "-R", self.package, tree)
        control_path = os.path.join(tree, "DEBIAN", "control")
        with open(control_path) as text:
            control = [line for line in text.read().splitlines() if not line.startswith("Depends:")]
        # (the Depends line put back, what check_depends.sh must say)
        cases = [(None, "has no Depends line"),
                 ("Depends: libc6, libstdc++6, libgcc-s1", "lacks Depends on:")]
        for depends, message in cases:
            with self.subTest(depends=depends):
                with open(control_path, "w") as output:
                    output.write("\n".join(control + ([depends] if depends else [])) + "\n")
                doctored = os.path.join(work, "doctored.deb")
                run("dpkg-deb", "--root-owner-group", "-b", tree, doctored)
                result = subprocess.run([os.path.join(SOURCE, "scripts", "check_depends.sh"), doctored],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                if depends:
                    for library in ["libfinal0", "libxapian30"]:
                        self.assertIn(library, result.stderr)
        result = subprocess.run([os.path.join(SOURCE, "scripts", "check_depends.sh"), self.package],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    @unittest.skipUnless(shutil.which("lintian"), "needs lintian")
    def test_lintian_finds_no_error_warning_or_missing_hardening(self):
        result = subprocess.run(["lintian", "--display-info", self.package], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, timeout=600)
        findings = [line for line in result.stdout.splitlines()
                    if line.startswith(("E:", "W:")) or "hardening-" in line]
        self.assertEqual(findings, [], result.stdout + result.stderr)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: test_install.py <build directory> [unittest options]")
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
