// The background lists of distinct selection values: what they gather, and that reading them,
// closing the library and changing entries while the readers work is safe (run under TSan too).
#include <gtest/gtest.h>

#include <thread>

#include "HeaderFixtures.h"
#include "TestLibrary.h"

using namespace vlm;
using namespace vlmtest;

namespace {

struct ValueListFixture : ::testing::Test {
  TempDir dir;
  std::string path = dir.file("lib.vlm");

  void build(int extraPhotos) {
    LibraryStore writer;
    createLibrary(writer, path);
    for (const ColumnDefinition& c : {column("Title", 'T', 0, "%1"), column("Event", 'E', 3, "%1%s\", \""),
                                      column("Persons", 'P', 5, kPairDisplay, kPairInput, "First", "Last")})
      ASSERT_TRUE(writer.VLM_AddColumn(c, true)) << writer.lastError();
    writer.beginUpdate();
    addPhoto(writer, {.name = "1", .texts = {{'T', "x"}}, .lists = {{'E', {"Holiday", "Summer"}}},
                      .pairs = {{'P', {{"Ann", "Lee"}, {"Bob", ""}}}}});
    addPhoto(writer, {.name = "2", .lists = {{'E', {"Summer", "Work", "Holiday"}}}, .pairs = {{'P', {{"Ann", "Lee"}}}}});
    addPhoto(writer, {.name = "3"});
    for (int i = 0; i < extraPhotos; ++i)
      addPhoto(writer, {.name = "extra " + std::to_string(i), .lists = {{'E', {"Event " + std::to_string(i % 50)}}}});
    ASSERT_TRUE(writer.commitUpdate());
  }
};

TEST_F(ValueListFixture, GathersEachDistinctValueInFirstSeenOrder) {
  build(0);
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  store.waitForValueLists();
  EXPECT_FALSE(store.valueListReaderRunning(1));
  EXPECT_EQ(store.valueList(0), std::vector<std::string>{});
  EXPECT_EQ(store.valueList(1), (std::vector<std::string>{"Holiday", "Summer", "Work"}));
  EXPECT_EQ(store.valueList(2), (std::vector<std::string>{"Ann\nLee", "Bob\n"}));
  EXPECT_EQ(store.valueList(7), std::vector<std::string>{});
}

TEST_F(ValueListFixture, ListsCanBeReadWhileTheReadersWork) {
  build(600);
  for (int round = 0; round < 3; ++round) {
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
    std::size_t seen = 0;
    while (store.valueListReaderRunning(1)) {
      seen = std::max(seen, store.valueList(1).size());
      std::this_thread::yield();
    }
    EXPECT_LE(seen, 53u);
    EXPECT_EQ(store.valueList(1).size(), 53u);  // Holiday, Summer, Work and 50 events
  }
}

TEST_F(ValueListFixture, CloseWhileTheReadersWorkIsSafe) {
  build(600);
  for (int round = 0; round < 5; ++round) {
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
    store.VLM_CloseLibrary();
    EXPECT_TRUE(store.columns().empty());
    EXPECT_FALSE(store.valueListReaderRunning(1));
  }
}

TEST_F(ValueListFixture, ChangingEntriesWaitsForTheReaders) {
  build(600);
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path)) << store.lastError();
  // Each of these changes the photo list or an item list the readers walk.
  ASSERT_TRUE(store.VLM_SetTextItem(*store.photos()[0], "$E", "Changed", true, false));
  EXPECT_FALSE(store.valueListReaderRunning(1));
  EXPECT_EQ(store.valueList(1).size(), 53u);
  ASSERT_NE(store.VLM_CreateEntry("new", false), nullptr);
  ASSERT_TRUE(store.VLM_DeleteEntry(*store.photos()[1], false));
  // A failed update reloads everything and starts the readers again.
  store.beginUpdate();
  ASSERT_NE(store.VLM_CreateEntry("rolled back", false), nullptr);
  ASSERT_TRUE(store.rollbackUpdate());
  store.waitForValueLists();
  // Photo 2 is gone and photo 1 holds "Changed": that and the 50 events remain.
  ASSERT_EQ(store.valueList(1).size(), 51u);
  EXPECT_EQ(store.valueList(1)[0], "Changed");
  EXPECT_EQ(store.valueList(1)[1], "Event 0");
}

}  // namespace
