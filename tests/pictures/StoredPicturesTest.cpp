// The choice among a photo's stored pictures, first as a rule over facts, then against a real
// library file made by the engine.
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "engine/BlockFormat.h"
#include "engine/LibraryStore.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"
#include "pictures/StoredPictures.h"

namespace {

using namespace vlmtest;
using vlm::BestPictureFacts;
namespace imgtype = vlm::imgtype;

// Results of the choice, also reported by chosenKind. These differ from the kinds passed to put
// and loadKind: the tests below store the original as kind 1, high resolution as 2, full screen as
// 3 and the thumbnail as 4.
constexpr int kNone = -1, kOriginal = 0, kHighRes = 1, kFullScreen = 2;

// f, h and o say whether full screen, high resolution and original are stored; tf, th and to are
// their stored times. The two ints are the option values, and prefer asks for the original. The
// order matches the BestPictureFacts initialiser below.
struct ChoiceCase {
  const char* what;
  bool f, h, o;
  std::uint32_t tf, th, to;
  int saveHiRes, saveOriginal;
  bool prefer;
  int expected;
};

TEST(BestPictureChoice, FollowsTheTablesAndTheThirtySecondRule) {
  // A fixed base time; each case sets the other pictures' times as offsets from it.
  const std::uint32_t t = 1700000000;
  // Rows named A have prefer false and rows named B have prefer true. High resolution stored less
  // than 30 seconds from the original, before or after, makes the photo original-only, so t+29
  // gives the original and t+30 gives high resolution. A full screen picture that close is passed
  // over. A time of 0 is never close.
  const ChoiceCase cases[] = {
      {"nothing stored", false, false, false, 0, 0, 0, 1, 0, false, kNone},
      {"nothing stored, original preferred", false, false, false, 0, 0, 0, 1, 0, true, kNone},
      {"full screen only", true, false, false, t, 0, 0, 0, 0, false, kFullScreen},
      {"high resolution, no original", false, true, false, 0, t, 0, 0, 0, false, kHighRes},
      {"high resolution and full screen, table B", true, true, false, t, t, 0, 0, 0, true, kHighRes},
      {"original only", false, false, true, 0, 0, t, 0, 0, false, kOriginal},
      {"original and full screen, table A", true, false, true, t + 100, 0, t, 0, 0, false, kFullScreen},
      {"original and full screen, table B", true, false, true, t + 100, 0, t, 0, 0, true, kOriginal},
      {"original and full screen, B by option", true, false, true, t + 100, 0, t, 0, 1, false, kOriginal},
      {"original and high resolution, A", false, true, true, 0, t + 100, t, 0, 0, false, kHighRes},
      {"original and high resolution, B", false, true, true, 0, t + 100, t, 0, 0, true, kOriginal},
      {"s=8: original and full screen, A", true, false, true, t + 100, 0, t, 1, 0, false, kOriginal},
      {"s=8: original and full screen, B", true, false, true, t + 100, 0, t, 1, 0, true, kOriginal},
      {"s=8: original and high resolution, A", false, true, true, 0, t + 100, t, 1, 0, false, kHighRes},
      {"s=8: original and high resolution, B", false, true, true, 0, t + 100, t, 1, 0, true, kOriginal},
      {"s=8: all three, A", true, true, true, t + 100, t + 100, t, 1, 0, false, kHighRes},
      {"all three, A", true, true, true, t + 100, t + 100, t, 0, 0, false, kHighRes},
      {"all three, B", true, true, true, t + 100, t + 100, t, 0, 0, true, kOriginal},
      // High resolution stored with the original: the photo counts as original-only.
      {"high res 10 s after, A", false, true, true, 0, t + 10, t, 0, 0, false, kOriginal},
      {"high res 10 s after, B", false, true, true, 0, t + 10, t, 0, 0, true, kOriginal},
      {"high res 10 s after, s=8", false, true, true, 0, t + 10, t, 1, 0, false, kOriginal},
      {"high res 10 s before", false, true, true, 0, t - 10, t, 0, 0, false, kOriginal},
      {"high res 29 s after", false, true, true, 0, t + 29, t, 0, 0, false, kOriginal},
      {"high res 30 s after counts", false, true, true, 0, t + 30, t, 0, 0, false, kHighRes},
      {"high res 30 s after, B", false, true, true, 0, t + 30, t, 0, 0, true, kOriginal},
      {"high res with unreadable time counts", false, true, true, 0, 0, t, 0, 0, false, kHighRes},
      {"all three, high res with the original", true, true, true, t + 500, t + 5, t, 0, 0, false, kOriginal},
      {"full screen 10 s after the original", true, false, true, t + 10, 0, t, 0, 0, false, kOriginal},
      {"full screen with unreadable time", true, false, true, 0, 0, t, 0, 0, false, kFullScreen},
      {"full screen 10 s after, all three", true, true, true, t + 10, t + 100, t, 0, 0, false, kHighRes},
      // "SaveHiResAfterOrigEditing" 0: original and full screen give the full screen...
      {"option 0, original and full screen", true, false, true, t + 100, 0, t, 0, 0, false, kFullScreen},
      // ...unless the original is preferred.
      {"option 0, original preferred", true, false, true, t + 100, 0, t, 0, 0, true, kOriginal},
  };
  for (const ChoiceCase& c : cases) {
    BestPictureFacts facts{c.f, c.h, c.o, c.tf, c.th, c.to, c.saveHiRes, c.saveOriginal, c.prefer};
    // The row's text is printed with a failure, to tell which row broke.
    EXPECT_EQ(vlm::chooseBestPicture(facts), c.expected) << c.what;
  }
}

// A library with photos whose stored pictures are small generated images.
class StoredPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fresh library file inside its own temporary directory.
    ASSERT_TRUE(store_.VLM_OpenLibrary(dir_.file("lib.vlm"), true)) << store_.lastError();
  }

  // Encodes the same generated pattern at quality 90 each time. The write test compares a written
  // file with a second call, so that test relies on the encoding always giving the same bytes.
  std::vector<std::uint8_t> encoded(int width, int height, int type) {
    vlm::CIDImage image;
    loadPicture(image, testPattern(width, height));
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(image.encode(type, 90, bytes), vlm::imgerr::kNone);
    return bytes;
  }

  // An empty type leaves the Original Type item unset; the fallback test shows that this reads as
  // jpg.
  vlm::DirectoryInfo& photo(const std::string& name, const std::string& originalType) {
    vlm::DirectoryInfo* entry = store_.VLM_CreateEntry(name, false);
    EXPECT_NE(entry, nullptr) << store_.lastError();
    if (!originalType.empty()) store_.VLM_SetTextItem(*entry, vlm::kOriginalTypeItem, originalType, true, false);
    return *entry;
  }

  // Stored content is a 4-byte length written by writeU32, followed by the data. Five data bytes
  // give nine bytes of content that start with the length 5.
  void put(vlm::DirectoryInfo& entry, int kind, const std::vector<std::uint8_t>& data, std::uint32_t time) {
    std::vector<std::uint8_t> content(4 + data.size());
    vlm::writeU32(content.data(), std::uint32_t(data.size()));
    std::copy(data.begin(), data.end(), content.begin() + 4);
    ASSERT_TRUE(store_.VLM_PutFile(kind, content, entry, time)) << store_.lastError();
  }

  TempDir dir_;
  vlm::LibraryStore store_;
  // options_ and pictures_ are built from store_, so store_ must be declared before them.
  // pictures_ reports its warnings into warnings_.
  vlm::LibraryStoreOptions options_{store_};
  std::vector<std::string> warnings_;
  vlm::StoredPictures pictures_{store_, options_, [this](const std::string& text) { warnings_.push_back(text); }};
};

