// Caller bugs the engine asserts on (not bad input: that fails with a message). The checks exist
// in builds without NDEBUG; elsewhere the statements only run.
#include <gtest/gtest.h>

#include "TestLibrary.h"

using namespace vlm;
using namespace vlmtest;

namespace {

TEST(PreconditionDeathTest, CallerBugsStopTheProgramInCheckedBuilds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  LibraryStore store;
  createLibrary(store, dir.file("lib.vlm"));
  LibraryStore other;
  createLibrary(other, dir.file("other.vlm"));
  DirectoryInfo* foreign = other.VLM_CreateEntry("x", false);
  ASSERT_NE(foreign, nullptr);
  EXPECT_DEBUG_DEATH(store.commitUpdate(), "commitUpdate\\(\\) without beginUpdate\\(\\)");
  EXPECT_DEBUG_DEATH(store.rollbackUpdate(), "rollbackUpdate\\(\\) without beginUpdate\\(\\)");
  // Without the write flag only the entry in memory changes, so the statement is safe to run.
  EXPECT_DEBUG_DEATH(store.VLM_SetTextItem(*foreign, "$A", "v", false, false), "an entry of another store");
  // The positive control: the same calls made rightly do not stop the program.
  store.beginUpdate();
  EXPECT_TRUE(store.commitUpdate());
  EXPECT_TRUE(other.VLM_SetTextItem(*foreign, "$A", "v", false, false));
}

}  // namespace
