/*
 * Checks the install record: ManifestWriter appends entries of a kind and a path to a file, and
 * readManifest and parseManifest read them back, telling a missing record from a damaged one.
 * Paths with line breaks, tabs, percent signs and non-ASCII bytes must come back unchanged. A
 * second writer on the same record adds only new entries, and relative, non-normal, badly escaped
 * or control-byte paths make the whole record Damaged.
 */
#include <gtest/gtest.h>

#include "SetupTestSupport.h"
#include "setup/Manifest.h"

namespace vlm::setup {
namespace {

using test::TempDir;

TEST(Manifest, PathsWithAnyBytesComeBackAsWritten) {
  TempDir dir;
  const std::string record = dir / "install-manifest";
  const std::vector<ManifestEntry> written = {
      {ManifestKind::Directory, "/opt/v/share/vellumine/HTML Templates"},
      {ManifestKind::File, "/opt/v/line\nbreak\tand %41 percent"},
      {ManifestKind::File, std::string("/opt/v/latin1-\xe9-\x7f")},
  };
  {
    // The writer's scope ends with this block, before the record is read back.
    ManifestWriter writer;
    ASSERT_TRUE(writer.open(record));
    for (const ManifestEntry& entry : written) ASSERT_TRUE(writer.record(entry.kind, entry.path));
  }
  std::vector<ManifestEntry> read;
  ASSERT_EQ(readManifest(record, read), ManifestReadResult::Ok);
  EXPECT_EQ(read, written);
  // One entry per line, whatever the path holds.
  std::string text = test::readText(record);
  // Three entries give four lines, one more than the entries, so the line break in the second path
  // must be escaped rather than written raw.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST(Manifest, ASecondInstallAddsOnlyWhatIsNew) {
  TempDir dir;
  const std::string record = dir / "install-manifest";
  // Two writers open the same record in turn. The second records vellumine again and velledit, yet
  // the record ends with two entries, not three.
  for (int run = 0; run < 2; ++run) {
    ManifestWriter writer;
    ASSERT_TRUE(writer.open(record));
    writer.record(ManifestKind::File, "/p/bin/vellumine");
    if (run == 1) writer.record(ManifestKind::File, "/p/bin/velledit");
  }
  std::vector<ManifestEntry> read;
  ASSERT_EQ(readManifest(record, read), ManifestReadResult::Ok);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].path, "/p/bin/velledit");
}

TEST(Manifest, MissingAndDamagedRecordsAreToldApart) {
  TempDir dir;
  std::vector<ManifestEntry> entries;
  // A file that does not exist is Missing, not Damaged.
  EXPECT_EQ(readManifest(dir / "none", entries), ManifestReadResult::Missing);

  struct Case {
    const char* name;
    std::string bytes;
    ManifestReadResult expected;
  };
  const Case cases[] = {
      {"good", "# Vellumine install manifest\nfile\t/a/b\ndir\t/a\n", ManifestReadResult::Ok},
      {"empty", "", ManifestReadResult::Ok},
      {"last line cut short", "file\t/a/b\nfile\t/a/c", ManifestReadResult::Damaged},
      {"relative path", "file\ta/b\n", ManifestReadResult::Damaged},
      {"parent step", "file\t/a/../etc/passwd\n", ManifestReadResult::Damaged},
      {"dot step", "dir\t/a/./b\n", ManifestReadResult::Damaged},
      {"double slash", "file\t/a//b\n", ManifestReadResult::Damaged},
      {"root itself", "dir\t/\n", ManifestReadResult::Damaged},
      {"unknown kind", "link\t/a/b\n", ManifestReadResult::Damaged},
      {"short escape", "file\t/a/b%4\n", ManifestReadResult::Damaged},
      {"bad escape", "file\t/a/b%zz\n", ManifestReadResult::Damaged},
      {"escaped zero byte", "file\t/a/b%00c\n", ManifestReadResult::Damaged},
      {"escaped slash dot dot", "file\t/a%2F..%2Fb\n", ManifestReadResult::Damaged},
      {"raw control byte", "file\t/a/b\rc\n", ManifestReadResult::Damaged},
  };
  // An empty record is valid, while one bad line, or a last line without its newline, makes the
  // record Damaged.
  for (const Case& c : cases) {
    EXPECT_EQ(parseManifest(c.bytes, entries), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace vlm::setup