TEST_F(StoredPictures, EachKindLoadsWithItsExtensionsType) {
  const std::uint32_t t = 1700000000;
  // Each kind gets a different width (64, 48, 32, 16), so the width of a loaded image shows which
  // kind was read.
  vlm::DirectoryInfo& p = photo("a.tif", "tif");
  put(p, 1, encoded(64, 48, imgtype::kTiff), t);
  put(p, 2, encoded(48, 36, imgtype::kJpeg), t + 100);
  put(p, 3, encoded(32, 24, imgtype::kJpeg), t + 200);
  put(p, 4, encoded(16, 12, imgtype::kJpeg), t + 300);

  vlm::CIDImage image;
  ASSERT_TRUE(pictures_.loadThumbnail(p, image));
  EXPECT_EQ(image.width(), 16);
  ASSERT_TRUE(pictures_.loadDisplayPicture(p, image));
  EXPECT_EQ(image.width(), 32);
  ASSERT_TRUE(pictures_.loadKind(p, 1, image));
  EXPECT_EQ(image.type(), imgtype::kTiff);
  EXPECT_EQ(pictureOf(image), testPattern(64, 48));

  // Best with the defaults (s = 8): high resolution under A, the original when preferred.
  ASSERT_TRUE(pictures_.loadBestPicture(p, image, false));
  EXPECT_EQ(image.chosenKind(), kHighRes);
  EXPECT_EQ(image.width(), 48);
  ASSERT_TRUE(pictures_.loadBestPicture(p, image, true));
  EXPECT_EQ(image.chosenKind(), kOriginal);
  EXPECT_EQ(image.width(), 64);

  std::string path = dir_.file("best");
  vlm::CIDImage chosen;
  // writeBestPicture adds an extension to the path it is given: "best" becomes "best.tif" from the
  // Original Type. The file holds the stored bytes unchanged, so it equals a fresh encoding.
  ASSERT_TRUE(pictures_.writeBestPicture(p, path, true, chosen));
  EXPECT_EQ(path, dir_.file("best.tif"));
  EXPECT_EQ(chosen.chosenKind(), kOriginal);
  EXPECT_EQ(readBytes(path), encoded(64, 48, imgtype::kTiff));
  path = dir_.file("best");
  // Without the preference the chosen picture is the high-resolution JPEG, so the same base name
  // now gets ".jpg".
  ASSERT_TRUE(pictures_.writeBestPicture(p, path, false, chosen));
  EXPECT_EQ(path, dir_.file("best.jpg"));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(StoredPictures, DisplayPictureFallsBackAndOptionsComeFromTheLibrary) {
  const std::uint32_t t = 1700000000;
  // Original (40 wide) and full screen (20 wide) only: there is no thumbnail and no
  // high-resolution picture.
  vlm::DirectoryInfo& p = photo("b.jpg", "");
  put(p, 1, encoded(40, 30, imgtype::kJpeg), t);
  put(p, 3, encoded(20, 15, imgtype::kJpeg), t + 100);
  vlm::CIDImage image;
  ASSERT_TRUE(pictures_.loadDisplayPicture(p, image));
  EXPECT_EQ(image.width(), 20);
  // A missing kind makes the load return false and leaves the image empty, not holding the
  // previous picture.
  EXPECT_FALSE(pictures_.loadThumbnail(p, image));
  EXPECT_FALSE(image.hasImage());

  // Default "SaveHiResAfterOrigEditing" 1: original and full screen give the original.
  ASSERT_TRUE(pictures_.loadBestPicture(p, image, false));
  EXPECT_EQ(image.chosenKind(), kOriginal);
  std::string path = dir_.file("plain");
  vlm::CIDImage chosen;
  ASSERT_TRUE(pictures_.writeBestPicture(p, path, false, chosen));
  EXPECT_EQ(path, dir_.file("plain.jpg"));  // an empty "Original Type" reads as jpg

  // The options are read from the library at each load, so this change affects the next choice
  // with no rebuild of pictures_. Option 0 with original and full screen gives the full screen
  // picture (20 wide) unless the original is preferred.
  ASSERT_TRUE(store_.VLM_SetIntegerOption("SaveHiResAfterOrigEditing", 0, false));
  ASSERT_TRUE(pictures_.loadBestPicture(p, image, false));
  EXPECT_EQ(image.chosenKind(), kFullScreen);
  EXPECT_EQ(image.width(), 20);
  ASSERT_TRUE(pictures_.loadBestPicture(p, image, true));
  EXPECT_EQ(image.chosenKind(), kOriginal);
  // Setting SaveOriginalAfterEditing to 1 brings back the original even while
  // SaveHiResAfterOrigEditing stays 0, as in the "B by option" row of the table.
  ASSERT_TRUE(store_.VLM_SetIntegerOption("SaveOriginalAfterEditing", 1, false));
  ASSERT_TRUE(pictures_.loadBestPicture(p, image, false));
  EXPECT_EQ(image.chosenKind(), kOriginal);

  vlm::DirectoryInfo& only = photo("c.jpg", "");
  // With only high resolution stored, the display picture falls back to it (30 wide).
  put(only, 2, encoded(30, 20, imgtype::kJpeg), t);
  ASSERT_TRUE(pictures_.loadDisplayPicture(only, image));
  EXPECT_EQ(image.width(), 30);
}

TEST_F(StoredPictures, NothingStoredGivesNoneAndLoadsNothing) {
  vlm::DirectoryInfo& p = photo("empty.jpg", "");
  vlm::CIDImage image;
  // The image is filled first so the test can show that a failed load clears it.
  loadPicture(image, testPattern(4, 4));
  EXPECT_FALSE(pictures_.loadBestPicture(p, image, false));
  EXPECT_EQ(image.chosenKind(), kNone);
  EXPECT_FALSE(image.hasImage());
  loadPicture(image, testPattern(4, 4));
  EXPECT_FALSE(pictures_.loadDisplayPicture(p, image));
  EXPECT_FALSE(image.hasImage());
  // A failed write leaves the path without an extension and creates no file.
  std::string path = dir_.file("none");
  vlm::CIDImage chosen;
  EXPECT_FALSE(pictures_.writeBestPicture(p, path, true, chosen));
  EXPECT_EQ(path, dir_.file("none"));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("none.jpg")));
}

