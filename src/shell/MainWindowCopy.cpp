// Copy: the current photo's display picture, fitted into the chosen size, onto the clipboard as
// an image and as a device-independent bitmap.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "CopyToClipboardDialog.h"
#include "MainWindow.h"
#include "platform/QtImage.h"
#include "image/CIDImage.h"
#include "pictures/LibraryOptions.h"
#include "pictures/StoredPictures.h"

namespace vlm {

// With no current photo there is nothing to copy, so the user is told and no dialog opens.
void MainWindow::copyCommand() {
  if (!currentPhoto_) {
    showMessage("No photo has been selected, cannot copy to clipboard");
    return;
  }
  CopyToClipboardDialog dialog(this);
  // A set copySizeChooser answers the dialog instead of exec; its false counts as Cancel, as does
  // any dialog result other than Accepted.
  if (copySizeChooser ? !copySizeChooser(dialog) : dialog.exec() != QDialog::Accepted) return;
  QSize box = dialog.chosenSize();
  copyToClipboard(*currentPhoto_, box);
}

bool MainWindow::copyToClipboard(DirectoryInfo& photo, QSize box) {
  LibraryStoreOptions options(store_);
  StoredPictures pictures(store_, options, [this](const std::string& text) { showMessage(QString::fromStdString(text)); });
  CIDImage image;
  image.setLoadBox(box.width(), box.height());
  // The load box is set before loading; if the display picture cannot be loaded the clipboard is
  // left as it was and false is returned.
  if (!pictures.loadDisplayPicture(photo, image)) return false;
  // Only a picture larger than the box is fitted; one already inside it is copied at its own size.
  if (image.width() > box.width() || image.height() > box.height()) image.fit(box.width(), box.height(), true);
  auto* copied = new QMimeData;
  copied->setImageData(toQImage(image));
  copied->setData("image/bmp", bmpFileOf(image));
  // The clipboard takes ownership of the QMimeData, so it is not deleted here.
  QApplication::clipboard()->setMimeData(copied);
  return true;
}

}  // namespace vlm
