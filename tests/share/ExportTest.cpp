// The export core from inside: name rules, text escaping, the ini section filter, the folder's
// refusal to follow links, and the run's answers to cancel, duplicates and errors. The files a
// whole export writes are checked from outside (test_vlmtool_export.py).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ShareTestSupport.h"
#include "engine/BlockFormat.h"
#include "engine/LibraryStore.h"
#include "pictures/LibraryOptions.h"
#include "share/ExportFolder.h"
#include "share/ExportNames.h"
#include "share/ExportOptions.h"
#include "share/ExportXml.h"
#include "share/PhotoExport.h"
#include "share/PhotoInfoIni.h"

using namespace vlm;
using namespace sharetest;

namespace {

TEST(ExportNames, OneSafeComponentPerPhoto) {
  // Slashes, control characters and DEL become _, and a name that is empty, one tab, "." or ".."
  // becomes a single _. A leading - or dot and brackets stay. A Latin-1 byte is re-encoded as
  // UTF-8, and long names are cut to kMaxComponentBytes.
  struct Case {
    std::string name, expected;
  } cases[] = {
      {"../escape", ".._escape"}, {"a/b", "a_b"}, {"..", "_"}, {".", "_"}, {"", "_"}, {"\t", "_"},
      {"a\nb\x7f", "a_b_"}, {"-x", "-x"}, {"x]y", "x]y"}, {".hidden", ".hidden"}, {"caf\xE9", "caf\xC3\xA9"},
      {std::string(300, 'n'), std::string(kMaxComponentBytes, 'n')},
  };
  for (const Case& c : cases) EXPECT_EQ(safeNameComponent(c.name), c.expected) << c.name;
  // A cut never splits a character: 1 + 112 * 2 bytes, the next "é" would pass the limit.
  std::string cut = safeNameComponent("a" + std::string(150, '\xE9'));
  EXPECT_EQ(cut.size(), 225u);
  EXPECT_EQ(cut.substr(cut.size() - 2), "\xC3\xA9");
  // kMaxComponentBytes, kCounterRoom, one dot and kMaxExtensionBytes together must stay within
  // kMaxNameBytes.
  EXPECT_LE(kMaxComponentBytes + kCounterRoom + 1 + kMaxExtensionBytes, kMaxNameBytes);
  // An extension of 44 input bytes comes out exactly kMaxExtensionBytes long.
  EXPECT_EQ(safeExtension("t/i\x01" + std::string(40, 'f')).size(), kMaxExtensionBytes);
}

TEST(ExportNames, UniqueNamesCountOnFromATrailingDigit) {
  // Only a single digit in the final parentheses is counted on, so x(9) goes to x(10) while r(12)
  // gets a fresh (1). Empty or non-digit parentheses, or text after them, also start at (1).
  struct Case {
    std::string base;
    std::vector<std::string> next;
  } cases[] = {
      {"p", {"p(1)", "p(2)"}},         {"q(3)", {"q(4)", "q(5)"}}, {"x(9)", {"x(10)", "x(11)"}},
      {"r(12)", {"r(12)(1)"}},         {"(3)", {"(4)"}},           {"x()", {"x()(1)"}},
      {"x(a)", {"x(a)(1)"}},           {"x(3)y", {"x(3)y(1)"}},
  };
  for (const Case& c : cases) {
    UniqueBaseNames names(c.base);
    for (const std::string& expected : c.next) EXPECT_EQ(names.next(), expected) << c.base;
  }
}

TEST(ExportNames, LibraryBaseName) {
  EXPECT_EQ(libraryBaseName("/home/ann/Photos.vlm"), "Photos");
  EXPECT_EQ(libraryBaseName("a.b.vlm"), "a.b");
  EXPECT_EQ(libraryBaseName("/x/NoExtension"), "NoExtension");
  // A name that is only the extension leaves an empty base, which comes back as _.
  EXPECT_EQ(libraryBaseName("/x/.vlm"), "_");
}

TEST(ExportOptionsTest, BoxesQualityAndSoundsOnly) {
  ExportOptions options;
  // Sizes 0 to 5 choose fixed boxes from 600x400 up to 3000x2000. Size 6 uses width and height as
  // given, and a zero side means that side is unbounded.
  struct Case {
    int size, width, height;
    int boxW, boxH;
  } cases[] = {
      {0, 0, 0, 600, 400},       {1, 0, 0, 800, 600},      {2, 0, 0, 1024, 768},
      {3, 0, 0, 1280, 1024},     {4, 0, 0, 1600, 1200},    {5, 0, 0, 3000, 2000},
      {6, 300, 200, 300, 200},   {6, 0, 500, kUnboundedSide, 500}, {6, 700, 0, 700, kUnboundedSide},
  };
  for (const Case& c : cases) {
    options.imageSize = c.size;
    options.width = c.width;
    options.height = c.height;
    ExportBox box = exportBox(options, 3000, 2000);
    EXPECT_EQ(box.width, c.boxW) << c.size;
    EXPECT_EQ(box.height, c.boxH) << c.size;
    EXPECT_FALSE(options.soundsOnly());
  }
  // imageSize is still 6 from the last case, so both sides at zero means no picture is wanted. A
  // preset size clears it again.
  options.width = options.height = 0;
  EXPECT_TRUE(options.soundsOnly());
  options.imageSize = 5;
  EXPECT_FALSE(options.soundsOnly());

  // Leading spaces are skipped and trailing text ignored. Unreadable or empty text gives 75, and
  // the result is clamped to 1..100 even for a number too large for an int.
  struct Quality {
    const char* text;
    int quality;
  } qualities[] = {{"75", 75}, {" 90", 90}, {"80abc", 80}, {"abc", 75}, {"", 75},
                   {"0", 1},   {"-5", 1},   {"500", 100}, {"99999999999999999999", 100}};
  for (const Quality& q : qualities) EXPECT_EQ(qualityFromText(q.text), q.quality) << q.text;
}

TEST(ExportXmlText, CdataAndEscapesKeepTheDocumentWellFormed) {
  // Inside CDATA, CR LF becomes LF, a "]]>" is split across two sections, and the character \x0B
  // is dropped while tab stays.
  EXPECT_EQ(CdataText("a\r\nb"), "<![CDATA[a\nb]]>");
  EXPECT_EQ(CdataText("a]]>b"), "<![CDATA[a]]]]><![CDATA[>b]]>");
  // A forbidden character between the brackets must not leave a "]]>" behind once dropped.
  EXPECT_EQ(CdataText("]]\x01>"), "<![CDATA[]]]]><![CDATA[>]]>");
  EXPECT_EQ(CdataText("\xE9\t\x0B"), "<![CDATA[\xE9\t]]>");
  // Quote, <, & and > become entities, and the control character is dropped.
  EXPECT_EQ(xmlEscaped("A\"B<&C>\x01"), "A&quot;B&lt;&amp;C&gt;");
  EXPECT_STREQ(xmlTypeName(0), "Single Line Text");
  EXPECT_STREQ(xmlTypeName(7), "Two field selection");
  // Index 8 falls outside the named types and yields Unknown.
  EXPECT_STREQ(xmlTypeName(8), "Unknown");
}

TEST(ExportIni, LineEndsBecomeOneBar) {
  // CR LF, a lone CR and a lone LF each become one bar, so "\r\n\r\n" gives two bars; a bracket
  // after a line end stays as text.
  EXPECT_EQ(iniLineText("a\r\nb\rc\nd"), "a|b|c|d");
  EXPECT_EQ(iniLineText("\r\n\r\n"), "||");
  EXPECT_EQ(iniLineText("\n[x]"), "|[x]");
}

TEST(ExportIni, OnlyTheNamedSectionIsLeftOut) {
  // The section is dropped from its exact [name] header up to the next header. Other sections keep
  // their blank lines and CR LF ends, a final line without a newline gets one, and empty text
  // stays empty.
  struct Case {
    std::string old, section, kept;
  } cases[] = {
      {"[a]\nk = 1\n\n[b]\nk = 2\n\n", "a", "[b]\nk = 2\n\n"},
      {"[a]\nk = 1\n\n[b]\nk = 2\n\n", "b", "[a]\nk = 1\n\n"},
      {"[a]\r\nk = 1\r\n[b]\r\n", "a", "[b]\r\n"},
      // Another photo whose name only starts the same keeps its section.
      {"[x]y]\nk = 1\n[x]\nk = 2\n", "x", "[x]y]\nk = 1\n"},
      {"[a]\nk = 1", "b", "[a]\nk = 1\n"},
      {"", "a", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(withoutSection(c.old, c.section), c.kept) << c.old;
}

struct FolderTest : ::testing::Test {
  TempDir dir;
  ExportFolder folder;
  // Every test starts with the ExportFolder open on an empty temporary directory, or fails right
  // away.
  void SetUp() override { ASSERT_TRUE(folder.open(dir.path)); }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) out.push_back(entry.path().filename());
    // Sorted so that comparisons do not depend on the order the directory lists its entries.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(FolderTest, LinksInTheFolderAreNeverFollowed) {
  TempDir other;
  writeFile(other.file("target"), "theirs");
  ASSERT_EQ(symlink(other.file("target").c_str(), dir.file("link.jpg").c_str()), 0);
  // The link counts as an entry with stem link, so its name is taken.
  EXPECT_TRUE(folder.hasEntry("link", "*"));
  EXPECT_FALSE(folder.writeFile("link.jpg", "new", false));  // taken, even by a link
  std::string content;
  // Reading through the link fails rather than returning the other folder's file.
  EXPECT_EQ(folder.readFile("link.jpg", content, 100), ExportFolder::ReadResult::Failed);
  EXPECT_EQ(readFile(other.file("target")), "theirs");
  EXPECT_TRUE(folder.writeFile("link.jpg", "new", true));  // the link itself is replaced
  EXPECT_EQ(readFile(other.file("target")), "theirs");
  EXPECT_EQ(readFile(dir.file("link.jpg")), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"link.jpg"});  // no work file left
  EXPECT_EQ(folder.readFile("missing", content, 100), ExportFolder::ReadResult::Missing);
  // "new" is 3 bytes, so a limit of 2 fails and a limit of 3 reads it.
  EXPECT_EQ(folder.readFile("link.jpg", content, 2), ExportFolder::ReadResult::Failed);
  EXPECT_EQ(folder.readFile("link.jpg", content, 3), ExportFolder::ReadResult::Read);
}

TEST_F(FolderTest, EntriesMatchByStemAndExtension) {
  writeFile(dir.file("a.b.wav"), "");
  // The stem is everything before the last dot: a.b.wav has stem a.b and extension wav. "*"
  // accepts any extension, but the stem must match whole.
  EXPECT_TRUE(folder.hasEntry("a", "*"));
  EXPECT_TRUE(folder.hasEntry("a.b", "wav"));
  EXPECT_FALSE(folder.hasEntry("a", "wav"));
  EXPECT_FALSE(folder.hasEntry("a.b.wav", "*"));
  EXPECT_FALSE(folder.hasEntry("b", "*"));
}

std::vector<std::uint8_t> storedContent(const std::string& bytes) {
  // Builds a 4-byte length written by writeU32 followed by the raw bytes, the form handed to
  // VLM_PutFile here.
  std::vector<std::uint8_t> content(4 + bytes.size());
  writeU32(content.data(), static_cast<std::uint32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), content.begin() + 4);
  return content;
}

