// Mail pictures from a real library: photos stored by the engine from JPEGs that ImageMagick
// made, read back through the stored-picture choice, fitted and written as JPEG files.
#include <gtest/gtest.h>

#include <sstream>

#include "ShareTestSupport.h"
#include "engine/BlockFormat.h"
#include "engine/LibraryStore.h"
#include "pictures/LibraryOptions.h"
#include "share/LibraryPictureSource.h"

using namespace vlm;
using namespace sharetest;

namespace {

std::vector<std::uint8_t> storedContent(const std::string& bytes) {
  // Builds a 4-byte length from writeU32 followed by the JPEG bytes, the content form given to
  // VLM_PutFile.
  std::vector<std::uint8_t> content(4 + bytes.size());
  writeU32(content.data(), static_cast<std::uint32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), content.begin() + 4);
  return content;
}

// "beach": full screen 800x600 and original 1200x400; "Tower": original 300x900 only.
struct LibraryPictures : ::testing::Test {
  TempDir dir;
  LibraryStore store;
  DefaultLibraryOptions options;

  void SetUp() override {
    ASSERT_TRUE(store.VLM_OpenLibrary(dir.file("photos.vlm"), true)) << store.lastError();
    addPhoto("beach", {{FileType::FullScreen, {800, 600}}, {FileType::Original, {1200, 400}}});
    addPhoto("Tower", {{FileType::Original, {300, 900}}});
    // The tests read the library through a second open rather than the one that wrote it.
    store.VLM_CloseLibrary();
    ASSERT_TRUE(store.VLM_OpenLibrary(dir.file("photos.vlm"), false)) << store.lastError();
  }
  void addPhoto(const std::string& name, std::vector<std::pair<FileType, std::pair<int, int>>> files) {
    DirectoryInfo* entry = store.VLM_CreateEntry(name, false);
    ASSERT_NE(entry, nullptr) << store.lastError();
    for (auto [type, size] : files) {
      std::string path = dir.file(name + std::to_string(static_cast<int>(type)) + ".jpg");
      makeJpeg(path, size.first, size.second);
      ASSERT_TRUE(store.VLM_PutFile(static_cast<int>(type), storedContent(readFile(path)), *entry, 0))
          << store.lastError();
    }
    // The original's type text is set to jpg only when the last file added is an Original, which
    // holds for both photos here.
    if (files.back().first == FileType::Original) store.VLM_SetTextItem(*entry, kOriginalTypeItem, "jpg", true, false);
  }
  // The size djpeg finds when it decodes the file.
  std::string decodedSize(const std::string& path) {
    CommandResult r = runCommand({"djpeg", "-pnm", path});
    std::istringstream header(r.out);
    std::string magic;
    int w = 0, h = 0;
    // Reads the PNM magic, width and height from djpeg's output. A failing status reports
    // undecodable whatever was parsed.
    header >> magic >> w >> h;
    return r.status == 0 ? std::to_string(w) + "x" + std::to_string(h) : "undecodable";
  }
};

TEST_F(LibraryPictures, DisplayAndBestPicturesFittedIntoTheirBoxes) {
  LibraryPictureSource source(store, options);
  struct Case {
    const char* photo;
    MailPictureKind kind;
    int w, h;
    const char* expected;
  };
  // Each result keeps the aspect ratio and drops fractions. 800x600 in 320x200 is height-bound:
  // 800 × 200/600 ≈ 266. 1200x400 in 640x400 is width-bound: 400 × 640/1200 ≈ 213. 300x900 in
  // 1600x1200 grows to 400x1200.
  const Case cases[] = {
      {"beach", MailPictureKind::Display, 320, 200, "266x200"},  // the full-screen picture
      {"beach", MailPictureKind::Best, 640, 400, "640x213"},     // the original
      {"Tower", MailPictureKind::Display, 320, 200, "66x200"},   // no full screen: the original
      {"Tower", MailPictureKind::Best, 1600, 1200, "400x1200"},  // fitting may enlarge
  };
  for (const Case& c : cases) {
    std::string out = dir.file("out.jpg");
    ASSERT_TRUE(source.writeFittedJpeg(c.photo, c.kind, c.w, c.h, out)) << c.photo;
    EXPECT_EQ(decodedSize(out), c.expected) << c.photo << " " << c.w << "x" << c.h;
  }
}

TEST_F(LibraryPictures, LookupsAreExactAndCaseSensitive) {
  LibraryPictureSource source(store, options);
  // Names must match exactly, case included, and a prefix such as beac does not count. Writing a
  // picture for an unknown name fails.
  EXPECT_TRUE(source.hasPhoto("beach"));
  EXPECT_FALSE(source.hasPhoto("Beach"));
  EXPECT_FALSE(source.hasPhoto("tower"));
  EXPECT_FALSE(source.hasPhoto("beac"));
  EXPECT_FALSE(source.writeFittedJpeg("Beach", MailPictureKind::Best, 100, 100, dir.file("x.jpg")));
  // libraryFolder is the folder that holds the library file.
  EXPECT_EQ(source.libraryFolder(), dir.path);
}

TEST_F(LibraryPictures, AWholeMessageFromTheLibraryParses) {
  LibraryPictureSource source(store, options);
  MailSendRequest r;
  r.fields = {"me@home.org", "you@away.org", "", "Library", "me@home.org"};
  r.body = "See # here";
  // beach inline at 320x200 becomes 266x200 as in the fitting test. The attachment's 640x400 box
  // turns Tower's 300x900 into 133x400, since 300 × 400/900 ≈ 133.
  r.inlinePictures = {{"beach", 320, 200, 4, ""}};
  r.attachmentEntries = {"Tower (640x400)"};
  r.pictures = &source;
  RecordingHost host;
  MailSender sender(std::move(r), {}, host);
  ASSERT_EQ(sender.buildOnly().code, 0);
  MessageReport report = checkMessage(sender.message());
  std::vector<std::string> sizes;
  for (const std::string& image : report.all("image")) sizes.push_back(image.substr(image.rfind('|') + 1));
  EXPECT_EQ(sizes, (std::vector<std::string>{"266x200", "133x400"}));
  // No message reaches the host while the message is built.
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
