// "Database Properties": the library's columns and the column templates, shown only.
#pragma once

#include <QDialog>

namespace vlm {

class LibraryStore;

class DatabasePropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  explicit DatabasePropertiesDialog(const LibraryStore& store, QWidget* parent = nullptr);
};

// "name (Single Line Text)", "name (Date/Time)", "name (Selection)" ...
QString columnListText(const std::string& name, int type);

}  // namespace vlm