// Answers as scripted and records what was asked.
struct ScriptedPrompts : ExportPrompts {
  std::vector<std::string> steps, duplicates, questions;
  std::string cancelAt;
  std::vector<DuplicateChoice> duplicateAnswers;
  bool continueAnswer = true;
  bool progressStep(const std::string& text) override {
    steps.push_back(text);
    // Returning true requests a cancel, which happens only at the step whose text equals cancelAt.
    return text == cancelAt;
  }
  DuplicateChoice askDuplicate(const std::string& basePath) override {
    duplicates.push_back(basePath);
    // Answers are used in order, and at(0) throws when the script runs out, so an unexpected
    // duplicate question fails the test.
    DuplicateChoice answer = duplicateAnswers.at(0);
    duplicateAnswers.erase(duplicateAnswers.begin());
    return answer;
  }
  bool askContinue(const std::string& photoName, const std::string& reason) override {
    // The filled-in error text is stored so tests can check both the photo name and the question
    // that follows it.
    questions.push_back(formatWithText(formatWithText(kExportErrorFormat, photoName), reason));
    return continueAnswer;
  }
};

// Three photos with a small original each; "broken" has a stored original that is no picture.
struct ExportRun : ::testing::Test {
  TempDir dir, out;
  LibraryStore store;
  DefaultLibraryOptions libraryOptions;
  ExportOptions options;
  ScriptedPrompts prompts;
  std::vector<DirectoryInfo*> photos;