TEST_F(StoredPictures, UnreadablePicturesFailAndMemoryShortageIsReported) {
  // The png data is stored under a name whose extension is not in the table, so the type comes
  // from the content.
  vlm::DirectoryInfo& p = photo("d.xyz", "xyz");  // a name outside the table: the content decides
  put(p, 1, encoded(40, 30, imgtype::kPng), 0);
  // Five bytes that are not a picture: the thumbnail fails to load, but this is not reported as a
  // memory shortage.
  put(p, 4, {1, 2, 3, 4, 5}, 0);
  vlm::CIDImage image;
  ASSERT_TRUE(pictures_.loadKind(p, 1, image));
  EXPECT_EQ(image.type(), imgtype::kPng);
  EXPECT_FALSE(pictures_.loadThumbnail(p, image));
  EXPECT_FALSE(image.hasImage());
  EXPECT_TRUE(warnings_.empty());

  vlm::DecodeLimits tight;
  // The 40 x 30 original has 1200 pixels, more than the 100 allowed, so loading fails. The one
  // warning given is the memory message.
  tight.maxPixels = 100;
  image.setDecodeLimits(tight);
  EXPECT_FALSE(pictures_.loadKind(p, 1, image));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], "Insufficient memory to use database, close other applications and try again");
}

// A reduced JPEG decode for a load-then-fit path still covers the box.
TEST_F(StoredPictures, LoadBoxDecodesJpegSmallerButNotBelowTheFittedSize) {
  vlm::DirectoryInfo& p = photo("e.jpg", "");
  // 800 x 600 fitted into 150 x 100 is limited by the height: 100 / 600 gives 133 x 100. A
  // quarter-size decode (200 x 150) still covers this, while an eighth (100 x 75) would not.
  put(p, 3, encoded(800, 600, imgtype::kJpeg), 0);
  vlm::CIDImage image;
  image.setLoadBox(150, 100);
  ASSERT_TRUE(pictures_.loadDisplayPicture(p, image));
  EXPECT_EQ(image.width(), 200);  // 1/4: 200 x 150 covers 1.5 times the 133 x 100 fit
  EXPECT_EQ(image.height(), 150);
  // A 0 x 0 box turns the reduction off, so the full 800-pixel width is decoded.
  image.setLoadBox(0, 0);
  ASSERT_TRUE(pictures_.loadDisplayPicture(p, image));
  EXPECT_EQ(image.width(), 800);
}

}  // namespace
