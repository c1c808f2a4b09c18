// The "Optional Display Information" check boxes: one box per information column of the library
// (two for a Date/Time column), then "File Name". Used by the Picture Window and Screen Show pages
// of the Options sheet and by the print report dialog.
//
//   DisplayInfoBoxes* boxes = new DisplayInfoBoxes(parent);
//   boxes->build(infoBoxColumns(store), store.VLM_GetArrayOption("...", 0), fileNameFlag);
//   ... later: OptionArray codes = boxes->codes(); bool fileName = boxes->fileName();
//
// Codes are the output codes of the information text: a column's identifier (for a Date/Time
// column its date), identifier + 256 for a Date/Time column's time. Boxes have the object names
// "178", "179", ... in order; the "File Name" box follows the last column box.
#pragma once

#include <QGroupBox>
#include <string>
#include <vector>

#include "engine/LibraryOption.h"

class QCheckBox;
class QGridLayout;

namespace vlm {

class LibraryStore;

struct InfoBoxColumn {
  std::string name;  // the library's single-byte text
  int id = 0;
  bool dateTime = false;
};

// The information columns of the open library, in library order.
std::vector<InfoBoxColumn> infoBoxColumns(const LibraryStore& store);

class DisplayInfoBoxes : public QGroupBox {
  Q_OBJECT
 public:
  static constexpr int kFirstId = 178;
  static constexpr int kMostBoxes = 18;  // column boxes; "File Name" comes on top

  explicit DisplayInfoBoxes(QWidget* parent = nullptr);

  // Makes the boxes afresh: a box is checked when its code is among the block's first 18 codes;
  // "File Name" from the flag. Columns beyond the 18th box get none.
  void build(const std::vector<InfoBoxColumn>& columns, const OptionArray& codes, bool fileName);

  // The checked boxes' codes in box order from the front of the first 18 entries, the rest of
  // them 0; entries 18-23 are those of the block given to build().
  OptionArray codes() const;
  bool fileName() const;

  // The column boxes in order (for tests and for enabling).
  const std::vector<QCheckBox*>& columnBoxes() const { return boxes_; }
  QCheckBox* fileNameBox() const { return fileName_; }

 private:
  QGridLayout* grid_;
  std::vector<QCheckBox*> boxes_;
  std::vector<int> codes_;
  QCheckBox* fileName_ = nullptr;
  OptionArray tail_{};
};

}  // namespace vlm