  void SetUp() override {
    ASSERT_TRUE(store.VLM_OpenLibrary(dir.file("Lib.vlm"), true)) << store.lastError();
    makeJpeg(dir.file("p.jpg"), 40, 30);
    // Every photo stores file type 1 as length-prefixed content. a and c get the same 40x30 JPEG,
    // and broken gets plain text instead.
    for (const char* name : {"a", "broken", "c"}) {
      DirectoryInfo* entry = store.VLM_CreateEntry(name, false);
      ASSERT_NE(entry, nullptr);
      std::string bytes = std::string(name) == "broken" ? std::string("no picture") : readFile(dir.file("p.jpg"));
      ASSERT_TRUE(store.VLM_PutFile(1, storedContent(bytes), *entry, 0)) << store.lastError();
    }
    // Raw pointers into the store's photos, usable only while store is alive.
    for (const auto& photo : store.photos()) photos.push_back(photo.get());
    options.outputDir = out.path;
    options.xml = true;
  }
  ExportResult run() { return ExportSelectedPhotos(store, libraryOptions, options, photos, prompts); }
  bool exists(const std::string& name) { return access(out.file(name).c_str(), F_OK) == 0; }
};

TEST_F(ExportRun, ErrorQuestionYesGoesOnAndNoStopsWithoutXml) {
  // Continue answered yes: broken is asked about once and skipped, so 2 of 3 pictures are written
  // and the XML still appears.
  ExportResult result = run();
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.picturesWritten, 2);
  EXPECT_EQ(prompts.steps, (std::vector<std::string>{"Exporting a", "Exporting broken", "Exporting c"}));
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_EQ(prompts.questions[0].rfind("Error exporting broken\n", 0), 0u) << prompts.questions[0];
  EXPECT_NE(prompts.questions[0].find("\n\nContinue exporting files?"), std::string::npos);
  EXPECT_TRUE(exists("Lib.xml"));

  TempDir again;
  options.outputDir = again.path;
  // Answering no after broken stops the run: a exists, but c and the XML do not, and the result is
  // a failure.
  prompts.continueAnswer = false;
  result = run();
  EXPECT_FALSE(result.success);
  EXPECT_EQ(access((again.path + "/a.jpg").c_str(), F_OK), 0);
  EXPECT_NE(access((again.path + "/c.jpg").c_str(), F_OK), 0);
  EXPECT_NE(access((again.path + "/Lib.xml").c_str(), F_OK), 0);
}

