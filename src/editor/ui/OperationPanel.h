// The frame every editing panel runs in: it opens in the editor window's left strip, shows its
// preview in the view's working copy, and on OK applies and records its operation. The records a
// panel pushes during its run stay its own until it closes: Cancel, Reset and "Undo last
// operation" take them back.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "MenuTable.h"
#include "ViewTools.h"
#include "editor/ops/Raster.h"
#include "editor/ops/Records.h"

class QPushButton;
class QVBoxLayout;

class QLabel;

namespace vlm::editor {

class EditorWindow;
class VE_ImageViewer;

// A label that wraps its text to the panel's width, as every panel's explanations do.
QLabel* wrappedLabel(const QString& text, QWidget* parent);

class OperationPanel : public QWidget {
  Q_OBJECT
 public:
  OperationPanel(EditorWindow* editor, MenuEntry entry, bool compare);
  ~OperationPanel() override;

  const MenuEntry& entry() const { return entry_; }
  // Records pushed in this run less one (-1: none).
  int pushedLessOne() const { return pushed_; }

  // The buttons every panel has, then the panel's own work through the virtual steps.
  void ok();
  void cancel();
  void reset();
  void undoLast();
  // Recomputes the working copy from the base copy (the view changed or a value did).
  virtual void refreshPreview();

  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* resetButton() const { return reset_; }
  QPushButton* undoButton() const { return undo_; }

  // The base copy run through a routine on a packed three-byte raster.
  static QImage processed(const QImage& base, const std::function<void(const edit::Raster&)>& routine);

 protected:
  // The panel's own OK work; false keeps the panel open (a refusal was reported).
  virtual bool accept() { return true; }
  // Cancel's own work before the common part (a panel that changed the document restores it).
  virtual void rejectOwn() {}
  // The panel's own tool in the view (replacing any it had); the view gives it up on close.
  void setTool(std::unique_ptr<ViewTool> tool);
  // The panel's controls back to their start values, after the common Reset.
  virtual void resetControls() {}
  // Gives back view state the panel changed, as the panel closes (OK or Cancel).
  virtual void closingOwn() {}
  // Applies the run's remaining records again after "Undo last operation".
  virtual void reapplyRun() {}

  // Records of a multi-step run: the step is the run's next number.
  void pushRunRecord(edit::OperationRecord record);
  // A record applied to the document image and pushed (the common one-record OK).
  void applyAndPush(edit::OperationRecord record);
  edit::OperationRecord recordOf(edit::RecordParams params) const;
  // The records this run pushed, oldest first.
  std::vector<edit::OperationRecord> runRecords() const;

  // Controls go here, above the common buttons; call finish() once they are in.
  QVBoxLayout* body() const { return body_; }
  void finish(bool withUndo = false, bool withReset = true);

  EditorWindow* editor_;
  VE_ImageViewer* view_;

 private:
  void takeBackRun();
  void close();

  MenuEntry entry_;
  bool savedCompare_ = false;
  bool savedShowMask_ = false;
  std::unique_ptr<ViewTool> savedTool_;
  int pushed_ = -1;
  bool closed_ = false;
  QVBoxLayout* body_;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* reset_ = nullptr;
  QPushButton* help_ = nullptr;
  QPushButton* undo_ = nullptr;
};

}  // namespace vlm::editor
