// The sheet in the real main window: its tabs and title, the read-only library, no library, the
// display-information boxes, what reaches the panes and the show, and the settings file.
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "OptionsTestSupport.h"
#include "browse/BrowseFixture.h"
#include "browse/PhotoList.h"
#include "browse/PictureView.h"
#include "browse/SlideShowCommands.h"
#include "options/DisplayInfoBoxes.h"
#include "options/ExternalEditorPage.h"
#include "options/OptionsPages.h"
#include "options/OptionsRules.h"
#include "shell/CommandIds.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// The tab captions are listed in sheet order, with the mail tab at index 5. Some tests index this
// array by position.
const char* const kCaptions[] = {"General",  "File Usage", "Quality",         "Picture Window",
                                 "Screen Show", "E-Mail", "External Editor", "Info Font"};

// Visits every tab that has a page, in order.
void visitAll(SheetUnderTest& s) {
  // Showing each tab loads its page, because pages load only when first shown. The mail tab is
  // skipped because it has no page and is disabled.
  for (const char* caption : kCaptions)
    if (std::string(caption) != "E-Mail") {
      ASSERT_TRUE(s.show(caption)) << caption;
    }
}

TEST(OptionsSheet, TabsInOrderWithAPlaceholderForMailAndPagesLoadedWhenFirstShown) {
  BrowseWindow w;
  SheetUnderTest s(*w.window);
  ASSERT_EQ(s.sheet->tabs()->count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.sheet->tabs()->tabText(i), kCaptions[i]);
  // Without a page handed in, tab 5 stays disabled and holds no page.
  EXPECT_FALSE(s.sheet->tabs()->isTabEnabled(5));
  EXPECT_EQ(s.sheet->page(5), nullptr);
  EXPECT_EQ(s.sheet->windowTitle(), "Options");
  // The first tab counts as shown as soon as the sheet is built. Other tabs count only after show.
  EXPECT_TRUE(s.sheet->wasShown(0));
  EXPECT_FALSE(s.sheet->wasShown(2));
  ASSERT_TRUE(s.show("Quality"));
  EXPECT_TRUE(s.sheet->wasShown(2));

  // A page handed in takes the mail tab.
  struct MailPage final : OptionsPage {
    using OptionsPage::OptionsPage;
    // The counters let the test confirm that the sheet loaded and saved this page exactly once
    // each.
    void load() override { ++loads; }
    void save() override { ++saves; }
    int loads = 0, saves = 0;
  };
  MailPage* mail = nullptr;
  // The factory lambda builds the mail page and records it in mail, so the test can read its
  // counters after OK.
  OptionsPropertySheet withMail(*w.window, standardOptionsTabs(*w.window, [&mail](QWidget* parent) {
    return mail = new MailPage(parent);
  }), nullptr);
  ASSERT_NE(mail, nullptr);
  EXPECT_TRUE(withMail.tabs()->isTabEnabled(5));
  // Selecting tab 5 loads the page, and accept saves every shown page, which gives one load and
  // one save.
  withMail.tabs()->setCurrentIndex(5);
  withMail.accept();
  EXPECT_EQ(mail->loads, 1);
  EXPECT_EQ(mail->saves, 1);
}

TEST(OptionsSheet, CancelWritesNothingAndOkOnlyThePagesShown) {
  BrowseWindow w;
  SheetUnderTest s(*w.window);
  ASSERT_TRUE(s.show("External Editor"));
  s.control<QLineEdit>("External Editor", 1104)->setText("/usr/bin/gimp");
  // Cancel writes nothing, not even for the General page, which already counts as shown.
  s.sheet->reject();
  EXPECT_FALSE(w.settings.has(kSettingsSection, kExternalEditorSetting));
  EXPECT_FALSE(w.settings.has(kSettingsSection, "VellumineStartupFileName"));

  SheetUnderTest again(*w.window);
  // This sheet is accepted at once. Only General counts as shown, so its setting is written and
  // the editor setting is not.
  again.sheet->accept();
  // Only "General" was shown.
  EXPECT_TRUE(w.settings.has(kSettingsSection, "VellumineStartupFileName"));
  EXPECT_FALSE(w.settings.has(kSettingsSection, kExternalEditorSetting));
}

