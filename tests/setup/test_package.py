"""The Debian package made by CPack from the install rules: what it holds, what it depends on,
and that its menu entries and type package pass the desktop's own checks. Installing it changes
the machine, so dpkg -i / -r are not run here."""
import os
import shutil
import subprocess
import tempfile
import unittest

BUILD = os.environ["VLM_BUILD"]


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="vlm-package-")
        result = subprocess.run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-G", "DEB",
                                 "-B", cls.tmp], capture_output=True, text=True, timeout=240)
        if result.returncode != 0:
            raise AssertionError(result.stdout + result.stderr)
        debs = [name for name in os.listdir(cls.tmp) if name.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.tmp, debs[0])
        cls.root = os.path.join(cls.tmp, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, True)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], capture_output=True, text=True,
                              check=True).stdout.strip()

    def test_holds_the_deliverables_under_usr_and_not_the_installer(self):
        have = set()
        for folder, _, files in os.walk(self.root):
            have.update(os.path.relpath(os.path.join(folder, f), self.root) for f in files)
        for path in ("usr/bin/vellumine", "usr/bin/vlmtool", "usr/bin/vlmtool-render", "usr/bin/vellumine-uninstall",
                     "usr/share/doc/vellumine/vellumine-manual.html", "usr/share/doc/vellumine/ReadMe.txt",
                     "usr/share/doc/vellumine/copyright", "usr/share/vellumine/Samples.vlm",
                     "usr/share/applications/vellumine.desktop", "usr/share/mime/packages/vellumine.xml"):
            self.assertIn(path, have)
        self.assertNotIn("usr/bin/vellumine-install", have)
        # Installed by the package manager, not by the installer: no install record to act on.
        self.assertNotIn("usr/share/vellumine/install-manifest", have)
        if os.path.exists(os.path.join(self.root, "usr/bin/velledit")):
            self.assertIn("usr/lib/libvelleditcore.so", have)

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "vellumine")
        self.assertEqual(self.field("Section"), "graphics")
        depends = self.field("Depends")
        for needed in ("libqt6widgets6", "xdg-utils", "libc6"):
            self.assertIn(needed, depends)

    def test_menu_entries_and_type_pass_the_desktop_checks(self):
        applications = os.path.join(self.root, "usr/share/applications")
        for entry in sorted(os.listdir(applications)):
            check = subprocess.run(["desktop-file-validate", os.path.join(applications, entry)],
                                   capture_output=True, text=True)
            self.assertEqual((check.returncode, check.stdout + check.stderr), (0, ""), entry)
        with open(os.path.join(applications, "vellumine.desktop")) as f:
            text = f.read()
        self.assertIn("Exec=vellumine %f\n", text)
        self.assertIn("MimeType=application/x-vellumine-library;\n", text)
        check = subprocess.run(["xmllint", "--noout", os.path.join(self.root, "usr/share/mime/packages/vellumine.xml")],
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stderr)


if __name__ == "__main__":
    unittest.main()
