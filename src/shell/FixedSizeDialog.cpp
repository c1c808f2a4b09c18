#include "FixedSizeDialog.h"

#include <QDialog>
#include <QLayout>

namespace vlm {

void makeFixedSize(QDialog& dialog) {
  Q_ASSERT_X(dialog.layout(), "makeFixedSize", "the dialog's layout must be set first");
  if (dialog.layout()) dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
  dialog.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  dialog.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
}

}  // namespace vlm
