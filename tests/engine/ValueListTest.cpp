// The background lists of distinct selection values: what they gather, and that reading them,
// closing the library and changing entries while the readers work is safe (run under TSan too).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <utility>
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

// Read in the opening thread, the lists are whole when the open returns and no other thread
// ever touches the photos; a later open of the same store may go back to reader threads.
TEST_F(ValueListFixture, ListsReadInTheOpeningThreadAreWholeWhenTheOpenReturns) {
  build(0);
  for (bool inThread : {true, false}) {
    LibraryStore store;
    std::vector<std::thread::id> readers;
    std::mutex guard;
    store.setValueListEntryStep([&](std::size_t, std::size_t) {
      std::lock_guard lock(guard);
      readers.push_back(std::this_thread::get_id());
    });
    store.setValueListsInThread(inThread);
    ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
    if (inThread) {
      EXPECT_FALSE(store.valueListReaderRunning(1));
      EXPECT_EQ(store.valueList(1), (std::vector<std::string>{"Holiday", "Summer", "Work"}));
      EXPECT_EQ(store.valueList(2), (std::vector<std::string>{"Ann\nLee", "Bob\n"}));
    }
    store.waitForValueLists();
    std::lock_guard lock(guard);
    ASSERT_EQ(readers.size(), 6u) << inThread;  // two selection columns, three photos each
    bool allHere = std::all_of(readers.begin(), readers.end(),
                               [](std::thread::id id) { return id == std::this_thread::get_id(); });
    EXPECT_EQ(allHere, inThread);
  }
}

TEST_F(ValueListFixture, ListsCanBeReadWhileTheReadersWork) {
  build(600);
  // The Event reader is held before photo 13, so the list is read while its reader is at work
  // and holds exactly what photos 0-12 gave: three values from the first two, ten events after.
  constexpr std::size_t kHeldAt = 13;
  std::promise<void> reached;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool letGo = false;
  auto letGoOnce = [&]() {
    if (!std::exchange(letGo, true)) release.set_value();
  };
  std::vector<std::string> expected = {"Holiday", "Summer", "Work"};
  for (int i = 0; i < 10; ++i) expected.push_back("Event " + std::to_string(i));

  LibraryStore store;
  // Declared after the store, so that a failing check below never leaves the reader held at close.
  struct AtExit {
    std::function<void()> run;
    ~AtExit() { run(); }
  } guard{letGoOnce};
  store.setValueListEntryStep([&](std::size_t column, std::size_t entry) {
    if (column != 1 || entry != kHeldAt) return;
    reached.set_value();
    released.wait();
  });
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  // Not a timing check: only a guard against a reader that never comes.
  ASSERT_EQ(reached.get_future().wait_for(std::chrono::minutes(2)), std::future_status::ready);
  EXPECT_TRUE(store.valueListReaderRunning(1));
  EXPECT_EQ(store.valueList(1), expected);

  letGoOnce();
  // Read again while the reader goes on from photo 13 (the overlap ThreadSanitizer watches): the
  // list grows only at its end.
  std::vector<std::string> during = store.valueList(1);
  ASSERT_GE(during.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), during.begin()));
  store.waitForValueLists();
  EXPECT_FALSE(store.valueListReaderRunning(1));
  std::vector<std::string> all = store.valueList(1);
  ASSERT_EQ(all.size(), 53u);  // Holiday, Summer, Work and 50 events
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), all.begin()));
  EXPECT_EQ(all.back(), "Event 49");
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