TEST(OptionsSheet, ReadOnlyLibraryDisablesWhatCannotBeKept) {
  BrowseWindow w;
  ASSERT_TRUE(w.open(makeBrowseLibrary(tempDir(), {onePhoto()})));
  SheetUnderTest s(*w.window);
  EXPECT_EQ(s.sheet->windowTitle(), kOptionsReadOnlyTitle);
  visitAll(s);
  // These File Usage controls are disabled, as are quality edit 1037 and the font controls.
  // Controls 1003, 1002 and 1051 stay enabled.
  for (int id : {32782, 1069, 1072, 1073, 1075, 1081}) EXPECT_FALSE(s.control("File Usage", id)->isEnabled()) << id;
  EXPECT_FALSE(s.control("Quality", 1037)->isEnabled());
  EXPECT_TRUE(s.control("Quality", 1003)->isEnabled());
  EXPECT_TRUE(s.control("Picture Window", 1002)->isEnabled());
  EXPECT_TRUE(s.control("Screen Show", 1051)->isEnabled());
  for (int id : {1283, 1284, 1285, 1286, 1287}) EXPECT_FALSE(s.control("Info Font", id)->isEnabled()) << id;
  // The startup sort box is disabled while the startup file-name box stays enabled.
  EXPECT_FALSE(s.sheet->tabs()->widget(0)->findChild<QCheckBox*>("VellumineStartupSort")->isEnabled());
  EXPECT_TRUE(s.sheet->tabs()->widget(0)->findChild<QCheckBox*>("VellumineStartupFileName")->isEnabled());
}

TEST(OptionsSheet, ReadOnlyLibraryKeepsTheListFontAndStartUpOptionsAfterOk) {
  BrowseWindow w;
  ASSERT_TRUE(w.open(makeBrowseLibrary(tempDir(), {onePhoto()})));
  // The font block and the list font are recorded first, so they can be compared after OK.
  OptionArray before = w.window->store().VLM_GetArrayOption("PhotoListBodyFont", 0);
  QFont listFont = w.panes->list().font();
  SheetUnderTest s(*w.window);
  ASSERT_TRUE(s.show("Info Font"));
  // The controls and the sample show the window's font, not the list's.
  EXPECT_EQ(s.control<QComboBox>("Info Font", 1283)->currentText(), QFontInfo(s.sheet->font()).family());
  EXPECT_EQ(s.control("Info Font", 1288)->font(), s.control("Info Font", 1288)->parentWidget()->font());
  s.sheet->accept();
  ASSERT_EQ(s.sheet->result(), QDialog::Accepted);
  // OK leaves the stored block and the list font unchanged. Neither the startup sort nor the
  // creation-date setting is written.
  EXPECT_EQ(w.window->store().VLM_GetArrayOption("PhotoListBodyFont", 0), before);
  EXPECT_EQ(w.panes->list().font(), listFont);
  EXPECT_FALSE(w.settings.has(kSettingsSection, "VellumineStartupSort"));
  EXPECT_FALSE(w.settings.has(kSettingsSection, "OptionFileCreationDate"));
}

