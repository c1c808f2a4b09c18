// Library options: reads with defaults, the array that appears on first read, the string limit,
// kinds kept apart, the settings mirror, and what a write keeps in the file.
#include <gtest/gtest.h>

#include "HeaderFixtures.h"
#include "TestLibrary.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// Each test gets a new library with a MemoryMirror attached before it is created, so every option
// set in memory is also seen in the mirror. The tests check which calls add options, how names and
// kinds are matched, and which options a close and reopen keep and pass to a new mirror.
struct OptionFixture : ::testing::Test {
  TempDir dir;
  std::string path = dir.file("lib.vlm");
  MemoryMirror mirror;
  LibraryStore store;
  void SetUp() override {
    store.setSettingsMirror(&mirror);
    createLibrary(store, path);
  }
};

TEST_F(OptionFixture, IntegerReadWithDefaultNeverCreatesTheOption) {
  EXPECT_EQ(store.VLM_GetIntegerOption("PictureDelay", 5), 5);
  EXPECT_EQ(store.VLM_GetIntegerOption("PictureDelay", 6), 6);
  EXPECT_TRUE(store.options().empty());
  EXPECT_EQ(store.VLM_GetStringOption("JPEGQuality", "75"), "75");
  EXPECT_TRUE(store.options().empty());
}

TEST_F(OptionFixture, ArrayReadWithDefaultCreatesItInMemoryOnly) {
  std::vector<std::uint8_t> before = readFile(path);
  OptionArray first = store.VLM_GetArrayOption("ScreenShowShowCol", -1);
  EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](std::int16_t v) { return v == -1; }));
  ASSERT_EQ(store.options().size(), 1u);
  // A second read with a different default returns the first array, showing that the first read
  // stored it.
  EXPECT_EQ(store.VLM_GetArrayOption("ScreenShowShowCol", 0), first);
  // Array options reach neither the mirror nor the file.
  EXPECT_TRUE(mirror.integers.empty());
  EXPECT_TRUE(mirror.strings.empty());
  EXPECT_EQ(readFile(path), before);
}

TEST_F(OptionFixture, StringsKeepSeventyNineCharacters) {
  std::string hundred(100, 'q');
  ASSERT_TRUE(store.VLM_SetStringOption("Caption", hundred, false));
  // The 100 characters are cut to 79, both in the store and in the mirror.
  EXPECT_EQ(store.VLM_GetStringOption("Caption", ""), std::string(79, 'q'));
  EXPECT_EQ(mirror.strings["Caption"], std::string(79, 'q'));
}

TEST_F(OptionFixture, NamesMatchExactlyAndOnlyWithinTheirKind) {
  ASSERT_TRUE(store.VLM_SetIntegerOption("Zoom", 4, false));
  EXPECT_EQ(store.VLM_GetIntegerOption("zoom", -1), -1);
  EXPECT_EQ(store.VLM_GetStringOption("Zoom", "none"), "none");
  ASSERT_TRUE(store.VLM_SetStringOption("Zoom", "text", false));
  // The string set under the same name adds a second option and leaves the integer as it was.
  EXPECT_EQ(store.VLM_GetIntegerOption("Zoom", -1), 4);
  EXPECT_EQ(store.options().size(), 2u);
}

TEST_F(OptionFixture, SetUpdatesInPlaceAndAppendsNewNames) {
  ASSERT_TRUE(store.VLM_SetIntegerOption("A", 1, false));
  ASSERT_TRUE(store.VLM_SetIntegerOption("B", 2, false));
  ASSERT_TRUE(store.VLM_SetIntegerOption("A", 3, false));
  ASSERT_EQ(store.options().size(), 2u);
  // Setting A again changes it where it stands instead of moving it after B.
  EXPECT_EQ(store.options()[0].name, "A");
  EXPECT_EQ(store.options()[0].integer, 3);
  EXPECT_EQ(mirror.integers, (std::map<std::string, int>{{"A", 3}, {"B", 2}}));
}

TEST_F(OptionFixture, WrittenOptionsReopenInTheirOrder) {
  OptionArray codes{};
  codes[0] = 1000;
  codes[1] = 'T';
  ASSERT_TRUE(store.VLM_SetStringOption("JPEGQuality", "90", true));
  ASSERT_TRUE(store.VLM_SetArrayOption("Options_PV_OutputColumns", codes, true));
  ASSERT_TRUE(store.VLM_SetIntegerOption("PictureDelay", -7, true));
  // Set without the write flag: in memory only.
  ASSERT_TRUE(store.VLM_SetIntegerOption("NotWritten", 1, false));
  store.VLM_CloseLibrary();

  MemoryMirror reopenedMirror;
  LibraryStore reopened;
  reopened.setSettingsMirror(&reopenedMirror);
  ASSERT_TRUE(reopened.VLM_OpenLibrary(path, false)) << reopened.lastError();
  // Only the three options set with the write flag come back, in the order they were set.
  ASSERT_EQ(reopened.options().size(), 3u);
  EXPECT_EQ(reopened.options()[0].name, "JPEGQuality");
  EXPECT_EQ(reopened.options()[1].name, "Options_PV_OutputColumns");
  EXPECT_EQ(reopened.options()[2].name, "PictureDelay");
  EXPECT_EQ(reopened.VLM_GetArrayOption("Options_PV_OutputColumns", 0), codes);
  EXPECT_EQ(reopened.VLM_GetIntegerOption("NotWritten", 0), 0);
  // On open the mirror gets the integer and string options read from the file, but not the array.
  EXPECT_EQ(reopenedMirror.integers, (std::map<std::string, int>{{"PictureDelay", -7}}));
  EXPECT_EQ(reopenedMirror.strings, (std::map<std::string, std::string>{{"JPEGQuality", "90"}}));
}

}  // namespace
