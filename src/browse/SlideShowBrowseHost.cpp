/*
 * Answers the slide show's requests from the shared list model and selection. Indexes are model
 * rows, pictures and captions come from the open library, and sounds come from the library store.
 * When the show ends, showEnded moves selection and focus back to the list or grid.
 */
#include "SlideShowBrowseHost.h"

#include <algorithm>

#include "BrowsePanes.h"
#include "InformationText.h"
#include "PhotoList.h"
#include "ThumbnailViewer.h"
#include "engine/LibraryStore.h"
#include "shell/PaneHost.h"

namespace vlm {

bool storedSound(LibraryStore& store, DirectoryInfo& photo, std::vector<std::uint8_t>& wave) {
  wave.clear();
  // Returns true whenever the photo has a sound, even when the read fails and wave stays empty.
  if (photo.sound == 0) return false;
  std::vector<std::uint8_t> content;
  // Stored content is its 32-bit length followed by the bytes; a failed read leaves no bytes,
  // which the sound device then reports when it opens the file.
  if (store.VLM_GetFile(5, content, photo) > 0 && content.size() > 4) wave.assign(content.begin() + 4, content.end());
  return true;
}

int SlideShowBrowseHost::listedCount() const { return panes_.model().rowCount(); }

int SlideShowBrowseHost::firstSelected() const {
  int first = -1;
  // selectedRows need not come in row order, so the smallest row is kept; -1 remains when nothing
  // is selected.
  for (const QModelIndex& index : panes_.selection().selectedRows())
    if (first < 0 || index.row() < first) first = index.row();
  return first;
}

QImage SlideShowBrowseHost::displayPicture(int index, QSize box, bool highQuality) {
  DirectoryInfo* photo = panes_.model().photoAt(index);
  const LibraryFacade* library = panes_.library();
  // Returns a null image when there is no photo at the index or no library is open.
  return photo && library ? library->displayPicture(*photo, box, highQuality) : QImage();
}

std::string SlideShowBrowseHost::captionText(int index, const SlideShowCaptionChoice& choice) {
  DirectoryInfo* photo = panes_.model().photoAt(index);
  const LibraryFacade* library = panes_.library();
  if (!photo || !library) return {};
  // The list's column order decides the order of the caption pieces; an empty order is passed as
  // null.
  std::vector<int> order = panes_.list().columnOrder();
  return buildInformationText(*library, *photo, choice.codes, choice.separator, choice.fileName, choice.columnNames,
                              order.empty() ? nullptr : &order);
}

bool SlideShowBrowseHost::sound(int index, std::vector<std::uint8_t>& wave) {
  DirectoryInfo* photo = panes_.model().photoAt(index);
  return photo && storedSound(host_.store(), *photo, wave);
}

void SlideShowBrowseHost::showEnded(int shownIndex) {
  QItemSelectionModel& selection = panes_.selection();
  PhotoListModel& model = panes_.model();
  // Clamped so that the selection range stays valid even for a model without columns.
  const int lastColumn = std::max(0, model.columnCount() - 1);
  int first = firstSelected();
  if (first >= 0) {
    selection.select(QItemSelection(model.index(first, 0), model.index(first, lastColumn)),
                     QItemSelectionModel::Deselect);
    // Clearing the current index with NoUpdate removes focus from that row without changing the
    // selection again.
    selection.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  if (shownIndex >= 0 && shownIndex < model.rowCount()) {
    QModelIndex shown = model.index(shownIndex, 0);
    // Making it current shows it in the picture view.
    selection.setCurrentIndex(shown, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    panes_.list().scrollTo(shown);
  }
  // In view modes 0 and 1 the grid is refreshed and takes the focus; in the other modes the list
  // takes it.
  if (panes_.viewMode() <= 1) {
    panes_.grid().refresh();
    panes_.grid().setFocus();
  } else {
    panes_.list().setFocus();
  }
}

}  // namespace vlm
