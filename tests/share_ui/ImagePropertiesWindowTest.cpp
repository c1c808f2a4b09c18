// The image properties window over a real library: its ids, fixed-pitch list and sideways
// extent, the list it shows for a photo whose original carries camera data, and the modal run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../exif/TiffBuilder.h"
#include "engine/BlockFormat.h"
#include "engine/LibraryStore.h"
#include "image/CIDImage.h"
#include "image/ImageFormat.h"
#include "pictures/LibraryOptions.h"
#include "share/PhotoProperties.h"
#include "share/ui/ImagePropertiesWindow.h"
#include "exif/ListExifData.h"

namespace {

using exiftest::Bytes;

// A decodable JPEG of the given size with an Exif segment right after its start marker.
Bytes cameraJpeg(int width, int height, const std::string& make) {
  // Builds a blank 40 x 30 JPEG and then splices a TIFF block into it. The main directory holds
  // Make (271), Orientation (274) and a pointer (34665) to the second directory. That second
  // directory holds ExposureTime (33434) as the single rational 1/60. The window tests later
  // expect these to read "Make = …", "Orientation = lower left" and "Exposure Time = 1/60 of a
  // second".
  vlm::CIDImage image;
  image.allocate(width, height);
  Bytes plain;
  // The plain JPEG at quality 80 supplies the decodable picture; a nonzero result would leave
  // nothing valid to splice in.
  EXPECT_EQ(image.encode(vlm::imgtype::kJpeg, 80, plain), 0);
  exiftest::TiffBuilder t(false);
  exiftest::Directory main, exif;
  main.entries = {t.ascii(271, make), t.shorts(274, {8}), t.pointer(34665, 1)};
  exif.entries = {t.rationals(33434, {{1, 60}})};
  t.directories = {main, exif};
  Bytes withExif = exiftest::jpegWith(t.build());
  withExif.resize(withExif.size() - 2);  // its end marker: the picture follows
  // Skipping the plain JPEG's first two bytes drops its own start marker. The result has one start
  // marker, then the Exif segment, then the picture's segments up to its own end marker.
  withExif.insert(withExif.end(), plain.begin() + 2, plain.end());
  return withExif;
}

class ImageProperties : public ::testing::Test {
 protected:
  // Each run gets a library in a folder named after the process id, so parallel runs do not share
  // files. The photo's only content is the camera JPEG, stored behind a 32-bit length.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("vlm-properties-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    ASSERT_TRUE(store_.VLM_OpenLibrary((dir_ / "lib.vlm").string(), true)) << store_.lastError();
    photo_ = store_.VLM_CreateEntry("camera.jpg", false);
    ASSERT_NE(photo_, nullptr);
    // The \xE9 byte is a Latin-1 é. The test later checks that the window shows it as "Caméra",
    // read with fromLatin1.
    Bytes original = cameraJpeg(40, 30, "Cam\xE9ra");
    // Stored content is laid out as a 4-byte length of the original followed by the original's
    // bytes.
    Bytes content(4 + original.size());
    vlm::writeU32(content.data(), std::uint32_t(original.size()));
    std::copy(original.begin(), original.end(), content.begin() + 4);
    ASSERT_TRUE(store_.VLM_PutFile(1, content, *photo_, 0)) << store_.lastError();
  }
  void TearDown() override {
    store_.VLM_CloseLibrary();
    std::filesystem::remove_all(dir_);
  }

  // Computes the list the window should show straight from the library, without any widget. Both
  // tests compare the window against it.
  std::vector<std::string> expectedLines() {
    vlm::LibraryStoreOptions options(store_);
    return vlm::imagePropertiesList(vlm::readPhotoProperties(store_, options, *photo_)).texts();
  }

  // Gathers the rows' texts in list order, so a comparison also catches rows that are reordered.
  static QStringList shown(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }

  std::filesystem::path dir_;
  vlm::LibraryStore store_;
  vlm::DirectoryInfo* photo_ = nullptr;
};

TEST_F(ImageProperties, ListsThePictureAndItsCameraDataInAFixedPitchList) {
  std::vector<std::string> lines = expectedLines();
  ASSERT_GE(lines.size(), 5u);
  // The first row describes the picture itself; the camera rows follow it, with the Make row at
  // index 2.
  EXPECT_TRUE(lines[0].starts_with("               Original Image  = 40x30, Image size = "));
  EXPECT_EQ(lines[2], "                          Make = Cam\xE9ra");

  vlm::exif::ExifList list;
  // Building the window from a list made of the expected texts isolates the window's display from
  // the reading of properties.
  for (const auto& text : lines) list.insert(text, 0);
  vlm::ImagePropertiesWindow window(list);
  EXPECT_EQ(window.objectName(), "172");
  EXPECT_EQ(window.windowTitle(), "Image Properties");
  auto* box = window.findChild<QListWidget*>("1100");
  ASSERT_EQ(box, window.list());
  // The labels are right-aligned so every "=" falls in the same column. That alignment only holds
  // in a fixed-pitch font.
  EXPECT_TRUE(QFontInfo(box->font()).fixedPitch());
  QStringList expected;
  // The texts are Latin-1 bytes, so each is turned into a QString byte for byte.
  for (const auto& text : lines) expected << QString::fromLatin1(text.c_str());
  EXPECT_EQ(shown(box), expected);
  EXPECT_TRUE(expected.contains(QString::fromUtf8("                          Make = Caméra")));

  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The list fills the window and scrolls sideways over the whole extent.
  EXPECT_EQ(box->geometry(), window.rect());
  // The scroll maximum plus the visible width equals the full content width, so this checks that
  // the sideways extent is exactly the window's constant.
  EXPECT_EQ(box->horizontalScrollBar()->maximum() + box->viewport()->width(),
            vlm::ImagePropertiesWindow::kHorizontalExtent);
}