TEST(OptionsSheet, WithoutALibraryOnlyTheSettingsStoreIsWritten) {
  BrowseWindow w;
  SheetUnderTest s(*w.window);
  visitAll(s);
  // The ternary maps each id to its tab caption: 32782 to File Usage, 1037 to Quality, and the
  // others to Picture Window.
  for (int id : {32782, 1037, 1002, 1258}) EXPECT_FALSE(s.control(kCaptions[id == 32782 ? 1 : id == 1037 ? 2 : 3], id)->isEnabled()) << id;
  EXPECT_FALSE(s.control("Screen Show", 1051)->isEnabled());
  EXPECT_FALSE(s.control("Info Font", 1283)->isEnabled());
  s.control<QLineEdit>("External Editor", 1104)->setText("/opt/editor");
  s.sheet->accept();
  ASSERT_EQ(s.sheet->result(), QDialog::Accepted);
  // With no library, the store stays empty and no library option is written into the settings file
  // instead. Only the settings-store values are written, such as the editor and the window size.
  EXPECT_TRUE(w.window->store().options().empty());
  for (const char* name : {"JPEG_ThumbnailQuality", "ResizePictureView", "Options_PV_SepValue", "SaveFullScreen"})
    EXPECT_FALSE(w.settings.has(kSettingsSection, name)) << name;
  EXPECT_EQ(w.settings.readString(kSettingsSection, kExternalEditorSetting, ""), "/opt/editor");
  EXPECT_TRUE(w.settings.has(kSettingsSection, "VellumineStartupLastUsedWindowSize"));
}

TEST(DisplayInfoBoxes, DateTimeColumnsGiveTwoBoxesAndReadBackFillsTheBlockFromTheFront) {
  BrowseWindow w;
  ASSERT_TRUE(w.open(makeBrowseLibrary(tempDir(), {onePhoto()})));
  // The {} fills the block with zeros. Entry 20 lies past the 18 code slots, so read-back must
  // keep it.
  OptionArray codes{};
  codes[0] = 'C';
  codes[1] = 'B' + 256;
  codes[20] = 77;  // beyond the 18 codes: kept as it was
  DisplayInfoBoxes boxes;
  boxes.build(infoBoxColumns(w.window->store()), codes, true);
  std::vector<std::pair<QString, bool>> seen;
  for (QCheckBox* box : boxes.columnBoxes()) seen.emplace_back(box->text(), box->isChecked());
  // Each box's checked state is set from the codes present in the block.
  EXPECT_EQ(seen, (std::vector<std::pair<QString, bool>>{
                      {"Place", false}, {"Taken(date)", false}, {"Taken(time)", true}, {"People", true}}));
  EXPECT_EQ(boxes.columnBoxes()[0]->objectName(), "178");
  EXPECT_EQ(boxes.fileNameBox()->objectName(), "182");
  EXPECT_EQ(boxes.fileNameBox()->text(), "File Name");
  EXPECT_TRUE(boxes.fileName());
  // Read-back packs the codes of the checked boxes from index 0 in box order, giving 'B', 'B'+256,
  // 'C'. Entry 20 keeps its 77.
  boxes.columnBoxes()[1]->setChecked(true);
  boxes.fileNameBox()->setChecked(false);
  OptionArray read = boxes.codes();
  OptionArray expected{};
  expected[0] = 'B';
  expected[1] = 'B' + 256;
  expected[2] = 'C';
  expected[20] = 77;
  EXPECT_EQ(read, expected);
  EXPECT_FALSE(boxes.fileName());
}

TEST(DisplayInfoBoxes, TwentyColumnsGiveEighteenBoxesAndAFileNameBoxThatIsSeen) {
  MemorySettingsStore settings;
  FakeHost host(settings);
  ASSERT_TRUE(host.openForWriting(makeManyColumnLibrary(tempDir(), 20)));
  SheetUnderTest s(host);
  ASSERT_TRUE(s.show("Picture Window"));
  auto* boxes = s.sheet->tabs()->currentWidget()->findChild<DisplayInfoBoxes*>();
  ASSERT_NE(boxes, nullptr);
  // Twenty columns produce only 18 boxes, the last one named "Column 18".
  ASSERT_EQ(boxes->columnBoxes().size(), 18u);
  EXPECT_EQ(boxes->columnBoxes().back()->text(), "Column 18");
  // Never chosen: every column the block holds is on.
  for (QCheckBox* box : boxes->columnBoxes()) EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
  // The sheet is sized to its hint and shown so that the geometry is real. The file-name box must
  // then lie inside the group and overlap no column box.
  s.sheet->resize(s.sheet->sizeHint());
  s.sheet->show();
  QCheckBox* fileName = boxes->fileNameBox();
  EXPECT_TRUE(fileName->isVisible());
  QRect inGroup(fileName->mapTo(boxes, QPoint(0, 0)), fileName->size());
  EXPECT_TRUE(boxes->rect().contains(inGroup)) << inGroup.y() << " " << boxes->rect().height();
  for (QCheckBox* box : boxes->columnBoxes())
    EXPECT_FALSE(QRect(box->mapTo(boxes, QPoint(0, 0)), box->size()).intersects(inGroup)) << box->text().toStdString();
  s.sheet->hide();
}

