// One routine's all-or-nothing change of the file: the routine opens an Update, and unless it
// commits, the blocks it wrote and the store's positions and hints go back to where they were.
#pragma once

#include "LibraryStore.h"

namespace vlm {

class LibraryStore::Update {
 public:
  explicit Update(LibraryStore& store) : store_(store) { store_.beginLevel(); }
  ~Update() {
    if (!finished_) store_.rollbackLevel();
  }
  Update(const Update&) = delete;
  Update& operator=(const Update&) = delete;

  bool commit() {
    finished_ = true;
    store_.commitLevel();
    return true;
  }
  // Rolls back, keeps the failing routine's lastError and returns false.
  bool fail() {
    finished_ = true;
    store_.rollbackLevel();
    return false;
  }
  bool fail(const char* text) {
    store_.lastError_ = text;
    return fail();
  }

 private:
  LibraryStore& store_;
  bool finished_ = false;
};

}  // namespace vlm
