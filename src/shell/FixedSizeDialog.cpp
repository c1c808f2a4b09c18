#include "FixedSizeDialog.h"

#include <QDialog>
#include <QLayout>

namespace vlm {

void makeFixedSize(QDialog& dialog) {
  Q_ASSERT_X(dialog.layout(), "makeFixedSize", "the dialog's layout must be set first");
  if (dialog.layout()) dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The button hints count only with CustomizeWindowHint: a title with the close button, no minimise
  // or maximise.
  Qt::WindowFlags type = dialog.windowFlags() & Qt::WindowType_Mask;
  dialog.setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

}  // namespace vlm
