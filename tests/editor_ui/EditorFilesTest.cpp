// Opening and saving: the type a save writes, the history after good and failed saves, the
// recent files, the filters and the open dialog's preview.
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdlib>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ui/EditorFiles.h"
#include "editor/ui/MenuWindow.h"
#include "image/ImageFormat.h"

using namespace vlm;
using namespace vlm::editor;

namespace {
// Signature prefixes compared with fileStart; the explicit lengths keep exactly these bytes.
const std::string kPngStart("\x89PNG", 4);
const std::string kJpegStart("\xFF\xD8", 2);
}  // namespace

TEST(EditorSave, SaveKeepsTheLoadedTypeAndEmptiesTheHistory) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  // Quality 60 is stored, yet the saved file must still be PNG, so the setting does not change the
  // type kept from loading.
  editor.settings.writeInt(kEditorSection, "JPG Quality", 60);
  editor.window->start();
  std::string path = writePicture(dir, "a.png", imgtype::kPng);
  ASSERT_TRUE(editor.window->openFile(path));
  editor.window->dispatch(81);
  editor.window->dispatch(41);
  EXPECT_EQ(fileStart(path, 4), kPngStart);
  // Saving in place empties the history and clears the modified flag; the file reads back with
  // writePicture's default width, 16.
  EXPECT_TRUE(editor.window->history().records().empty());
  EXPECT_FALSE(editor.window->modified());
  CIDImage back;
  ASSERT_EQ(back.loadFile(path), 0);
  EXPECT_EQ(back.width(), 16);
  EXPECT_TRUE(editor.messages.empty());
}

TEST(EditorSave, SaveAsTakesTheTypeFromTheName) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->start();
  ASSERT_TRUE(editor.window->openFile(writePicture(dir, "a.png", imgtype::kPng)));
  // Each case pairs a target name with the bytes its file must start with. An unknown or missing
  // extension gives JPEG, ".tif" gives TIFF, and ".PNG" shows the extension is matched regardless
  // of case.
  const std::pair<const char*, std::string> cases[] = {
      {"/out.xyz", kJpegStart}, {"/noextension", kJpegStart}, {"/out.tif", "II*"}, {"/out.PNG", kPngStart}};
  for (const auto& [name, start] : cases) {
    std::string target = dir.path().toStdString() + name;
    // dispatch(83) runs before each save, so each save has history to empty; the cancelled save
    // below shows it leaves exactly one record.
    editor.window->dispatch(83);
    // The chooser holds target by reference, so it returns this iteration's name when dispatch(42)
    // asks for one.
    editor.window->setSaveChooser([&] { return QString::fromStdString(target); });
    editor.window->dispatch(42);
    EXPECT_EQ(fileStart(target, start.size()), start) << name;
    // A successful Save As moves the editor to the new path and shows that path in the title after
    // " - ".
    EXPECT_EQ(editor.window->path(), target);
    EXPECT_EQ(editor.window->windowTitle().toStdString(), "Vellumine VellEdit - " + target);
    EXPECT_TRUE(editor.window->history().records().empty());
  }
  // Cancelling the dialog changes nothing.
  editor.window->dispatch(83);
  editor.window->setSaveChooser([] { return QString(); });
  editor.window->dispatch(42);
  EXPECT_EQ(editor.window->history().records().size(), 1u);
  EXPECT_TRUE(editor.messages.empty());
}

TEST(EditorSave, AFailedSaveReportsAndKeepsTheHistory) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->start();
  std::string path = writePicture(dir, "a.png", imgtype::kPng);
  ASSERT_TRUE(editor.window->openFile(path));
  editor.window->dispatch(80);
  // The folder does not exist, so the write fails: one non-empty message is shown, and the history
  // and the path are unchanged.
  std::string target = dir.path().toStdString() + "/no such folder/out.png";
  editor.window->setSaveChooser([&] { return QString::fromStdString(target); });
  editor.window->dispatch(42);
  ASSERT_EQ(editor.messages.size(), 1u);
  EXPECT_FALSE(editor.messages[0].empty());
  EXPECT_EQ(editor.window->history().records().size(), 1u);
  EXPECT_EQ(editor.window->path(), path);
  // Save in place where a folder now stands (no one can write that): the same.
  QFile::remove(QString::fromStdString(path));
  QDir().mkdir(QString::fromStdString(path));
  editor.window->dispatch(41);
  EXPECT_EQ(editor.messages.size(), 2u);
  EXPECT_EQ(editor.window->history().records().size(), 1u);
  // A type that cannot be written (WBMP) is refused the same way.
  editor.window->setSaveChooser([&] { return dir.path() + "/out.wbmp"; });
  editor.window->dispatch(42);
  // Each refused save adds exactly one message and keeps the single record.
  EXPECT_EQ(editor.messages.size(), 3u);
  EXPECT_EQ(editor.window->history().records().size(), 1u);
  // The exit path's Yes with a failing save keeps the editor open.
  editor.answers = {QMessageBox::Yes};
  editor.window->dispatch(47);
  EXPECT_TRUE(editor.window->isVisible());
  EXPECT_EQ(editor.window->result(), 0);
}

