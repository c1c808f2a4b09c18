/*
 * Holds the shared frame of every editing panel. The constructor saves the view's compare mode,
 * mask display and tool, then builds a bold title over an empty body; a subclass fills body() and
 * then calls finish() once to add the common buttons. The records a run pushes are counted in
 * pushed_ (-1 for none): pushRunRecord adds one, takeBackRun removes them all, and undoLast
 * removes the newest and lets the subclass reapply the rest. close() puts the saved view state
 * back and deletes the panel later, and closed_ keeps OK and Cancel from acting after that.
 */
#include "OperationPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <vector>

#include "EditorDialogs.h"
#include "EditorWindow.h"
#include "ImageViewer.h"

namespace vlm::editor {

QLabel* wrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

OperationPanel::OperationPanel(EditorWindow* editor, MenuEntry entry, bool compare)
    : QWidget(editor), editor_(editor), view_(editor->view()), entry_(std::move(entry)) {
  setObjectName(QString("panel%1").arg(entry_.itemId));
  setAutoFillBackground(true);
  // The view state is read before compare mode is forced on, so close() can restore exactly what
  // was there; the taken tool is held here until close() hands it back.
  savedCompare_ = view_->compareMode();
  savedShowMask_ = view_->showMask();
  savedTool_ = view_->takeTool();
  if (compare) view_->setCompareMode(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  auto* title = new QLabel(QString::fromStdString(entry_.text), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  outer->addWidget(title);
  body_ = new QVBoxLayout;
  outer->addLayout(body_);
}

OperationPanel::~OperationPanel() = default;

// Undo starts disabled and is enabled by the first run record. Reset is always created and only
// hidden when withReset is false, so resetButton() is never null once finish() has run.
void OperationPanel::finish(bool withUndo, bool withReset) {
  auto* outer = static_cast<QVBoxLayout*>(layout());
  if (withUndo) {
    undo_ = new QPushButton("Undo last operation", this);
    undo_->setObjectName("undoLast");
    undo_->setEnabled(false);
    connect(undo_, &QPushButton::clicked, this, &OperationPanel::undoLast);
    outer->addWidget(undo_);
  }
  // The stretch keeps the controls at the top and the button grid at the bottom of the panel.
  outer->addStretch(1);
  auto* grid = new QGridLayout;
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("IDOK");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("IDCANCEL");
  reset_ = new QPushButton("Reset", this);
  reset_->setObjectName("reset");
  help_ = new QPushButton("Help", this);
  help_->setObjectName("help");
  grid->addWidget(ok_, 0, 0);
  grid->addWidget(cancel_, 0, 1);
  grid->addWidget(reset_, 1, 0);
  grid->addWidget(help_, 1, 1);
  reset_->setVisible(withReset);
  outer->addLayout(grid);
  connect(ok_, &QPushButton::clicked, this, &OperationPanel::ok);
  connect(cancel_, &QPushButton::clicked, this, &OperationPanel::cancel);
  connect(reset_, &QPushButton::clicked, this, &OperationPanel::reset);
  const int context = entry_.panel;
  // The panel number is captured by value, so the lambda does not read the entry. A nonzero number
  // is added to a fixed base to pick the help page; zero passes 0.
  connect(help_, &QPushButton::clicked, this, [context] { openHelpPage(context ? 0x20000 + context : 0); });
}

// A null image comes back unchanged. QImage scanlines are padded to four bytes, so the rows are
// copied into a tightly packed buffer for the routine and copied back afterwards; at width 5 a row
// is 15 bytes but its scanline is 16.
QImage OperationPanel::processed(const QImage& base, const std::function<void(const edit::Raster&)>& routine) {
  if (base.isNull()) return base;
  QImage image = base.convertToFormat(QImage::Format_RGB888);
  const int width = image.width();
  const int height = image.height();
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> packed(row * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) std::memcpy(packed.data() + row * static_cast<std::size_t>(y), image.constScanLine(y), row);
  routine(edit::Raster{packed.data(), width, height});
  for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), packed.data() + row * static_cast<std::size_t>(y), row);
  return image;
}

// The default preview is an unchanged deep copy of the base, so later edits to the working copy
// leave the base alone.
void OperationPanel::refreshPreview() { view_->setWorkingCopy(view_->baseCopy().copy()); }

edit::OperationRecord OperationPanel::recordOf(edit::RecordParams params) const {
  edit::OperationRecord record;
  edit::makeDefaultRecord(entry_.itemId, record);
  record.params = std::move(params);
  return record;
}

std::vector<edit::OperationRecord> OperationPanel::runRecords() const {
  const auto& all = editor_->history().records();
  // The newest pushed_ + 1 history records, capped at the history's size: pushed_ 2 gives the last
  // three and pushed_ -1 gives none.
  const std::size_t count = pushed_ < 0 ? 0 : std::min(all.size(), static_cast<std::size_t>(pushed_ + 1));
  return {all.end() - static_cast<std::ptrdiff_t>(count), all.end()};
}

// Applied first, then pushed. pushed_ does not change, so Cancel and Reset do not take this record
// back.
void OperationPanel::applyAndPush(edit::OperationRecord record) {
  editor_->applyRecordNow(record);
  editor_->pushRecord(std::move(record));
}

void OperationPanel::setTool(std::unique_ptr<ViewTool> tool) { view_->setTool(std::move(tool)); }

void OperationPanel::pushRunRecord(edit::OperationRecord record) {
  // Steps count up from 0, because pushed_ starts at -1.
  record.step = pushed_ + 1;
  editor_->pushRecord(std::move(record));
  ++pushed_;
  if (undo_) undo_->setEnabled(true);
}

void OperationPanel::takeBackRun() {
  if (pushed_ < 0) return;
  // Removes the pushed_ + 1 newest records, which are exactly the ones this run added.
  editor_->takeBackRecords(static_cast<std::size_t>(pushed_ + 1));
  pushed_ = -1;
  if (undo_) undo_->setEnabled(false);
}

void OperationPanel::ok() {
  // If accept() returns false the panel stays open and closed_ stays false, so OK can be tried
  // again.
  if (closed_ || !accept()) return;
  close();
}

void OperationPanel::cancel() {
  if (closed_) return;
  // The subclass restores its own changes first, then the run's records are removed from the
  // history.
  rejectOwn();
  takeBackRun();
  close();
}

void OperationPanel::reset() {
  // Reset leaves the panel open: the preview goes back to the base and the run's records are
  // dropped before the controls are reset.
  view_->setWorkingCopy(view_->baseCopy().copy());
  takeBackRun();
  resetControls();
  view_->viewport()->update();
}

void OperationPanel::undoLast() {
  if (pushed_ < 0) return;
  // The preview is rebuilt from the base, and the newest record is removed before reapplyRun runs.
  // With pushed_ 1, one record goes, pushed_ becomes 0 and one record is reapplied.
  view_->setWorkingCopy(view_->baseCopy().copy());
  editor_->takeBackRecords(1);
  --pushed_;
  reapplyRun();
  view_->viewport()->update();
  if (undo_ && pushed_ < 0) undo_->setEnabled(false);
}

void OperationPanel::close() {
  // Set first, so a second click arriving while the panel closes does nothing.
  closed_ = true;
  closingOwn();
  view_->setCompareMode(savedCompare_);
  view_->setShowMask(savedShowMask_);
  view_->setTool(std::move(savedTool_));
  editor_->showTrackingRect(QRect());
  hide();
  editor_->panelClosed(this);
  // The panel is closed from one of its own buttons' clicked signals, so it is deleted later
  // instead of being destroyed while that signal is still running.
  deleteLater();
}

}  // namespace vlm::editor