TEST_F(ExportRun, CancelStopsBeforeThePhotoAndWritesNoXml) {
  // progressStep returns true at "Exporting c", so the run stops before c and writes no XML.
  prompts.cancelAt = "Exporting c";
  prompts.continueAnswer = true;
  ExportResult result = run();
  EXPECT_FALSE(result.success);
  EXPECT_TRUE(exists("a.jpg"));
  EXPECT_FALSE(exists("c.jpg"));
  EXPECT_FALSE(exists("Lib.xml"));
}

TEST_F(ExportRun, AllChoicesAreRememberedAndCancelStops) {
  // Only a and c are exported, so broken raises no error question. The first run fills the empty
  // folder.
  photos = {photos[0], photos[2]};
  ASSERT_TRUE(run().success);
  // One AddAll answer for a is remembered for c, giving a(1) and c(1) after a single question.
  prompts.duplicateAnswers = {DuplicateChoice::AddAll};
  ASSERT_TRUE(run().success);
  EXPECT_EQ(prompts.duplicates, (std::vector<std::string>{out.path + "/a"}));  // asked once for both
  EXPECT_TRUE(exists("a(1).jpg"));
  EXPECT_TRUE(exists("c(1).jpg"));

  prompts.duplicates.clear();
  // Skip answers for a and Cancel ends the run at c, so two questions are asked, no a(2) or XML
  // appears, and the run clears the store's earlier error text.
  prompts.duplicateAnswers = {DuplicateChoice::Skip, DuplicateChoice::Cancel};
  std::filesystem::remove(out.file("Lib.xml"));
  store.VLM_GetFile(1, dir.file("missing/x"), *photos[0]);  // leaves an error text behind
  ASSERT_NE(store.lastError(), "");
  ExportResult result = run();
  EXPECT_FALSE(result.success);
  EXPECT_EQ(prompts.duplicates.size(), 2u);
  EXPECT_EQ(store.lastError(), "");
  EXPECT_FALSE(exists("Lib.xml"));
  EXPECT_FALSE(exists("a(2).jpg"));
}

}  // namespace