TEST(EditorSave, GifNamesGetPngDataUnderAPngName) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->start();
  ASSERT_TRUE(editor.window->openFile(writePicture(dir, "a.png", imgtype::kPng)));
  editor.window->dispatch(83);
  std::string target = dir.path().toStdString() + "/out.gif";
  editor.window->setSaveChooser([&] { return QString::fromStdString(target); });
  // Answering No to the GIF question writes nothing and keeps the history.
  editor.answers = {QMessageBox::No};
  editor.window->dispatch(42);
  EXPECT_EQ(editor.questions.back(), CIDImage::kGifQuestion);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(target)));
  EXPECT_EQ(editor.window->history().records().size(), 1u);
  // Yes writes PNG data, but to the name with ".gif" replaced by ".png", and the editor's path
  // becomes that file.
  editor.answers = {QMessageBox::Yes};
  editor.window->dispatch(42);
  std::string png = dir.path().toStdString() + "/out.png";
  EXPECT_EQ(fileStart(png, 4), kPngStart);
  EXPECT_EQ(editor.window->path(), png);
  CIDImage back;
  EXPECT_EQ(back.loadFile(png), 0);
  // The reason for the new name: PNG data under ".gif" does not read back.
  std::string underGif = dir.path().toStdString() + "/check.gif";
  QFile::copy(QString::fromStdString(png), QString::fromStdString(underGif));
  // loadFile returns 0 on success here, so a nonzero result means the same bytes under ".gif" fail
  // to load.
  EXPECT_NE(back.loadFile(underGif), 0);
}

TEST(EditorOpenCommand, RecentFilesAndTheModifiedQuestion) {
  QTemporaryDir dir;
  EditorUnderTest editor;
  editor.window->start();
  std::string first = writePicture(dir, "first.png", imgtype::kPng);
  std::string second = writePicture(dir, "second.bmp", imgtype::kBmp);
  editor.window->setOpenChooser([&] { return QString::fromStdString(first); });
  // A successful open puts the file at File1 of the "Recent File List" section.
  editor.window->dispatch(40);
  EXPECT_TRUE(editor.window->imageLoaded());
  EXPECT_EQ(editor.settings.readString("Recent File List", "File1", ""), first);
  editor.window->dispatch(81);
  // Modified: Cancel stops before the dialog.
  bool dialogShown = false;
  editor.window->setOpenChooser([&] {
    dialogShown = true;
    return QString::fromStdString(second);
  });
  editor.answers = {QMessageBox::Cancel};
  editor.window->dispatch(40);
  // With the image modified, Cancel to the save question returns before the open chooser is ever
  // called.
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(editor.questions.back(), "Image has been modified.\nSave image before opening another file?");
  // Yes runs Save As first (cancelled here) and goes on to the dialog.
  editor.answers = {QMessageBox::Yes};
  editor.window->dispatch(40);
  // After Yes the chooser runs and second opens. The recent list is newest first, so first moves
  // to File2 and to index 1 of recentFiles.
  EXPECT_TRUE(dialogShown);
  EXPECT_EQ(editor.window->path(), second);
  EXPECT_EQ(editor.settings.readString("Recent File List", "File1", ""), second);
  EXPECT_EQ(editor.settings.readString("Recent File List", "File2", ""), first);
  EXPECT_EQ(editor.window->recentFiles()[1], first);
  // The recent row opens its file.
  editor.window->dispatch(44);
  // The file this opens is first, the entry at index 1 of recentFiles.
  EXPECT_EQ(editor.window->path(), first);
  // A failed open leaves the recent files alone.
  editor.window->setOpenChooser([&] { return dir.path() + "/missing.png"; });
  // Opening a missing file fails, and File1 keeps its previous value.
  editor.window->dispatch(40);
  EXPECT_EQ(editor.settings.readString("Recent File List", "File1", ""), second);
}

