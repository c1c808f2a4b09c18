/*
 * Keeps the applied and undone record lists in step and replays records through the host
 * callbacks. Undo moves records to the redo list, then reloads and replays everything left. Redo
 * moves records back and replays only those. Each change to the lists ends with notify.
 */
#include "History.h"

#include <algorithm>
#include <cstdio>

namespace vlm::edit {

void History::push(OperationRecord record) {
  history_.push_back(std::move(record));
  // A new record starts a new branch, so nothing stays redoable.
  redo_.clear();
  notify();
}

void History::clear() {
  history_.clear();
  redo_.clear();
  notify();
}

void History::removeLast(std::size_t count) {
  // count is clamped to the history's size. The redo list is kept, and nothing is replayed.
  history_.resize(history_.size() - std::min(count, history_.size()));
  notify();
}

std::vector<HistoryEntry> History::undoEntries() const {
  std::vector<HistoryEntry> entries;
  for (std::size_t i = history_.size(); i-- > 0;)
    if (history_[i].step == 0) entries.push_back({i, history_[i].name});
  return entries;
}

std::vector<HistoryEntry> History::redoEntries() const {
  std::vector<HistoryEntry> entries;
  for (std::size_t i = redo_.size(); i-- > 0;)
    if (redo_[i].step == 0) entries.push_back({i, redo_[i].name});
  return entries;
}

void History::undoTo(std::size_t i) {
  if (i >= history_.size()) return;
  // The newest record goes first, so the oldest undone record ends up last in the redo list.
  while (history_.size() > i) {
    redo_.push_back(std::move(history_.back()));
    history_.pop_back();
  }
  replayFrom(0);
  notify();
}

void History::redoTo(std::size_t j) {
  if (j >= redo_.size()) return;
  std::size_t from = history_.size();
  // For history A0 B0 B1 C0, undoTo(1) leaves redo C0 B1 B0. redoTo(2) then moves B0 back, and the
  // loop below brings B1 and stops at C0.
  while (redo_.size() > j) {
    history_.push_back(std::move(redo_.back()));
    redo_.pop_back();
  }
  // The later steps of a multi-step run come back with their first step.
  while (!redo_.empty() && redo_.back().step != 0) {
    history_.push_back(std::move(redo_.back()));
    redo_.pop_back();
  }
  replayFrom(from);
  notify();
}

std::string History::replayStatus(int operation, const std::string& name, int step) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "Replaying %d - %.80s operation # %d", operation, name.c_str(), step);
  return buffer;
}

void History::replayFrom(std::size_t s) {
  // Only a replay from the start reloads, and reload's result is not checked.
  if (s == 0 && host_.reload) host_.reload();
  int operations = 0;
  for (std::size_t i = s; i < history_.size(); ++i) {
    const OperationRecord& record = history_[i];
    if (record.step == 0) ++operations;
    // Operations are counted from s, and steps are shown from 1.
    if (host_.status) host_.status(replayStatus(operations, record.name, record.step + 1));
    if (host_.apply) host_.apply(record);
  }
  if (host_.status) host_.status("Ready");
}

}  // namespace vlm::edit
