/*
 * Lets a dialog choose a folder from a file-system tree. Clicking a folder copies its path into a
 * read-only field, and chosenPath returns that field, not the tree's selection. New Folder opens
 * CreateFolderDialog on the selected folder; that dialog creates the directory on OK, and the
 * picker then shows and selects the new path. Both classes send their message boxes through a
 * replaceable showMessage function, and the picker passes its own function on to the dialog it
 * opens.
 */
#include "FolderPicker.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vlm {

namespace {

// The file-system model with its root shown as "My Computer".
class ComputerModel : public QFileSystemModel {
 public:
  using QFileSystemModel::QFileSystemModel;
  // Only the display text of the root entry is replaced; its path, icon and other roles still come
  // from the base model.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && index.isValid() && filePath(index) == "/") return QString("My Computer");
    return QFileSystemModel::data(index, role);
  }
};

void defaultMessage(const QString& text, const QString& caption) {
  QMessageBox::warning(nullptr, caption, text);
}

constexpr const char* kForbidden = "\\/:<>*?|";

}  // namespace

FolderPicker::FolderPicker(QWidget* parent) : QWidget(parent), showMessage(defaultMessage) {
  model_ = new ComputerModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath("/");
  tree_ = new QTreeView(this);
  tree_->setObjectName("10003");
  tree_->setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  path_ = new QLineEdit(this);
  path_->setObjectName("1008");
  path_->setReadOnly(true);
  newFolder_ = new QPushButton("New Folder", this);
  newFolder_->setObjectName("4001");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_);
  auto* row = new QHBoxLayout;
  row->addWidget(path_, 1);
  row->addWidget(newFolder_);
  layout->addLayout(row);
  connect(tree_, &QTreeView::clicked, this, &FolderPicker::clicked);
  connect(newFolder_, &QPushButton::clicked, this, &FolderPicker::newFolder);
}

bool FolderPicker::start(const QString& initialFolder) {
  path_->setText(initialFolder);
  bool found = selectPath(initialFolder);
  path_->setFocus();
  return found;
}

bool FolderPicker::selectPath(const QString& path) {
  QFileInfo info(path);
  // For an empty or missing path, the tree falls back to the root entry and the error is shown
  // before returning false.
  if (path.isEmpty() || !info.isDir()) {
    tree_->setRootIndex(QModelIndex());
    tree_->setCurrentIndex(model_->index("/"));
    showMessage("The specified path does not exist", "Error");
    return false;
  }
  QModelIndex index = model_->index(info.absoluteFilePath());
  // Every ancestor is expanded first, so the target row can be made current and scrolled into
  // view.
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree_->expand(up);
  tree_->setCurrentIndex(index);
  tree_->scrollTo(index);
  return true;
}

QString FolderPicker::selectedFolder() const {
  QModelIndex index = tree_->currentIndex();
  // "My Computer" stands above the folders: it is not a folder to write into.
  if (!index.isValid() || !index.parent().isValid() || !model_->isDir(index)) return {};
  return model_->filePath(index);
}

void FolderPicker::clicked(const QModelIndex&) {
  QString folder = selectedFolder();
  if (!folder.isEmpty()) path_->setText(folder);
}

QString FolderPicker::chosenPath() const { return path_->text(); }

void FolderPicker::newFolder() {
  QString parent = selectedFolder();
  if (parent.isEmpty() || !parent.startsWith('/')) {
    showMessage("Path to parent directory must be selected before creating new directory", "Vellumine");
    return;
  }
  CreateFolderDialog dialog(parent, this);
  dialog.showMessage = showMessage;
  if (dialog.exec() != QDialog::Accepted) return;
  path_->setText(dialog.createdPath());
  tree_->hide();
  selectPath(dialog.createdPath());
  tree_->show();
}

CreateFolderDialog::CreateFolderDialog(const QString& parentPath, QWidget* parent)
    : QDialog(parent), showMessage(defaultMessage) {
  setObjectName("209");
  setWindowTitle("Create New Folder");
  // The preset always ends in exactly one '/', so the user only has to type the name after it.
  preset_ = parentPath.endsWith('/') ? parentPath : parentPath + '/';
  edit_ = new QLineEdit(preset_, this);
  edit_->setObjectName("1245");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Enter new folder name:", this));
  layout->addWidget(edit_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    int outcome = confirm(edit_->text());
    if (outcome >= 0) done(outcome);
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CreateFolderDialog::confirm(const QString& text) {
  // Pressing OK on the untouched preset counts as Cancel, and nothing is created.
  if (text == preset_) return Rejected;
  // If the preset prefix is still there it is stripped; otherwise the whole text becomes the name.
  // With the preset "/home/", both "/home/pics/" and "pics" give the name "pics". A text that
  // replaces the prefix with another path keeps its slashes, and the check below then refuses it.
  QString name = text.startsWith(preset_) ? text.mid(preset_.size()) : text;
  if (name.endsWith('/')) name.chop(1);
  for (QChar c : QString(kForbidden)) {
    if (name.contains(c)) {
      showMessage(QString("%1 cannot contain any of the following characters: %2").arg(name, kForbidden), "Vellumine");
      // -1 is neither Accepted nor Rejected, so the OK handler leaves the dialog open for another
      // try.
      return -1;
    }
  }
  QString full = preset_ + name;
  // If mkdir fails, for example because the folder already exists, the dialog closes as Rejected
  // without any message.
  if (!QDir().mkdir(full)) return Rejected;
  created_ = full;
  return Accepted;
}

}  // namespace vlm
