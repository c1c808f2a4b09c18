// The readers and the directory walk: JPEG segment search, TIFF headers, directory order and
// keys, the error lines, and the bounds that keep crafted files from looping, growing without
// end or reading outside their bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TiffBuilder.h"
#include "exif/ExifMessages.h"
#include "exif/ListDirectory.h"
#include "exif/ListExifData.h"

namespace {

using namespace vlm::exif;
using namespace exiftest;

// Builds a line as the reader formats it: the name right-aligned in 30 columns, then " = " and the
// value, so "Make" becomes 26 spaces, "Make = " and the value. Names over 60 characters would be
// cut short by the 64-byte buffer.
std::string named(const char* name, const std::string& value) {
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "%30s = ", name);
  return prefix + value;
}

// Every directory header starts with this prefix. The JPEG reader names its main and thumbnail
// directories, and the TIFF reader numbers its directories from 1, as built by tiffImage.
const std::string kCamera = "   Inbedded Camera Information<=>";
const std::string kMainImage = kCamera + "Image File Directory(\"IFD\") for Main Image";
const std::string kThumbnailImage = kCamera + "Image File Directory(\"IFD\") for Imbedded Thumbnail Image";
std::string tiffImage(int n) { return kCamera + "Image File Directory(\"IFD\") for Image #" + std::to_string(n); }

// Runs the JPEG reader on a fresh list and returns its lines. When listed is given, it receives
// the reader's result, so a test can check the lines and the result separately.
std::vector<std::string> jpegLines(const Bytes& file, bool* listed = nullptr) {
  ExifList list;
  bool any = ListExifFromJpeg(file, list);
  if (listed) *listed = any;
  return list.texts();
}

std::vector<std::string> tiffLines(const Bytes& file, bool* listed = nullptr) {
  ExifList list;
  bool any = ListExifFromTiff(file, list);
  if (listed) *listed = any;
  return list.texts();
}