TEST_F(ImageProperties, OpensModallyOverItsOwner) {
  QWidget owner;
  owner.show();
  QStringList seen;
  QWidget* parentSeen = nullptr;
  // A zero-delay timer fires only once the modal loop inside showImageProperties is running. It
  // records what that dialog shows and rejects it, which ends the loop. If no modal widget is
  // active it does nothing, and the expectations below then fail.
  QTimer::singleShot(0, [&] {
    auto* window = dynamic_cast<vlm::ImagePropertiesWindow*>(QApplication::activeModalWidget());
    if (!window) return;
    parentSeen = window->parentWidget();
    seen = shown(window->list());
    window->reject();
  });
  // Blocks until the timer's reject closes the window.
  vlm::showImageProperties(&owner, store_, *photo_);
  EXPECT_EQ(parentSeen, &owner);
  QStringList expected;
  for (const auto& text : expectedLines()) expected << QString::fromLatin1(text.c_str());
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(seen.contains("                 Exposure Time = 1/60 of a second"));
  EXPECT_TRUE(seen.contains("                   Orientation = lower left"));
}

// A phone's HEIC keeps its camera data in an Exif item of its container: the window lists it as it
// lists a camera JPEG's, line for line the same as the JPEG the HEIC was made from.
TEST_F(ImageProperties, PhoneHeicShowsItsCameraData) {
  std::string jpeg = (dir_ / "phone.jpg").string(), heic = (dir_ / "phone.heic").string();
  // Output is discarded; only a zero exit status counts. The test needs ImageMagick's convert,
  // exiftool and heif-enc installed.
  auto run = [](const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; };
  std::string convert = std::filesystem::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
  ASSERT_TRUE(run(convert + " -size 64x48 gradient:navy-gold -quality 90 '" + jpeg + "'"));
  ASSERT_TRUE(run("exiftool -q -overwrite_original -Make=Phonemaker -Model='Phone 12' -ExposureTime=1/60 "
                  "-FNumber=1.8 -DateTimeOriginal='2024:05:06 07:08:09' '" + jpeg + "'"));
  ASSERT_TRUE(run("heif-enc -q 80 '" + jpeg + "' -o '" + heic + "'"));
  std::ifstream in(heic, std::ios::binary);
  Bytes original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(original.size(), 100u);

  vlm::DirectoryInfo* phone = store_.VLM_CreateEntry("phone.heic", false);
  ASSERT_NE(phone, nullptr);
  // Marks the entry's original type as heic before its information is written. The header row then
  // ends with ", Type = heic".
  store_.VLM_SetTextItem(*phone, vlm::kOriginalTypeItem, "heic", false, false);
  ASSERT_TRUE(store_.VLM_WriteInformation(*phone)) << store_.lastError();
  Bytes content(4 + original.size());
  vlm::writeU32(content.data(), std::uint32_t(original.size()));
  std::copy(original.begin(), original.end(), content.begin() + 4);
  ASSERT_TRUE(store_.VLM_PutFile(1, content, *phone, 0)) << store_.lastError();

  vlm::LibraryStoreOptions options(store_);
  std::vector<std::string> lines = vlm::imagePropertiesList(vlm::readPhotoProperties(store_, options, *phone)).texts();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("               Original Image  = 64x48, Image size = ")) << lines[0];
  EXPECT_NE(lines[0].find(", Type = heic"), std::string::npos) << lines[0];
  // Everything after the header row is camera data, which is compared line for line with what
  // ListExifData reads from the source JPEG.
  std::vector<std::string> camera(lines.begin() + 1, lines.end());

  std::ifstream source(jpeg, std::ios::binary);
  Bytes sourceBytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  vlm::exif::ExifList fromJpeg;
  ASSERT_TRUE(vlm::exif::ListExifData(sourceBytes, "phone.jpg", fromJpeg));
  EXPECT_EQ(camera, fromJpeg.texts());
  auto has = [&](const std::string& line) { return std::find(camera.begin(), camera.end(), line) != camera.end(); };
  EXPECT_TRUE(has("                          Make = Phonemaker"));
  EXPECT_TRUE(has("                 Exposure Time = 1/60 of a second"));

  QWidget owner;
  owner.show();
  QStringList seen;
  QTimer::singleShot(0, [&] {
    if (auto* window = dynamic_cast<vlm::ImagePropertiesWindow*>(QApplication::activeModalWidget())) {
      seen = shown(window->list());
      window->reject();
    }
  });
  vlm::showImageProperties(&owner, store_, *phone);
  EXPECT_TRUE(seen.contains("                          Make = Phonemaker"));
  // The modal window shows the header plus the same camera rows, no more and no fewer.
  EXPECT_EQ(seen.size(), int(lines.size()));
}

}  // namespace
