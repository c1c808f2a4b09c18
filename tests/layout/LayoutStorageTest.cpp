// Named layouts in a real library file: create, replace, list, fetch, delete, and saves that fail
// at every write leaving the library (and an earlier layout of that name) as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/BlockIo.h"
#include "engine/LibraryStore.h"
#include "engine/Messages.h"
#include "layout/stream/LayoutStorage.h"
#include "layout/stream/LayoutStream.h"

namespace {

using namespace vlm::layout;
using Bytes = std::vector<std::uint8_t>;

// Writes fail once the budget is spent; reads always work.
class BudgetIo final : public vlm::BlockIo {
 public:
  // Wraps another BlockIo. budget points at a counter shared with the fixture, so a test can
  // change the limit while the library stays open.
  BudgetIo(std::unique_ptr<vlm::BlockIo> inner, int* budget) : inner_(std::move(inner)), budget_(budget) {}
  std::int64_t readAt(std::uint64_t o, void* b, std::size_t n) override { return inner_->readAt(o, b, n); }
  std::int64_t writeAt(std::uint64_t o, const void* b, std::size_t n) override {
    // A negative budget allows all writes. Otherwise each write spends one, and the write made at
    // 0 fails and leaves the budget at -1, so later writes pass. With budget 2, two writes pass
    // and the third fails.
    if (*budget_ >= 0 && (*budget_)-- == 0) return -1;
    return inner_->writeAt(o, b, n);
  }
  std::int64_t length() override { return inner_->length(); }
  bool truncate(std::uint64_t l) override { return inner_->truncate(l); }
  bool sync() override { return inner_->sync(); }

 private:
  std::unique_ptr<vlm::BlockIo> inner_;
  int* budget_;
};

class LayoutStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vlm-layout-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/lib.vlm";
    vlm::LibraryStore maker;
    // The library and its one entry are created without the wrapper, then closed, so only the
    // reopened store below goes through BudgetIo.
    ASSERT_TRUE(maker.VLM_OpenLibrary(path_, true)) << maker.lastError();
    ASSERT_NE(maker.VLM_CreateEntry("photo.jpg", false), nullptr);
    maker.VLM_CloseLibrary();
    // The wrapper is installed before opening so that every BlockIo the store opens is counted
    // against budget_.
    store_.setIoWrapper([this](std::unique_ptr<vlm::BlockIo> io) {
      return std::make_unique<BudgetIo>(std::move(io), &budget_);
    });
    ASSERT_TRUE(store_.VLM_OpenLibraryForWriting(path_)) << store_.lastError();
  }
  void TearDown() override {
    store_.VLM_CloseLibrary();
    std::filesystem::remove_all(dir_);
  }

  // Two identical records whose left edge is `left`, so different arguments give different bytes
  // of equal length.
  static Bytes streamOf(std::int32_t left) {
    DrawRecord d;
    d.position = d.tracking = {left, 0, left + 100, 100};
    return writeLayoutStream({d, d});
  }

  // Expects Found; on failure it records the error and returns an empty stream.
  Bytes fetched(const std::string& name) {
    Bytes stream;
    std::string error;
    EXPECT_EQ(fetchLayout(store_, name, stream, error), LayoutFetch::Found) << error;
    return stream;
  }

  std::string dir_, path_;
  // -1 means writes are unlimited.
  int budget_ = -1;
  vlm::LibraryStore store_;
};

