// The Undo and Redo split buttons: the main part takes back (or brings back) the most recent
// operation, the arrow part lists every operation, most recent first.
#pragma once

#include <QToolButton>
#include <vector>

#include "editor/ops/History.h"

class QMenu;

namespace vlm::editor {

class UndoRedoButton : public QToolButton {
  Q_OBJECT
 public:
  UndoRedoButton(const QString& caption, QWidget* parent = nullptr);
  // The list's entries, first = the most recent; disabled when empty.
  void setEntries(const std::vector<edit::HistoryEntry>& entries);
  const std::vector<edit::HistoryEntry>& entries() const { return entries_; }
  QMenu* list() const { return menu_; }

 signals:
  // The history index (Undo) or redo-list index (Redo) of the chosen entry.
  void chosen(std::size_t index);

 private:
  QMenu* menu_;
  std::vector<edit::HistoryEntry> entries_;
};

}  // namespace vlm::editor