bool contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Equal keys keep their insertion order (b30, c30, d30), and 4294967295 sorts last, so keys
// compare as unsigned 32-bit values.
TEST(ExifList, LinesGoBeforeTheFirstGreaterKeyUnsigned) {
  ExifList list;
  InsertSortedLine(list, "b30", 30);
  InsertSortedLine(list, "last", 4294967295u);
  InsertSortedLine(list, "a10", 10);
  InsertSortedLine(list, "c30", 30);
  InsertSortedLine(list, "zero", 0);
  InsertSortedLine(list, "d30", 30);
  EXPECT_EQ(list.texts(), (std::vector<std::string>{"zero", "a10", "b30", "c30", "d30", "last"}));

  // A list limited to 3 keeps the first three inserts and drops the other two without error, then
  // reports full().
  ExifList small(3);
  for (int i = 0; i < 5; ++i) small.insert(std::to_string(i), 0);
  EXPECT_EQ(small.texts(), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_TRUE(small.full());
}

TEST(ReadNumber, HonoursTheByteOrderAndTheBounds) {
  Bytes bytes = {0x12, 0x34, 0x56, 0x78};
  ExifData big{ByteOrder::BigEndian, bytes}, little{ByteOrder::LittleEndian, bytes};
  EXPECT_EQ(ReadNumber(big, 0, 4), 0x12345678u);
  EXPECT_EQ(ReadNumber(little, 0, 4), 0x78563412u);
  EXPECT_EQ(ReadNumber(big, 1, 2), 0x3456u);
  EXPECT_EQ(ReadNumber(little, 3, 1), 0x78u);
  // Reads running past the data give 0: 4 bytes from offset 2 need 6 of the 4 bytes. Offset 2^64 -
  // 1 plus size 2 wraps around to 1, and that must still count as outside.
  EXPECT_EQ(ReadNumber(big, 2, 4), 0u);
  EXPECT_EQ(ReadNumber(big, 0xFFFFFFFFFFFFFFFFull, 2), 0u);
}

// A camera-like structure: main directory with an Exif sub-directory (which has an
// interoperability sub-directory), chained to a thumbnail directory.
TiffBuilder camera(bool big) {
  // Directories are numbered by their index in t.directories. Main (0) chains to the thumbnail
  // (1), and its 34665 entry points to the Exif directory (2), whose 40965 entry points to the
  // interoperability directory (3). Tag 0xC4A5 has no name and lists as an unknown tag.
  TiffBuilder t(big);
  Directory main, thumbnail, exif, interoperability;
  main.entries = {t.ascii(271, "Canon"), t.ascii(272, "Canon PowerShot S40"), t.shorts(274, {6}),
                  t.ascii(306, "2004:01:11 22:45:15"), t.pointer(34665, 2), t.shorts(0xC4A5, {7})};
  main.next = 1;
  thumbnail.entries = {t.shorts(259, {6}), t.longs(513, {5108})};
  exif.entries = {t.rationals(33434, {{1, 125}}), t.rationals(33437, {{28, 10}}),
                  t.bytes(36864, {'0', '2', '2', '0'}, 7), t.pointer(40965, 3)};
  interoperability.entries = {t.ascii(1, "R98")};
  t.directories = {main, thumbnail, exif, interoperability};
  return t;
}

// The expected order is not the order in the file. Orientation from the main directory follows the
// Exif values, and the main directory's unknown tag comes last, after the thumbnail's lines, so
// lines are placed by key. Sub-directory values join the main block with no header of their own.
TEST(ListExifFromJpeg, ListsDirectoriesInDisplayOrderInBothByteOrders) {
  for (bool big : {false, true}) {
    bool listed = false;
    auto lines = jpegLines(jpegWith(camera(big).build()), &listed);
    EXPECT_TRUE(listed);
    const std::vector<std::string> expected = {
        kMainImage,
        named("Make", "Canon"),
        named("Model", "Canon PowerShot S40"),
        named("Date/Time", "2004:01:11 22:45:15"),
        named("F Number", "2.8"),
        named("Exposure Time", "1/125 of a second"),
        named("Orientation", "upper right"),
        named("Exif Version", "0220"),
        named("Interoperability Index", "R98"),
        " ",
        kThumbnailImage,
        named("Compression", "TIFF/JPEG compression"),
        named("JPEG Interchange Format", "5108 "),
        "            Unknown Tag 0XC4A5 = 7 ",
    };
    // II means little-endian and MM big-endian, as in the TIFF header.
    EXPECT_EQ(lines, expected) << (big ? "MM" : "II");
  }
}

TEST(ListExifFromJpeg, FindsTheExifSegmentOnlyAmongApplicationSegments) {
  const Bytes tiff = camera(false).build();
  // An APP0 JFIF segment and an APP1 segment without the Exif mark are both passed over before the
  // Exif segment is reached.
  const Bytes jfif = segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0});
  const Bytes xmp = segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/'});
  EXPECT_EQ(jpegLines(jpegWith(tiff, {jfif}))[0], kMainImage);
  EXPECT_EQ(jpegLines(jpegWith(tiff, {jfif, xmp}))[0], kMainImage);
  // A quantisation table first ends the search, even with an Exif segment after it.
  const Bytes table = segment(0xDB, Bytes(65, 1));
  EXPECT_EQ(jpegLines(jpegWith(tiff, {table})), std::vector<std::string>{msg::kNoExif});
  // A segment whose length of 16 runs past the end of the file gives kNoExif, not a read error.
  EXPECT_EQ(jpegLines({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F'}), std::vector<std::string>{msg::kNoExif});
  // SOI followed only by a JFIF segment, with no EOI, also has no Exif.
  Bytes onlyJfif = {0xFF, 0xD8};
  onlyJfif.insert(onlyJfif.end(), jfif.begin(), jfif.end());
  EXPECT_EQ(jpegLines(onlyJfif), std::vector<std::string>{msg::kNoExif});
  // The start marker is looked for in byte pairs from the start.
  const Bytes jpeg = jpegWith(tiff);
  // One leading zero puts FF D8 at offset 1, between byte pairs, so the file is not taken as JPEG.
  // Two leading zeros put it at offset 2, where it is found and the whole listing follows.
  Bytes shifted(1, 0), shiftedTwice(2, 0);
  shifted.insert(shifted.end(), jpeg.begin(), jpeg.end());
  shiftedTwice.insert(shiftedTwice.end(), jpeg.begin(), jpeg.end());
  EXPECT_EQ(jpegLines(shifted), std::vector<std::string>{msg::kNotJpeg});
  EXPECT_EQ(jpegLines({}), std::vector<std::string>{msg::kNotJpeg});
  EXPECT_EQ(jpegLines(shiftedTwice)[0], kMainImage);
}

TEST(ListExifFromJpeg, TheEightBytesPastTheSegmentDataReadAsZero) {
  // The data is read into a zeroed buffer of the segment's whole length, 8 bytes more than the
  // data; values may reach into those 8 bytes, not further.
  TiffBuilder t(false);
  Directory d;
  Entry tail = t.bytes(37500, Bytes(6, 0), 7);
  Entry past = t.bytes(37510, Bytes(6, 0), 7);
  d.entries = {t.ascii(271, "Maker"), tail, past};
  t.directories = {d};
  Bytes tiff = t.build();
  tiff.insert(tiff.end(), {'A', 'B'});
  // Offsets count from the TIFF header. The value area holds "Maker\0" at 50, the tail at 56 and
  // the past value at 62, making the TIFF 68 bytes, or 70 with "AB". Only the low byte of each
  // little-endian offset is written, which works because every offset here stays under 256.
  const auto size = std::uint32_t(tiff.size());
  tiff[10 + 12 + 8] = std::uint8_t(size - 2);  // the maker note: "AB" and 4 bytes of the tail
  tiff[10 + 24 + 8] = std::uint8_t(size + 3);  // 6 bytes from here end 1 byte past the tail
  Bytes jpeg = jpegWith(tiff);
  // The tail now starts at 68, and its 6 bytes end at 74, inside the 78 readable bytes. The past
  // value starts at 73 and would end at 79, one byte over, so it lists nothing.
  auto lines = jpegLines(jpeg);
  EXPECT_EQ(lines, (std::vector<std::string>{kMainImage, named("Make", "Maker"),
                                             named("Maker Notes", "[41.42.00.00.00.00]                                *AB              *")}));
}

TEST(ListExifFromJpeg, ABrokenExifSegmentIsAReadError) {
  // A length of 6 leaves only "Exif" as segment data, too short for the Exif mark and a TIFF
  // header. That is a read error rather than no Exif.
  Bytes tooShort = {0xFF, 0xD8, 0xFF, 0xE1, 0, 6, 'E', 'x', 'i', 'f', 0, 0, 0xFF, 0xD9};
  EXPECT_EQ(jpegLines(tooShort), std::vector<std::string>{msg::kReadError});
  // Dropping 40 bytes removes the EOI and the last 38 bytes of the segment, so the declared length
  // runs past the file: the reader reports a read error and returns false.
  Bytes cut = jpegWith(camera(false).build());
  cut.resize(cut.size() - 40);
  bool listed = true;
  EXPECT_EQ(jpegLines(cut, &listed), std::vector<std::string>{msg::kReadError});
  EXPECT_FALSE(listed);
}

TEST(ListExifFromTiff, NumbersItsDirectoriesAndEndsWithABlankLine) {
  TiffBuilder t(true);
  Directory first, second;
  first.entries = {t.longs(256, {4}), t.longs(257, {3}), t.shorts(258, {8, 8, 8})};
  // With only this directory built, offsetOf(1) is the end of the file, so the chain stops there
  // and only one directory is listed.
  first.next = 1;
  second.entries = {t.longs(256, {2})};
  t.directories = {first};
  const std::vector<std::string> one = {tiffImage(1), named("Image Width", "4 "), named("Image Length", "3 "),
                                        named("Bits per Sample", "8 , 8 , 8 "), " "};
  bool listed = false;
  EXPECT_EQ(tiffLines(t.build(), &listed), one);
  EXPECT_TRUE(listed);
  t.directories = {first, second};
  auto two = tiffLines(t.build());
  // Header, three values and a blank line, then header, one value and a blank line: 8 lines.
  ASSERT_EQ(two.size(), 8u);
  EXPECT_EQ(two[4], " ");
  EXPECT_EQ(two[5], tiffImage(2));
  EXPECT_EQ(two[7], " ");
}

TEST(ListExifFromTiff, ReadsValuesAtTheVeryEndOfTheFile) {
  // Writers that put the directory last leave its final value in the file's last 8 bytes,
  // which a read of all but 8 bytes cut to "0/0".
  TiffBuilder t(false);
  Directory d;
  d.entries = {t.longs(256, {4}), t.rationals(318, {{313, 1000}, {329, 1000}})};
  t.directories = {d};
  Bytes file = t.build();
  // The file is 8 header bytes, a 2-byte count, two 12-byte entries, a 4-byte next offset and the
  // two rationals' 16 bytes, 54 in all. White Point fills exactly the last 16 bytes.
  ASSERT_EQ(file.size(), 8u + 2 + 24 + 4 + 16);
  EXPECT_TRUE(contains(tiffLines(file), named("White Point", "313/1000, 329/1000")));
}

TEST(ListExifFromTiff, RejectsOtherHeaders) {
  // The rejected headers are an empty file, a 3-byte file, II or MM with 42 stored in the other
  // byte order, and mixed order marks.
  for (Bytes file : {Bytes{}, Bytes{'I', 'I', '*'}, Bytes{'I', 'I', 0, '*', 8, 0, 0, 0}, Bytes{'M', 'M', '*', 0, 0, 0, 0, 8},
                     Bytes{'I', 'M', '*', 0, 8, 0, 0, 0}})
    EXPECT_EQ(tiffLines(file), std::vector<std::string>{msg::kReadError});
}

TEST(DirectoryWalk, ListsEachDirectoryOnceWhenPointersLoop) {
  TiffBuilder t(false);
  Directory main, exif;
  // Main points to exif and chains to itself, and exif points back to main. Each directory is
  // still listed once, in one numbered block with a single blank line.
  main.entries = {t.ascii(271, "Loop"), t.pointer(34665, 1)};
  main.next = 0;  // chained to itself
  exif.entries = {t.rationals(33437, {{4, 1}}), t.pointer(34665, 0), t.pointer(40965, 1)};
  t.directories = {main, exif};
  auto lines = tiffLines(t.build());
  EXPECT_EQ(lines, (std::vector<std::string>{tiffImage(1), named("Make", "Loop"), named("F Number", "4.0"), " "}));
}

TEST(DirectoryWalk, StopsAfterAThousandDirectories) {
  TiffBuilder t(false);
  // Each listed directory gives a header, one value and a blank line, so 1000 of the 1500 make
  // exactly 3000 lines.
  for (int i = 0; i < 1500; ++i) {
    Directory d;
    d.entries = {t.longs(256, {std::uint32_t(i)})};
    d.next = i + 1 < 1500 ? i + 1 : -1;
    t.directories.push_back(d);
  }
  auto lines = tiffLines(t.build());
  EXPECT_TRUE(contains(lines, tiffImage(1000)));
  EXPECT_FALSE(contains(lines, tiffImage(1001)));
  EXPECT_EQ(lines.size(), 3000u);
}

TEST(DirectoryWalk, StopsAtTheLineCap) {
  TiffBuilder t(false);
  Directory d;
  // 7,000,000 characters list as 87,500 lines of 80 characters. 9,000,000 characters would need
  // 112,500 lines, so the second list stops at kMaxLines.
  d.entries = {t.ascii(270, std::string(7000000, 'x'))};
  t.directories = {d};
  EXPECT_EQ(tiffLines(t.build()).size(), 87500u + 2);  // header and closing blank line
  d.entries = {t.ascii(270, std::string(9000000, 'x'))};
  t.directories = {d};
  EXPECT_EQ(tiffLines(t.build()).size(), ExifList::kMaxLines);
}

TEST(DirectoryWalk, BoundsTheBytesItLooksAt) {
  // Entries may share one value: a hundred entries over one blank 4 MiB text would have the
  // walk look at 400 MiB for no line at all. It stops after its budget of bytes.
  TiffBuilder t(false);
  Directory d;
  // The tag 305 text is 4 MiB of spaces, which lists no line. The hundred tag 270 entries below
  // are pointed at that same text.
  d.entries = {t.ascii(271, "Maker"), t.ascii(305, std::string(4 << 20, ' '))};
  for (int i = 0; i < 100; ++i) {
    Entry same = t.ascii(270, "");
    // The count covers the spaces and their closing zero. A set field keeps the entry out of the
    // value area, so offsetOf(1) gives the same result before and after the real offset is written
    // below.
    same.count = (4 << 20) + 1;
    same.field = 0;
    d.entries.push_back(same);
  }
  d.entries.push_back(t.ascii(272, "Model"));
  t.directories = {d};
  // The blank text is the last value of the directory, right before where a second would start.
  const std::uint32_t blank = t.offsetOf(1) - std::uint32_t((4 << 20) + 2) - 6;
  for (int i = 0; i < 100; ++i) t.directories[0].entries[std::size_t(i) + 2].field = blank;
  Bytes file = t.build();
  file.resize(t.offsetOf(1));  // no second directory: the size of the first
  auto lines = tiffLines(file);
  // Model, after the shared entries, is never listed, because the walk spends its budget on the
  // shared text. The asserts keep the budget above one such text and below a hundred of them.
  EXPECT_EQ(lines, (std::vector<std::string>{tiffImage(1), named("Make", "Maker"), " "}));
  ASSERT_GT(ExifWalk::kWorkBudget, std::uint64_t{4 << 20});
  ASSERT_LT(ExifWalk::kWorkBudget, std::uint64_t{100} * (4 << 20));
}

TEST(DirectoryWalk, AnythingOutsideTheDataEndsThatDirectoryOnly) {
  TiffBuilder t(true);
  Directory main, exif, next;
  Entry model = t.ascii(272, "Model X");
  // An offset near 2^32 ends the main directory at Model, so Software and the Exif pointer after
  // it are not listed. The chain to directory 2 still goes on.
  model.field = 0xFFFFFF00;
  main.entries = {t.ascii(271, "Maker"), model, t.ascii(305, "Software"), t.pointer(34665, 1)};
  main.next = 2;
  exif.entries = {t.rationals(33437, {{4, 1}})};
  next.entries = {t.longs(256, {9})};
  t.directories = {main, exif, next};
  auto lines = tiffLines(t.build());
  EXPECT_EQ(lines, (std::vector<std::string>{tiffImage(1), named("Make", "Maker"), " ", tiffImage(2),
                                             named("Image Width", "9 "), " "}));

  // An entry count running past the end lists the entries that are there.
  TiffBuilder u(false);
  Directory cut;
  cut.entries = {u.longs(256, {1}), u.longs(257, {2})};
  u.directories = {cut};
  Bytes file = u.build();
  // The third entry would start at 34, but only the 4-byte next offset remains before the 38-byte
  // end, so listing stops after two entries.
  file[8] = 200;  // entry count
  EXPECT_EQ(tiffLines(file), (std::vector<std::string>{tiffImage(1), named("Image Width", "1 "),
                                                       named("Image Length", "2 "), " "}));
  // A first directory outside the data lists nothing at all.
  file[4] = 0xF0;
  bool listed = true;
  EXPECT_TRUE(tiffLines(file, &listed).empty());
  EXPECT_FALSE(listed);
}

TEST(DirectoryWalk, AnUnknownTypeStopsTheDirectoryAndItsSubDirectories) {
  TiffBuilder t(false);
  Directory main, exif;
  // Type 13 on the third entry ends the main directory there. The Exif directory is not listed
  // either, even though its pointer came first. With type 12, all six lines appear.
  main.entries = {t.pointer(34665, 1), t.ascii(271, "Maker"), t.shorts(272, {1}, 13), t.ascii(305, "Software")};
  exif.entries = {t.rationals(33437, {{4, 1}})};
  t.directories = {main, exif};
  EXPECT_EQ(tiffLines(t.build()), (std::vector<std::string>{tiffImage(1), named("Make", "Maker"), " "}));
  t.directories[0].entries[2].type = 12;
  EXPECT_EQ(tiffLines(t.build()).size(), 6u);
}

TEST(ListExifData, ChoosesTheReaderByTheNamesEnding) {
  const Bytes jpeg = jpegWith(camera(false).build());
  // The ending is matched in any letter case.
  for (const char* name : {"a.jpg", "A.JPEG", "x.Jpg"}) {
    ExifList list;
    EXPECT_TRUE(ListExifData(jpeg, name, list)) << name;
  }
  // Other endings, a "jpg" that is not at the end, or an empty name give false and leave the list
  // without any message.
  for (const char* name : {"a.png", "jpg.bmp", ""}) {
    ExifList list;
    EXPECT_FALSE(ListExifData(jpeg, name, list)) << name;
    EXPECT_TRUE(list.empty());
  }
  // A TIFF ending picks the TIFF reader even for JPEG bytes, which then fail its header check.
  ExifList tiff;
  EXPECT_FALSE(ListExifData(jpeg, "a.TIFF", tiff));
  EXPECT_EQ(tiff.texts(), std::vector<std::string>{msg::kReadError});
}

TEST(ListExifData, ReadsFilesAndReportsThoseItCannotOpen) {
  // One directory per process id keeps parallel runs apart. "folder.jpg" is a directory, so it
  // fails to open just like a missing file.
  auto dir = std::filesystem::temp_directory_path() / ("vlm-exif-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.jpg");
  const Bytes jpeg = jpegWith(camera(true).build());
  std::ofstream((dir / "camera.jpg").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
  // An empty file opens but has no header, which gives a read error, not kCannotOpen.
  std::ofstream((dir / "empty.tif").string(), std::ios::binary);

  ExifList ok;
  EXPECT_TRUE(ListExifData((dir / "camera.jpg").string(), ok));
  EXPECT_EQ(ok.texts()[1], named("Make", "Canon"));
  for (const char* name : {"missing.jpg", "folder.jpg"}) {
    ExifList list;
    EXPECT_FALSE(ListExifData((dir / name).string(), list));
    EXPECT_EQ(list.texts(), std::vector<std::string>{msg::kCannotOpen}) << name;
  }
  ExifList empty;
  EXPECT_FALSE(ListExifData((dir / "empty.tif").string(), empty));
  EXPECT_EQ(empty.texts(), std::vector<std::string>{msg::kReadError});
  std::filesystem::remove_all(dir);
}

// goexif's crafted files: a directory loop, a tag of enormous count, offsets of 2^32 - 1.
TEST(ListExifData, SurvivesCraftedCameraFiles) {
  const std::string dir = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/corrupt/";
  // The test is skipped when these files are absent. Each file must give at least one line and
  // fewer than 5000, so none loops or grows the list without end.
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "golang-github-rwcarlsen-goexif-dev is not installed";
  for (const char* name : {"infinite_loop_exif.jpg", "huge_tag_exif.jpg", "max_uint32_exif.jpg"}) {
    ExifList list;
    ListExifData(dir + name, list);
    EXPECT_FALSE(list.empty()) << name;
    EXPECT_LT(list.size(), 5000u) << name;
  }
}

}  // namespace