TEST_F(LayoutStorage, SavesListsReplacesAndDeletes) {
  std::string error;
  ASSERT_TRUE(storeLayout(store_, "Cards", streamOf(1), error)) << error;
  ASSERT_TRUE(storeLayout(store_, "Album", streamOf(2), error)) << error;
  // The test expects names in order of first save.
  EXPECT_EQ(layoutNames(store_), (std::vector<std::string>{"Cards", "Album"}));
  // Saving under an existing name replaces it, so the count stays at two.
  ASSERT_TRUE(storeLayout(store_, "Cards", streamOf(3), error)) << error;
  EXPECT_EQ(layoutNames(store_).size(), 2u);
  EXPECT_EQ(fetched("Cards"), streamOf(3));

  // The entry holds the stream behind its length as its only stored file.
  vlm::DirectoryInfo* entry = store_.VLM_FindEntry("Cards", true);
  ASSERT_NE(entry, nullptr);
  // File types 1, 2, 3 and 5 are expected to hold no block.
  for (int type : {1, 2, 3, 5}) EXPECT_EQ(entry->fileBlock(type), 0u) << type;

  // Survives closing and opening again read-only.
  store_.VLM_CloseLibrary();
  ASSERT_TRUE(store_.VLM_OpenLibrary(path_, false));
  EXPECT_EQ(fetched("Album"), streamOf(2));
  Bytes none;
  // A missing name is its own outcome, not a read error.
  EXPECT_EQ(fetchLayout(store_, "Nothing", none, error), LayoutFetch::NoSuchLayout);
  // A read-only library refuses the save with the engine's text and keeps everything.
  EXPECT_FALSE(storeLayout(store_, "Album", streamOf(9), error));
  EXPECT_EQ(error, vlm::msg::kWriteError);
  EXPECT_FALSE(deleteLayout(store_, "Album", error));
  EXPECT_EQ(error, vlm::msg::kWriteError);
  EXPECT_EQ(fetched("Album"), streamOf(2));

  store_.VLM_CloseLibrary();
  ASSERT_TRUE(store_.VLM_OpenLibraryForWriting(path_));
  ASSERT_TRUE(deleteLayout(store_, "Album", error)) << error;
  EXPECT_EQ(layoutNames(store_), std::vector<std::string>{"Cards"});
  EXPECT_FALSE(deleteLayout(store_, "Album", error));
  // Deleting a layout that is absent returns false with no error text, unlike the read-only
  // refusal above.
  EXPECT_TRUE(error.empty());
}

TEST_F(LayoutStorage, EmptyPageSavesAsAnUnreadableLayout) {
  std::string error;
  // Saving an empty stream succeeds, yet the fetch reports it Unreadable with kUnableToRetrieve.
  ASSERT_TRUE(storeLayout(store_, "Blank", {}, error)) << error;
  Bytes stream;
  EXPECT_EQ(fetchLayout(store_, "Blank", stream, error), LayoutFetch::Unreadable);
  EXPECT_EQ(error, kUnableToRetrieve);
}

// Every write of a replacing save, and of a first save, is made to fail in turn.
TEST_F(LayoutStorage, FailedSavesLeaveTheLibraryAsItWas) {
  std::string error;
  ASSERT_TRUE(storeLayout(store_, "Kept", streamOf(1), error)) << error;
  Bytes big;
  // Forty concatenated streams make the save long enough to take many writes.
  for (int i = 0; i < 40; ++i) {
    Bytes more = streamOf(i);
    big.insert(big.end(), more.begin(), more.end());
  }
  int failures = 0;
  for (const char* name : {"Kept", "New"}) {
    // The budget grows from 0 until a save succeeds, so each write of the save is failed once in
    // turn; after each failure "Kept" must hold its old stream and "New" must not exist.
    for (int budget = 0;; ++budget) {
      budget_ = budget;
      bool saved = storeLayout(store_, name, big, error);
      // Reset before the checks so their reads and any later writes are not limited.
      budget_ = -1;
      if (saved) break;
      ++failures;
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(fetched("Kept"), streamOf(1)) << name << " failing at write " << budget;
      EXPECT_EQ(store_.VLM_FindEntry("New", true), nullptr) << name << " failing at write " << budget;
      // Stops the loop if saves never succeed.
      ASSERT_LT(budget, 500);
    }
    EXPECT_EQ(fetched(name), big);
    // Restores "Kept" and removes "New" so the second round starts from the same library as the
    // first.
    ASSERT_TRUE(storeLayout(store_, "Kept", streamOf(1), error)) << error;
    if (store_.VLM_FindEntry("New", true)) {
      ASSERT_TRUE(deleteLayout(store_, "New", error));
    }
  }
  // More than four failures shows each save took at least five writes.
  EXPECT_GT(failures, 4);
}

}  // namespace
