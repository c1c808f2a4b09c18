/*
 * Collects each selection column's distinct values in background threads and hands them to other
 * threads under a lock. start gives every column a fresh ValueList, and only selection columns are
 * marked running and get a reader. Each reader walks the photos calling addIfNew and ends with
 * markFinished. stop sets a flag shared by that start's readers and joins them; finish joins
 * without stopping; closeWithin first waits on each list's finished signal. Readers hold the photo
 * vector by reference, so it must outlive them.
 */
#include "ValueList.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "ColumnValues.h"

namespace vlm {

void ValueList::addIfNew(std::string value) {
  std::lock_guard lock(mutex_);
  // seen_ answers the duplicate test, and values_ keeps first-seen order.
  if (!seen_.insert(value).second) return;
  values_.push_back(std::move(value));
}

std::vector<std::string> ValueList::values() const {
  std::lock_guard lock(mutex_);
  return values_;
}

bool ValueList::readerRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void ValueList::markRunning() {
  std::lock_guard lock(mutex_);
  running_ = true;
}

void ValueList::markFinished() {
  {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  // The predicate in waitFinished also covers a reader that finished before anyone waited.
  finished_.notify_all();
}

bool ValueList::waitFinished(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return finished_.wait_for(lock, limit, [this] { return !running_; });
}

std::vector<std::string> selectionValuesOf(const DirectoryInfo& entry, const ColumnDefinition& column) {
  std::vector<std::string> values;
  const InfoItem* item = entry.findItem(column.itemName());
  if (!item) return values;
  if (column.type == kSingleSelection) return parseTextList(item->value);
  if (!column.isTwoFieldSelection()) return values;
  for (auto& [first, second] : parsePairList(item->value)) values.push_back(first + "\n" + second);
  return values;
}

namespace {

void lowerThisThreadsPriority() {
  // Linux keeps a nice value per thread; 19 is the lowest.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
}

}  // namespace

void ValueListReaders::start(const std::vector<std::unique_ptr<DirectoryInfo>>& photos,
                             std::vector<ColumnDefinition>& columns) {
  stop();
  stopRequested_ = std::make_shared<std::atomic<bool>>(false);
  // Reserved first: a thread that has started must never be lost to a failing append.
  readers_.reserve(columns.size());
  for (std::size_t index = 0; index < columns.size(); ++index) {
    ColumnDefinition& column = columns[index];
    column.values = std::make_shared<ValueList>();
    if (!column.isSelection()) continue;
    column.values->markRunning();
    // Each reader takes its own copies: the column (sharing the ValueList set just above), the
    // step and the stop flag's pointer. Later changes to columns, setEntryStep or a new start's
    // flag do not reach it.
    auto read = [&photos, column = column, index, step = entryStep_, stop = stopRequested_]() {
      for (std::size_t i = 0; i < photos.size(); ++i) {
        if (step) step(index, i);
        if (stop->load(std::memory_order_relaxed)) break;
        for (std::string& value : selectionValuesOf(*photos[i], column)) column.values->addIfNew(std::move(value));
      }
      column.values->markFinished();
    };
    if (inThread_) {
      try {
        read();
      } catch (...) {
        // A reader that throws or never starts is still marked finished, so no waitFinished hangs
        // on it.
        column.values->markFinished();
        throw;
      }
      continue;
    }
    std::thread thread;
    try {
      thread = std::thread([read = std::move(read)]() {
        lowerThisThreadsPriority();
        read();
      });
    } catch (...) {
      column.values->markFinished();
      throw;
    }
    readers_.emplace_back(std::move(thread), column.values);
  }
}

void ValueListReaders::finish() { joinAll(); }

void ValueListReaders::closeWithin(std::chrono::milliseconds limit) {
  // The limit applies to each reader in turn: three readers with 100 ms can take up to 300 ms
  // before stop.
  for (auto& reader : readers_) reader.second->waitFinished(limit);
  stop();
}

void ValueListReaders::stop() {
  if (stopRequested_) stopRequested_->store(true);
  joinAll();
}

void ValueListReaders::joinAll() {
  for (auto& reader : readers_)
    if (reader.first.joinable()) reader.first.join();
  readers_.clear();
}

}  // namespace vlm