TEST(OptionsSheet, OkReachesThePicturePaneAndTheSlideShow) {
  BrowseWindow w;
  SlideShowCommands* show = attachSlideShow(*w.window, *w.panes);
  ASSERT_TRUE(w.open(makeBrowseLibrary(tempDir(), {onePhoto()})));
  // The show's delay is 6 before the sheet is opened.
  ASSERT_EQ(show->settings().delaySeconds, 6);
  ASSERT_NE(w.window->currentPhoto(), nullptr);
  QString shownBefore = w.panes->pictureView().informationText();
  SheetUnderTest s(*w.window);
  ASSERT_TRUE(s.show("Screen Show"));
  s.control<QLineEdit>("Screen Show", 1051)->setText("90");
  s.control<QComboBox>("Screen Show", 1267)->setCurrentIndex(5);
  s.control<QComboBox>("Screen Show", 1258)->setCurrentText("Tilde");
  ASSERT_TRUE(s.show("Picture Window"));
  // Information under the picture in the information view modes, with column names.
  s.control<QCheckBox>("Picture Window", 1003)->setChecked(true);
  s.control<QCheckBox>("Picture Window", 1007)->setChecked(true);
  s.sheet->accept();
  // The typed 90 reaches the show clamped to 60. Transition index 5 arrives as 5, and Tilde
  // arrives as " ~ ".
  EXPECT_EQ(show->settings().delaySeconds, 60);
  EXPECT_EQ(show->settings().transition, 5);
  EXPECT_EQ(show->settings().separator, " ~ ");
  // The read-only library keeps none of the show's values.
  EXPECT_EQ(w.window->store().VLM_GetStringOption("PictureDelay", "none"), "none");
  // Column names were turned on, so the information text under the picture changes and now
  // includes the "Place" column.
  EXPECT_NE(w.panes->pictureView().informationText(), shownBefore);
  EXPECT_TRUE(w.panes->pictureView().informationText().contains("Place")) << w.panes->pictureView().informationText().toStdString();
}

TEST(OptionsSheet, BrowseAcceptsOnlyProgramsForTheExternalEditor) {
  MemorySettingsStore settings;
  FakeHost host(settings);
  ExternalEditorPage page(host, nullptr);
  page.load();
  std::string dir = tempDir();
  QString text = QString::fromStdString(dir + "/notes.txt");
  QFile plain(text);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // chooseProgram stands in for the file dialog. A plain text file is refused with one report, and
  // save then writes an empty string instead of leaving the key absent.
  page.chooseProgram = [&](const QString&) { return text; };
  page.browseForProgram();
  ASSERT_EQ(host.reports.size(), 1u);
  page.save();
  EXPECT_EQ(settings.readString(kSettingsSection, kExternalEditorSetting, "?"), "");
  page.chooseProgram = [](const QString&) { return QString("/bin/sh"); };
  // /bin/sh is accepted: no report is added and the path is stored.
  page.browseForProgram();
  page.save();
  EXPECT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(settings.readString(kSettingsSection, kExternalEditorSetting, "?"), "/bin/sh");
}

