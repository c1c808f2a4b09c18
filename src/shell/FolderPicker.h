// Choosing an output folder in place: a tree of the file system under "My Computer", a read-only
// path field and a "New Folder" button. Dialogs embed it (the export dialog does).
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QModelIndex;

namespace vlm {

class FolderPicker : public QWidget {
  Q_OBJECT
 public:
  explicit FolderPicker(QWidget* parent = nullptr);

  // Shows the folder in the path field and selects it in the tree; false (after the error box)
  // when the tree does not hold it.
  bool start(const QString& initialFolder);
  QString chosenPath() const;
  // The folder selected in the tree; empty for "My Computer" or no selection.
  QString selectedFolder() const;
  QTreeView* tree() const { return tree_; }
  void newFolder();

  // The message boxes go through here so that tests can read them.
  std::function<void(const QString& text, const QString& caption)> showMessage;

 private:
  bool selectPath(const QString& path);
  void clicked(const QModelIndex& index);

  QFileSystemModel* model_;
  QTreeView* tree_;
  QLineEdit* path_;
  QPushButton* newFolder_;
};

// "Create New Folder": the edit field starts with the parent path and a "/"; OK with the text
// unchanged counts as Cancel; a name with a forbidden character is refused and the dialog stays.
class CreateFolderDialog : public QDialog {
  Q_OBJECT
 public:
  CreateFolderDialog(const QString& parentPath, QWidget* parent = nullptr);
  QString createdPath() const { return created_; }
  // What OK does with the text typed: Accepted, Rejected, or -1 to keep the dialog open.
  int confirm(const QString& text);

  std::function<void(const QString& text, const QString& caption)> showMessage;

 private:
  QString preset_;
  QString created_;
  QLineEdit* edit_;
};

}  // namespace vlm
