"""The installer and uninstaller as users run them, against the real desktop tools
(desktop-file-validate, xmllint, update-mime-database, update-desktop-database, xdg-mime), each
test in its own temporary prefix with its own XDG folders."""
import os
import shutil
import subprocess
import tempfile
import unittest

DIST = os.environ["VLM_DIST"]
VLMTOOL = os.environ["VLMTOOL"]
UNINSTALL_IN_BUILD = os.environ["VLM_UNINSTALL"]
TYPE = "application/x-vellumine-library"
CONFIRM_DONE = "Vellumine has been removed from your system"


def tree(root):
    """Every file and folder below root, as relative paths (folders end in '/')."""
    found = set()
    for folder, dirs, files in os.walk(root):
        for name in dirs:
            found.add(os.path.relpath(os.path.join(folder, name), root) + "/")
        for name in files:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


class SetupCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="vlm-setup-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        self.home = os.path.join(self.tmp, "home")
        self.prefix = os.path.join(self.tmp, "prefix")
        runtime = os.path.join(self.tmp, "runtime")
        for folder in (self.home, self.prefix, os.path.join(self.tmp, "etc-xdg")):
            os.makedirs(folder)
        os.makedirs(runtime, mode=0o700)
        # A clean desktop-less environment: xdg-mime uses its generic code, and nothing outside
        # the temporary folder is read or written.
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "HOME": self.home,
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CONFIG_DIRS": os.path.join(self.tmp, "etc-xdg"),
            "XDG_DATA_DIRS": os.path.join(self.prefix, "share"),
            "XDG_RUNTIME_DIR": runtime,
            "QT_QPA_PLATFORM": "offscreen",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]

    def run_tool(self, *argv, cwd=None):
        return subprocess.run(list(argv), env=self.env, cwd=cwd or self.tmp, capture_output=True, text=True,
                              timeout=120)

    def install(self, *extra):
        result = self.run_tool(os.path.join(DIST, "bin/vellumine-install"), "--yes", "--source", DIST, *extra)
        return result

    def filetype(self, path):
        result = self.run_tool("xdg-mime", "query", "filetype", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.strip()

    def make_library(self, path):
        subprocess.run([VLMTOOL, "create", path], check=True, capture_output=True)


class InstallAndRemove(SetupCase):
    def test_install_registers_everything_and_removal_leaves_nothing(self):
        library = os.path.join(self.tmp, "photos.vlm")
        bare = os.path.join(self.tmp, "library-without-extension")
        self.make_library(library)
        shutil.copy(library, bare)
        # Positive control for the magic: the first block's mark alone is not a library.
        impostor = os.path.join(self.tmp, "impostor")
        with open(impostor, "wb") as f:
            f.write(b"VLM\0" + b"\0" * 8192)
        before = tree(self.tmp)

        result = self.install("--prefix", self.prefix)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("Creating Registry Entry - Key=.vlm, value=" + TYPE, result.stdout)
        self.assertIn("Vellumine has been successfully installed", result.stdout)
        for program in ("vellumine", "vlmtool", "vlmtool-render", "vellumine-uninstall"):
            self.assertTrue(os.access(os.path.join(self.prefix, "bin", program), os.X_OK), program)
        self.assertTrue(os.path.isfile(os.path.join(self.prefix, "share/vellumine/Samples.vlm")))
        self.assertTrue(os.path.isfile(os.path.join(self.prefix, "share/doc/vellumine/vellumine-manual.html")))
        self.assertTrue(os.path.isfile(os.path.join(self.prefix, "share/doc/vellumine/ReadMe.txt")))
        info = subprocess.run([VLMTOOL, "info", os.path.join(self.prefix, "share/vellumine/Samples.vlm")],
                              capture_output=True, text=True)
        self.assertEqual(info.returncode, 0, info.stderr)
        # The installed vlmtool hands its drawing commands to the vlmtool-render installed beside it.
        pdf = os.path.join(self.tmp, "samples.pdf")
        printed = subprocess.run([os.path.join(self.prefix, "bin/vlmtool"), "print", "photos",
                                  os.path.join(self.prefix, "share/vellumine/Samples.vlm"), "--pdf", pdf, "--type", "4"],
                                 capture_output=True, text=True)
        self.assertEqual(printed.returncode, 0, printed.stderr)
        self.assertTrue(os.path.getsize(pdf) > 0)
        os.remove(pdf)

        entries = sorted(os.listdir(os.path.join(self.prefix, "share/applications")))
        desktop_files = [e for e in entries if e.endswith(".desktop")]
        self.assertIn("vellumine.desktop", desktop_files)
        self.assertIn("vellumine-uninstall.desktop", desktop_files)
        for entry in desktop_files:
            check = self.run_tool("desktop-file-validate", os.path.join(self.prefix, "share/applications", entry))
            self.assertEqual((check.returncode, check.stdout + check.stderr), (0, ""), entry)
        with open(os.path.join(self.prefix, "share/applications/vellumine.desktop")) as f:
            self.assertIn("Exec=%s/bin/vellumine %%f\n" % self.prefix, f.read())
        package = os.path.join(self.prefix, "share/mime/packages/vellumine.xml")
        check = self.run_tool("xmllint", "--noout", package)
        self.assertEqual(check.returncode, 0, check.stderr)

        self.assertEqual(self.filetype(library), TYPE)
        self.assertEqual(self.filetype(bare), TYPE)
        self.assertNotEqual(self.filetype(impostor), TYPE)
        default = self.run_tool("xdg-mime", "query", "default", TYPE)
        self.assertEqual(default.stdout.strip(), "vellumine.desktop", default.stderr)

        velledit = os.path.join(self.prefix, "bin/velledit")
        if os.path.exists(velledit):
            ldd = self.run_tool("ldd", velledit)
            self.assertIn("libvelleditcore.so => %s/bin/../lib/libvelleditcore.so" % self.prefix, ldd.stdout)

        # The installed uninstaller finds the record beside itself.
        removal = self.run_tool(os.path.join(self.prefix, "bin/vellumine-uninstall"), "--yes")
        self.assertEqual(removal.returncode, 0, removal.stdout + removal.stderr)
        self.assertEqual(removal.stdout.strip(), CONFIRM_DONE)
        # The install made the menu and type folders, so their databases go with them: with no
        # database left, the type is unknown.
        self.assertEqual(tree(self.tmp) ^ before, set())
        query = self.run_tool("xdg-mime", "query", "filetype", library)
        self.assertNotIn(TYPE, query.stdout)
        self.assertTrue(os.path.isdir(self.prefix))

    def test_per_user_install_sets_and_removes_the_users_choice_and_settings(self):
        self.env["XDG_DATA_HOME"] = os.path.join(self.prefix, "share")
        self.env["XDG_DATA_DIRS"] = os.path.join(self.tmp, "no-system-data")
        result = self.install("--prefix", self.prefix)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        mimeapps = os.path.join(self.home, ".config/mimeapps.list")
        with open(mimeapps) as f:
            self.assertIn(TYPE + "=vellumine.desktop", f.read())
        settings = os.path.join(self.home, ".config/Vellumine/Vellumine.conf")
        os.makedirs(os.path.dirname(settings))
        with open(settings, "w") as f:
            f.write("[Settings]\nLast Library=/tmp/x.vlm\n")

        removal = self.run_tool(os.path.join(self.prefix, "bin/vellumine-uninstall"), "--yes", "1")
        self.assertEqual(removal.returncode, 0, removal.stdout + removal.stderr)
        self.assertFalse(os.path.exists(mimeapps))
        self.assertFalse(os.path.exists(os.path.dirname(settings)))

    def test_a_prefix_the_desktop_does_not_see_gets_its_entries_where_it_looks(self):
        system_share = os.path.join(self.tmp, "system/share")
        self.env["XDG_DATA_DIRS"] = system_share
        # Folders that were there before: their databases are rebuilt, never removed.
        for folder in ("applications", "mime/packages"):
            os.makedirs(os.path.join(system_share, folder))
        elsewhere = os.path.join(self.tmp, "opt/vellumine")
        result = self.install("--prefix", elsewhere)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        seen = system_share if os.geteuid() == 0 else self.env["XDG_DATA_HOME"]
        self.assertIn("The menu entries and the library type are in " + seen, result.stdout)
        self.assertTrue(os.path.isfile(os.path.join(seen, "applications/vellumine.desktop")))
        self.assertFalse(os.path.exists(os.path.join(elsewhere, "share/applications")))
        library = os.path.join(self.tmp, "photos.vlm")
        self.make_library(library)
        self.assertEqual(self.filetype(library), TYPE)

        removal = self.run_tool(os.path.join(elsewhere, "bin/vellumine-uninstall"), "--yes")
        self.assertEqual(removal.returncode, 0, removal.stdout + removal.stderr)
        self.assertFalse(os.path.exists(os.path.join(seen, "applications/vellumine.desktop")))
        self.assertFalse(os.path.exists(os.path.join(seen, "mime/packages/vellumine.xml")))
        self.assertNotEqual(self.filetype(library), TYPE)
        self.assertTrue(os.path.isfile(os.path.join(system_share, "mime/mime.cache")))
        self.assertTrue(os.path.isdir(os.path.join(system_share, "mime/packages")))

    def test_a_second_install_goes_where_the_first_one_is(self):
        first = os.path.join(self.tmp, "first")
        self.env["XDG_DATA_DIRS"] = os.path.join(first, "share")
        self.assertEqual(self.install("--prefix", first).returncode, 0)
        os.remove(os.path.join(first, "bin/vlmtool"))
        again = self.install()
        self.assertEqual(again.returncode, 0, again.stdout + again.stderr)
        self.assertTrue(os.path.isfile(os.path.join(first, "bin/vlmtool")))
        self.assertFalse(os.path.exists(os.path.join(self.home, ".local/bin")))


class RemovalFaults(SetupCase):
    def test_without_an_install_nothing_is_removed(self):
        folder = os.path.join(self.tmp, "where-the-user-stands")
        os.makedirs(folder)
        for name in ("ReadMe.txt", "Samples.vlm"):
            with open(os.path.join(folder, name), "w") as f:
                f.write("the user's own " + name)
        for argv in ([UNINSTALL_IN_BUILD, "--yes"], [UNINSTALL_IN_BUILD, "--yes", "1"],
                     [UNINSTALL_IN_BUILD, "--yes", "--prefix", folder], [UNINSTALL_IN_BUILD, "--yes", "--prefix", "."]):
            result = self.run_tool(*argv, cwd=folder)
            self.assertEqual(result.returncode, 1, argv)
            self.assertIn("Nothing has been removed", result.stderr)
            self.assertEqual(sorted(os.listdir(folder)), ["ReadMe.txt", "Samples.vlm"], argv)

    def test_a_file_that_cannot_be_removed_is_named_and_the_exit_code_says_so(self):
        self.assertEqual(self.install("--prefix", self.prefix).returncode, 0)
        stuck = os.path.join(self.prefix, "bin/vlmtool")
        os.remove(stuck)
        os.makedirs(os.path.join(stuck, "something"))
        result = self.run_tool(os.path.join(self.prefix, "bin/vellumine-uninstall"), "--yes")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(stuck + ": ", result.stderr)
        self.assertNotIn(CONFIRM_DONE, result.stdout + result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.prefix, "bin/vellumine")))
        self.assertTrue(os.path.isdir(os.path.join(stuck, "something")))

    def test_an_install_with_a_missing_deliverable_names_it_and_fails(self):
        partial = os.path.join(self.tmp, "partial-dist")
        shutil.copytree(DIST, partial, symlinks=True)
        os.remove(os.path.join(partial, "share/doc/vellumine/ReadMe.txt"))
        result = self.run_tool(os.path.join(partial, "bin/vellumine-install"), "--yes", "--prefix", self.prefix)
        self.assertEqual(result.returncode, 1)
        self.assertIn("share/doc/vellumine/ReadMe.txt: No such file or directory", result.stderr)
        self.assertNotIn("successfully installed", result.stdout + result.stderr)
        self.assertTrue(os.path.isfile(os.path.join(self.prefix, "bin/vellumine")))


if __name__ == "__main__":
    unittest.main()