TEST(EditorFileDialogs, FiltersPreviewAndQuality) {
  QStringList save = saveAsFilters();
  // WBMP can be opened but not saved, so only the open filters list it.
  EXPECT_FALSE(save.join(' ').contains("WBMP", Qt::CaseInsensitive));
  EXPECT_TRUE(openFilters().join(' ').contains("*.wbmp"));
  EXPECT_TRUE(save.front().startsWith("Image Files ("));
  // saveTypeForName falls back to JPEG for an unknown or missing extension and matches ".TIFF"
  // regardless of case.
  EXPECT_EQ(saveTypeForName("/a/b.xyz"), imgtype::kJpeg);
  EXPECT_EQ(saveTypeForName("/a/b"), imgtype::kJpeg);
  EXPECT_EQ(saveTypeForName("/a/b.TIFF"), imgtype::kTiff);
  // Only the last path component's extension is replaced: the dot in the folder "a.b" is left
  // alone, and a name with no extension gets ".png" appended.
  EXPECT_EQ(pngNameForGif("/a.b/c.gif"), "/a.b/c.png");
  EXPECT_EQ(pngNameForGif("/a.b/c"), "/a.b/c.png");

  QTemporaryDir dir;
  std::string jpeg = writePicture(dir, "big.jpg", imgtype::kJpeg, 2048, 1536);
  std::string png = writePicture(dir, "small.png", imgtype::kPng, 640, 480);
  FilePreview bigPreview = loadFilePreview(QString::fromStdString(jpeg));
  // The big JPEG previews at one eighth per side, 2048 / 8 = 256 and 1536 / 8 = 192, while the
  // text still gives the full size.
  EXPECT_EQ(bigPreview.picture.size(), QSize(256, 192));
  EXPECT_EQ(previewSizeText(bigPreview.width, bigPreview.height).toStdString(), "2048 x 1536\nPixels");
  // Not a multiple of eight: the decoded eighth is 113 x 75, the size shown is the file's own.
  FilePreview oddPreview = loadFilePreview(QString::fromStdString(writePicture(dir, "odd.jpg", imgtype::kJpeg, 900, 600)));
  // 900 / 8 is 112.5, which comes out as 113; 600 / 8 is exactly 75.
  EXPECT_EQ(oddPreview.picture.size(), QSize(113, 75));
  EXPECT_EQ(previewSizeText(oddPreview.width, oddPreview.height).toStdString(), "900 x 600\nPixels");
  FilePreview smallPreview = loadFilePreview(QString::fromStdString(png));
  EXPECT_EQ(previewSizeText(smallPreview.width, smallPreview.height).toStdString(), "640 x 480\nPixels");
  FilePreview none = loadFilePreview(dir.path() + "/missing.png");
  // A file that cannot be read gives the "No Image" text instead of a size.
  EXPECT_EQ(previewSizeText(none.width, none.height).toStdString(), "No Image");

  CPrevFileDlg dialog(nullptr, dir.path());
  EXPECT_EQ(dialog.windowTitle().toStdString(), kOpenTitle);
  dialog.showPreviewOf(QString::fromStdString(png));
  // showPreviewOf fills the size label from the file it is given.
  EXPECT_EQ(dialog.sizeLabel()->text().toStdString(), "640 x 480\nPixels");
  if (const char* folder = std::getenv("SCREENSHOT_DIR")) {
    dialog.showPreviewOf(QString::fromStdString(jpeg));
    dialog.show();
    QCoreApplication::processEvents();
    dialog.grab().save(QString(folder) + "/velledit-open-preview.png");
    dialog.showPreviewOf(QString::fromStdString(png));
  }
  dialog.previewBox()->setChecked(false);
  dialog.showPreviewOf(QString::fromStdString(png));
  // With the preview box unchecked the label shows "No Image", even for a readable file.
  EXPECT_EQ(dialog.sizeLabel()->text().toStdString(), "No Image");

  // A 640 x 480 picture fitted into 162 x 162 cannot fill the square, so the corner stays white
  // while the centre comes from the picture.
  QImage fitted = previewPicture(smallPreview.picture, QSize(162, 162));
  EXPECT_EQ(fitted.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_NE(fitted.pixel(81, 81), qRgb(255, 255, 255));

  JpegQualityDialog quality(75, nullptr);
  EXPECT_EQ(quality.windowTitle().toStdString(), "JPEG File Quality Dialog");
  quality.spin()->setValue(120);
  // The spin clamps its value: 120 comes back as 100, and 10 as 50.
  EXPECT_EQ(quality.quality(), 100);
  quality.spin()->setValue(10);
  EXPECT_EQ(quality.quality(), 50);
}

TEST(EditorFileDialogs, JpegQualityItemStoresTheSetting) {
  EditorUnderTest editor;
  editor.window->start();
  // answer schedules a zero-delay callback that runs inside the dialog's modal loop. The callback
  // checks that the spin opens at 75, sets the value, then accepts or rejects.
  auto answer = [](int value, bool ok) {
    QTimer::singleShot(0, [value, ok] {
      auto* dialog = qobject_cast<JpegQualityDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->spin()->value(), 75);
      dialog->spin()->setValue(value);
      ok ? dialog->accept() : dialog->reject();
    });
  };
  answer(88, false);
  editor.window->dispatch(50);
  // Rejecting stores nothing, not even the key.
  EXPECT_FALSE(editor.settings.has(kEditorSection, "JPG Quality"));
  answer(88, true);  // the dialog still opens with 75: the cancelled 88 was not kept
  editor.window->dispatch(50);
  EXPECT_EQ(editor.settings.readInt(kEditorSection, "JPG Quality", 0), 88);
}
