// The editor's operation history: the applied records oldest first and the undone ones, most
// recently undone last. Undo reloads the picture as it was opened and replays what remains; redo
// replays what it takes back. The host supplies the picture work through callbacks, so the rules
// here are plain data and can be tested without a window.
//
// Undo choices and redo choices are separate calls with plain list indexes: no entry number is
// shared between the two lists, however long the history grows.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Records.h"

namespace vlm::edit {

// One entry of the Undo or Redo drop-down list.
struct HistoryEntry {
  std::size_t index;  // into the history (undo) or the redo list (redo)
  std::string name;
  bool operator==(const HistoryEntry&) const = default;
};

struct HistoryHost {
  // Restores the picture as it was opened; false when that failed (replay goes on regardless,
  // with whatever the picture then holds).
  std::function<bool()> reload;
  // Applies one record to the picture.
  std::function<void(const OperationRecord&)> apply;
  // Status pane 0 text during and after a replay.
  std::function<void(const std::string&)> status;
  // The Undo or Redo list changed (rebuild the drop-down lists, enable the buttons).
  std::function<void()> listsChanged;
};

class History {
 public:
  explicit History(HistoryHost host = {}) : host_(std::move(host)) {}

  void setHost(HistoryHost host) { host_ = std::move(host); }

  const std::vector<OperationRecord>& records() const { return history_; }
  const std::vector<OperationRecord>& redoRecords() const { return redo_; }
  bool canUndo() const { return !history_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  // Appends an applied record; empties the redo list.
  void push(OperationRecord record);
  // Empties both lists (open, save).
  void clear();
  // Takes back the last count records (a panel's Cancel, Reset, "Undo last operation").
  void removeLast(std::size_t count);

  // Undo entries, newest first: one per record with step 0.
  std::vector<HistoryEntry> undoEntries() const;
  // Redo entries, the next to redo first: one per record with step 0.
  std::vector<HistoryEntry> redoEntries() const;

  // Undoes history records from index i to the end, then replays from 0. Nothing when the
  // history is empty or i is not an index of it.
  void undoTo(std::size_t i);
  // Redoes redo records from index j to the end of the redo list, with the further steps of the
  // last one's run, then replays them. Nothing when j is not an index of the redo list.
  void redoTo(std::size_t j);
  // Re-applies history records from index s to the end (reloading first when s is 0).
  void replayFrom(std::size_t s);

  static std::string replayStatus(int operation, const std::string& name, int step);

 private:
  void notify() {
    if (host_.listsChanged) host_.listsChanged();
  }

  HistoryHost host_;
  std::vector<OperationRecord> history_;
  std::vector<OperationRecord> redo_;
};

}  // namespace vlm::edit
