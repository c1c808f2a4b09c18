// The distinct values of one selection column, gathered by a background reader after open.
//
// One reader thread per selection column (types 3-7) runs at the lowest priority, walks the
// photo entries in list order and appends every value it has not seen yet. The entry lists it
// reads stay unchanged while it runs: every routine that changes them lets the readers finish
// first. The list itself is shared with the user-interface thread through a lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "ColumnDefinition.h"
#include "DirectoryInfo.h"

namespace vlm {

class ValueList {
 public:
  // Appends the value unless the list holds it already (exact comparison).
  void addIfNew(std::string value);
  std::vector<std::string> values() const;
  bool readerRunning() const;

  void markRunning();
  void markFinished();
  // True when the reader finished within the time given.
  bool waitFinished(std::chrono::milliseconds limit) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable finished_;
  std::vector<std::string> values_;
  std::unordered_set<std::string> seen_;
  bool running_ = false;
};

// A selection value of one photo, as the value list keeps it: a text (type 3) or the two fields
// of a pair joined by a line break (types 4-7).
std::vector<std::string> selectionValuesOf(const DirectoryInfo& entry, const ColumnDefinition& column);

class ValueListReaders {
 public:
  // Called by a reader thread before it reads each photo: the column's index in the column list
  // and the photo's index. Lets tests hold a reader at a chosen photo; none in the program.
  using EntryStep = std::function<void(std::size_t column, std::size_t entry)>;

  ValueListReaders() = default;
  ~ValueListReaders() { stop(); }
  ValueListReaders(const ValueListReaders&) = delete;
  ValueListReaders& operator=(const ValueListReaders&) = delete;

  // Starts one reader per selection column over the photo list, which must stay unchanged until
  // the readers are finished or stopped.
  void start(const std::vector<std::unique_ptr<DirectoryInfo>>& photos, std::vector<ColumnDefinition>& columns);
  // Waits until every reader has gone through the whole list.
  void finish();
  // Gives each reader up to limit to finish on its own, then stops the rest where they are.
  void closeWithin(std::chrono::milliseconds limit);
  // Stops every reader at its next entry.
  void stop();
  // Takes effect for the readers started next.
  void setEntryStep(EntryStep step) { entryStep_ = std::move(step); }
  // Readers started next read their lists in the caller's thread before start returns: for
  // callers that would wait for them at once anyway (a thread per column costs more than a
  // small library's whole read).
  void setInThread(bool inThread) { inThread_ = inThread; }

 private:
  void joinAll();
  bool inThread_ = false;
  std::shared_ptr<std::atomic<bool>> stopRequested_;
  EntryStep entryStep_;
  std::vector<std::pair<std::thread, std::shared_ptr<ValueList>>> readers_;
};

}  // namespace vlm