TEST(OptionsSheet, SettingsWrittenByOkReadBackFromTheIniFile) {
  std::string dir = tempDir();
  std::string ini = dir + "/Vellumine.conf";
  std::unique_ptr<SettingsStore> settings = openIniSettings(ini);
  {
    // The window lives only inside this block. The file is flushed before the check script reads
    // it.
    MainWindow window(*settings);
    // Messages are discarded so that nothing waits on them during the test.
    window.showMessage = [](const QString&) {};
    attachBrowsing(window);
    ASSERT_TRUE(window.openLibraryByPath(QString::fromStdString(makeBrowseLibrary(dir, {onePhoto()}))));
    SheetUnderTest s(window);
    s.sheet->tabs()->widget(0)->findChild<QCheckBox*>("VellumineStartupFileName")->setChecked(true);
    ASSERT_TRUE(s.show("Picture Window"));
    s.control<QComboBox>("Picture Window", 1258)->setCurrentIndex(4);
    ASSERT_TRUE(s.show("External Editor"));
    // A path with letters outside Latin-1 goes in as its UTF-8 bytes.
    s.control<QLineEdit>("External Editor", 1104)->setText(QString::fromUtf8("/opt/\u0440\u0435\u0434/edit"));
    s.sheet->accept();
    settings->flush();
  }
  // The check script reads the ini file, and exit status 0 means the expected values were found.
  std::string command = std::string("python3 ") + VLM_INI_CHECK + " '" + ini + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  // Positive control: the check fails on a file without those values.
  std::string empty = dir + "/empty.conf";
  QFile f(QString::fromStdString(empty));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // This file holds only VellumineStartupFileName=0. The check must fail on it, which shows it
  // really inspects the values.
  f.write("[Vellumine]\nVellumineStartupFileName=0\n");
  f.close();
  EXPECT_NE(std::system((std::string("python3 ") + VLM_INI_CHECK + " '" + empty + "' 2>/dev/null").c_str()), 0);
}

}  // namespace

namespace {

TEST(OptionsSheet, TheSaveOptionCheckRunsOnTheDisabledPageOfAReadOnlyLibrary) {
  BrowseWindow w;
  // The library is built with all three save options off.
  ASSERT_TRUE(w.open(makeBrowseLibrary(tempDir(), {onePhoto()},
                                       {{"SaveOriginalPictures", 0}, {"SaveHighResPictures", 0}, {"SaveFullScreen", 0}})));
  SheetUnderTest s(*w.window);
  ASSERT_TRUE(s.show("File Usage"));
  // Box 1073 is disabled on a read-only library, yet the save-option check still refuses both the
  // tab switch and OK.
  EXPECT_FALSE(s.control("File Usage", 1073)->isEnabled());
  // Earlier messages are cleared, so only the two refusals are compared.
  w.messages.clear();
  EXPECT_FALSE(s.show("Quality"));
  s.sheet->accept();
  EXPECT_NE(s.sheet->result(), QDialog::Accepted);
  EXPECT_EQ(w.messages, (std::vector<QString>{kNoSaveOption, kNoSaveOption}));
  // Cancel still closes the sheet.
  s.sheet->reject();
  // Cancel closes the sheet as Rejected even while OK is being refused.
  EXPECT_EQ(s.sheet->result(), QDialog::Rejected);
}

TEST(OptionsSheet, AnnouncedListFontIsAppliedByTheList) {
  BrowseWindow w;
  ASSERT_TRUE(w.open(makeBrowseLibrary(tempDir(), {onePhoto()})));
  // A face that is not installed: applying it puts the list's own font in its place.
  OptionArray missing = encodeListFont({-15, 400, false, false, "No Such Family Anywhere"});
  // A block naming a face that is not installed is stored, then the ListFont topic is announced
  // with no further values.
  w.window->store().VLM_SetArrayOption("PhotoListBodyFont", missing, false);
  w.window->announceOptions({OptionsTopic::ListFont, {}});
  // The list writes back the font it actually uses, so the stored face is the list's resolved
  // family and not the missing name.
  ListFont applied = decodeListFont(w.window->store().VLM_GetArrayOption("PhotoListBodyFont", 0));
  EXPECT_EQ(QString::fromLatin1(applied.face.c_str()), QFontInfo(w.panes->list().font()).family());
}

}  // namespace
