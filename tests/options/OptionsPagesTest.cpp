// The pages over a library opened for writing: what each control reads, and what OK writes.
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

#include "OptionsTestSupport.h"
#include "browse/BrowseFixture.h"
#include "options/DisplayInfoBoxes.h"
#include "options/NumberSpinEdit.h"
#include "options/OptionsPages.h"
#include "options/OptionsRules.h"

using namespace vlm;
using namespace vlmtest;

namespace {

struct WritableLibrary : ::testing::Test {
  // A host over a new library with these options set first (set with writing, the pages' options
  // reach the file, so every host gets its own).
  std::unique_ptr<FakeHost> host(const std::vector<std::pair<std::string, int>>& integers = {},
                                 const std::vector<std::pair<std::string, std::string>>& texts = {}) {
    std::string path = makeBrowseLibrary(tempDir(), {onePhoto()});
    auto h = std::make_unique<FakeHost>(settings);
    // EXPECT is used instead of ASSERT because this helper returns a value. If opening fails, the
    // store's last error is printed and the case goes on with that host.
    EXPECT_TRUE(h->openForWriting(path)) << h->store().lastError();
    // Each integer is narrowed to int16 before it is stored, so a value outside that range would
    // wrap. The cases here pass only small values.
    for (const auto& [name, value] : integers) h->store().VLM_SetIntegerOption(name, static_cast<std::int16_t>(value), false);
    for (const auto& [name, value] : texts) h->store().VLM_SetStringOption(name, value, false);
    return h;
  }
  // Every host in a test is built over this store. The General page test reads its values back
  // after OK, because those choices land here and not in the library.
  MemorySettingsStore settings;
};

// The edit is looked up by tab caption and control id. If it is missing, ASSERT_NE returns only
// from this helper, so the case fails but the calling test keeps running.
void typeInto(SheetUnderTest& s, const char* tab, int editId, const char* text) {
  auto* edit = s.control<QLineEdit>(tab, editId);
  ASSERT_NE(edit, nullptr);
  edit->setText(text);
}

// Each row of the table-driven test holds a label for the failure trace, options stored before the
// sheet opens, the tab to show, an action on the open sheet, and checks made on the host after OK.
struct PageCase {
  const char* what;
  std::vector<std::pair<std::string, int>> integers;
  std::vector<std::pair<std::string, std::string>> texts;
  const char* tab;
  std::function<void(SheetUnderTest&)> change;
  std::function<void(FakeHost&)> check;
};

// Every case builds a fresh host with its presets, shows its tab, applies its change, presses OK
// and checks the stored values. No case sees another case's library.
TEST_F(WritableLibrary, EachPageWritesWhatItsControlsSay) {
  const PageCase cases[] = {
      {"a typed 30 is stored as 50", {}, {}, "Quality", [](SheetUnderTest& s) { typeInto(s, "Quality", 1037, "30"); },
       [](FakeHost& h) { EXPECT_EQ(h.store().VLM_GetStringOption("JPEG_ThumbnailQuality", ""), "50"); }},
      {"120 is stored as 100", {}, {}, "Quality", [](SheetUnderTest& s) { typeInto(s, "Quality", 1039, "120"); },
       [](FakeHost& h) { EXPECT_EQ(h.store().VLM_GetStringOption("JPEG_FullScreenQuality", ""), "100"); }},
      {"text that is no number is stored as 50", {}, {}, "Quality",
       [](SheetUnderTest& s) { typeInto(s, "Quality", 1037, "abc"); },
       [](FakeHost& h) { EXPECT_EQ(h.store().VLM_GetStringOption("JPEG_ThumbnailQuality", ""), "50"); }},
      {"the original quality is also the high-resolution one", {}, {{"JPEG_HighResQuality", "60"}}, "Quality",
       [](SheetUnderTest& s) { typeInto(s, "Quality", 1045, "88"); },
       [](FakeHost& h) {
         // Typing 88 into edit 1045 writes both the original and the high-resolution quality,
         // replacing the preset 60. The thumbnail quality was never touched, yet it is still
         // written, as 75.
         EXPECT_EQ(h.store().VLM_GetStringOption("JPEG_OriginalQuality", ""), "88");
         EXPECT_EQ(h.store().VLM_GetStringOption("JPEG_HighResQuality", ""), "88");
         EXPECT_EQ(h.store().VLM_GetStringOption("JPEG_ThumbnailQuality", ""), "75");
       }},
      {"a delay of 90 reaches the show as 60", {}, {}, "Screen Show",
       [](SheetUnderTest& s) { typeInto(s, "Screen Show", 1051, "90"); },
       [](FakeHost& h) {
         // The clamped delay must reach two places: the values announced to the show and the
         // stored option. In both, the typed 90 becomes 60.
         const LibraryOption* delay = announcedShowValue(h, "PictureDelay");
         ASSERT_NE(delay, nullptr);
         EXPECT_EQ(delay->text, "60");
         EXPECT_EQ(h.store().VLM_GetStringOption("PictureDelay", ""), "60");
       }},
      {"a negative delay becomes 0", {}, {}, "Screen Show", [](SheetUnderTest& s) { typeInto(s, "Screen Show", 1051, "-5"); },
       [](FakeHost& h) { EXPECT_EQ(h.store().VLM_GetStringOption("PictureDelay", ""), "0"); }},
      {"a stored separator index outside the names selects the first", {{"Options_PV_SepValue", 9}}, {},
       "Picture Window", [](SheetUnderTest& s) { EXPECT_EQ(s.control<QComboBox>("Picture Window", 1258)->currentIndex(), 0); },
       [](FakeHost& h) { EXPECT_EQ(h.store().VLM_GetIntegerOption("Options_PV_SepValue", -1), 0); }},
      {"a stored separator string not in the list selects Semicolon", {}, {{"PictureShowSepString", "::"}},
       "Screen Show",
       [](SheetUnderTest& s) { EXPECT_EQ(s.control<QComboBox>("Screen Show", 1258)->currentText(), "Semicolon"); },
       [](FakeHost& h) { EXPECT_EQ(h.store().VLM_GetStringOption("PictureShowSepString", ""), "; "); }},
      {"a known separator string selects its name and the name's string is stored", {},
       {{"PictureShowSepString", " | "}}, "Screen Show",
       [](SheetUnderTest& s) {
         // The stored " | " is matched to its name "Vertical Bar". Switching to Tilde must then
         // store that name's own string, " ~ ".
         auto* combo = s.control<QComboBox>("Screen Show", 1258);
         EXPECT_EQ(combo->currentText(), "Vertical Bar");
         combo->setCurrentText("Tilde");
       },
       [](FakeHost& h) { EXPECT_EQ(h.store().VLM_GetStringOption("PictureShowSepString", ""), " ~ "); }},
      {"a transition outside the list selects the first", {{"PictureShowTranValue", 40}}, {}, "Screen Show",
       [](SheetUnderTest& s) { EXPECT_EQ(s.control<QComboBox>("Screen Show", 1267)->count(), 26); },
       [](FakeHost& h) { EXPECT_EQ(h.store().VLM_GetIntegerOption("PictureShowTranValue", -1), 0); }},
      {"one of the pair turns Save original on, and OK writes it to both", {{"SaveOriginalPictures", 0}, {"SaveHighResPictures", 1}},
       {}, "File Usage", [](SheetUnderTest& s) { EXPECT_TRUE(s.control<QCheckBox>("File Usage", 32782)->isChecked()); },
       [](FakeHost& h) {
         // One option of the pair being on is enough to check box 32782. OK then writes the box to
         // both options, so the one stored as 0 becomes 1.
         EXPECT_EQ(h.store().VLM_GetIntegerOption("SaveOriginalPictures", -1), 1);
         EXPECT_EQ(h.store().VLM_GetIntegerOption("SaveHighResPictures", -1), 1);
       }},
      {"the new-default pair is written to both", {{"SaveHiResAfterOrigEditing", 0}, {"ModifyHighResOnEdit", 0}}, {},
       "File Usage", [](SheetUnderTest& s) { s.control<QCheckBox>("File Usage", 1074)->setChecked(true); },
       [](FakeHost& h) {
         // Box 1074 feeds both options, so checking it turns both from 0 to 1.
         EXPECT_EQ(h.store().VLM_GetIntegerOption("SaveHiResAfterOrigEditing", -1), 1);
         EXPECT_EQ(h.store().VLM_GetIntegerOption("ModifyHighResOnEdit", -1), 1);
       }},
      {"replacing the original is kept off while originals are not saved", {{"SaveOriginalAfterEditing", 1}}, {},
       "File Usage", [](SheetUnderTest& s) { s.control<QCheckBox>("File Usage", 32782)->setChecked(false); },
       [](FakeHost& h) {
         // With originals off, OK stores the replace option as 0 even though 1 was preset. The
         // high-resolution flag follows the original box as well.
         EXPECT_EQ(h.store().VLM_GetIntegerOption("SaveOriginalAfterEditing", -1), 0);
         EXPECT_EQ(h.store().VLM_GetIntegerOption("SaveHighResPictures", -1), 0);
       }},
      {"the picture window's choices are written and the pane told", {}, {}, "Picture Window",
       [](SheetUnderTest& s) { s.control<QCheckBox>("Picture Window", 1007)->setChecked(true); },
       [](FakeHost& h) {
         // back() is the last announcement, so the PictureWindow topic must be the final one OK
         // sends, not merely one of them.
         EXPECT_EQ(h.store().VLM_GetIntegerOption("Options_PV_ColumnNames", -1), 1);
         ASSERT_FALSE(h.announced.empty());
         EXPECT_EQ(h.announced.back().topic, OptionsTopic::PictureWindow);
       }},
  };
  // The cases run in order. An ASSERT that fails inside a case returns from the whole test, so the
  // cases after it are skipped.
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto h = host(c.integers, c.texts);
    SheetUnderTest s(*h);
    // show returns false when the sheet refuses the switch. Each case needs its page loaded before
    // it changes anything.
    ASSERT_TRUE(s.show(c.tab));
    c.change(s);
    // accept runs the pages' saving. result() then shows whether the sheet closed as accepted,
    // which the save-option check can prevent.
    s.sheet->accept();
    EXPECT_EQ(s.sheet->result(), QDialog::Accepted);
    c.check(*h);
  }
}

TEST_F(WritableLibrary, ReplacingAndKeepingTheOriginalExcludeEachOther) {
  auto h = host({{"SaveOriginalAfterEditing", 0}, {"SaveHiResAfterOrigEditing", 1}});
  SheetUnderTest s(*h);
  ASSERT_TRUE(s.show("File Usage"));
  auto* replace = s.control<QCheckBox>("File Usage", 1072);
  auto* keep = s.control<QCheckBox>("File Usage", 1074);
  // The preset 1 for SaveHiResAfterOrigEditing shows here as box 1074 checked.
  ASSERT_TRUE(keep->isChecked());
  // Checking one box clears the other at once, with no OK or tab switch in between. The exclusion
  // works in both directions.
  replace->setChecked(true);
  EXPECT_FALSE(keep->isChecked());
  keep->setChecked(true);
  EXPECT_FALSE(replace->isChecked());
  // Turning one off leaves the other as it is.
  keep->setChecked(false);
  // Unchecking keep does not bring back the replace box that was cleared before.
  EXPECT_FALSE(replace->isChecked());
}

TEST_F(WritableLibrary, DependentControlsFollowTheirBoxAtOnce) {
  auto h = host();
  SheetUnderTest s(*h);
  ASSERT_TRUE(s.show("File Usage"));
  auto* fullScreen = s.control<QCheckBox>("File Usage", 1073);
  auto* size = s.control("File Usage", 1080);
  auto* original = s.control<QCheckBox>("File Usage", 32782);
  auto* jpeg = s.control("File Usage", 1069);
  // In a new library box 1073 starts checked, so the size control starts enabled.
  EXPECT_TRUE(size->isEnabled());
  fullScreen->setChecked(false);
  EXPECT_FALSE(size->isEnabled());
  // The JPEG control depends only on box 32782, so unchecking 1073 leaves it enabled.
  EXPECT_TRUE(jpeg->isEnabled());
  original->setChecked(false);
  EXPECT_FALSE(jpeg->isEnabled());
  // The size control is a button whose text includes a trailing space. That text stays while the
  // control is disabled.
  EXPECT_EQ(qobject_cast<QAbstractButton*>(size)->text(), "1280x1024 ");
}

TEST_F(WritableLibrary, NeitherSaveOptionKeepsThePageOnTabSwitchAndOnOk) {
  auto h = host();
  SheetUnderTest s(*h);
  ASSERT_TRUE(s.show("File Usage"));
  s.control<QCheckBox>("File Usage", 32782)->setChecked(false);
  s.control<QCheckBox>("File Usage", 1073)->setChecked(false);
  // With both save boxes off, leaving the page is refused and the current tab stays on File Usage.
  EXPECT_FALSE(s.show("Quality"));
  EXPECT_EQ(s.sheet->tabs()->currentIndex(), s.index("File Usage"));
  s.sheet->accept();
  // OK is refused as well. The sheet is not accepted and nothing is saved, so SaveFullScreen still
  // reads back the default -1.
  EXPECT_NE(s.sheet->result(), QDialog::Accepted);
  // Each refusal adds one report: one for the tab switch and one for OK.
  EXPECT_EQ(h->reports, (std::vector<QString>{kNoSaveOption, kNoSaveOption}));
  EXPECT_EQ(h->store().VLM_GetIntegerOption("SaveFullScreen", -1), -1);
  // One of the two is enough.
  s.control<QCheckBox>("File Usage", 1073)->setChecked(true);
  // With one box on again, the switch succeeds and no third report is added.
  EXPECT_TRUE(s.show("Quality"));
  EXPECT_EQ(h->reports.size(), 2u);
}

TEST_F(WritableLibrary, QualityEditTakesAnyTextAndItsButtonsStepWithinTheRange) {
  auto h = host({}, {{"JPEG_ThumbnailQuality", "99"}});
  SheetUnderTest s(*h);
  ASSERT_TRUE(s.show("Quality"));
  auto* spin = s.control<NumberSpinEdit>("Quality", 1038);
  ASSERT_NE(spin, nullptr);
  // The edit shows the stored text exactly as it was stored.
  EXPECT_EQ(spin->value(), "99");
  spin->stepBy(5);
  // Stepping 5 up from 99 stops at the top of the range, 100.
  EXPECT_EQ(spin->value(), "100");
  spin->setValue("30");
  EXPECT_EQ(spin->value(), "30");
  spin->stepBy(1);
  // setValue kept the out-of-range 30 as typed. The first step up from it lands on 50, the bottom
  // of the range, not on 31.
  EXPECT_EQ(spin->value(), "50");
}

TEST_F(WritableLibrary, OpeningQualityCopiesTheStoredSlideShowResizeIntoTheShow) {
  auto h = host({{"ResizeSlideShow", 1}});
  SheetUnderTest s(*h);
  // Nothing is announced before the Quality page is shown. The copy into the show happens when the
  // page first appears, not when the sheet is built.
  EXPECT_EQ(announcedShowValue(*h, "ResizeSlideShow"), nullptr);
  ASSERT_TRUE(s.show("Quality"));
  const LibraryOption* resize = announcedShowValue(*h, "ResizeSlideShow");
  ASSERT_NE(resize, nullptr);
  EXPECT_EQ(resize->integer, 1);
  // A changed choice reaches the show on OK too.
  s.control<QCheckBox>("Quality", 1003)->setChecked(false);
  s.sheet->accept();
  // After OK the show receives 0, and the stored option holds the same 0.
  EXPECT_EQ(announcedShowValue(*h, "ResizeSlideShow")->integer, 0);
  EXPECT_EQ(h->store().VLM_GetIntegerOption("ResizeSlideShow", -1), 0);
}

TEST_F(WritableLibrary, InfoFontStoresTheChosenFontAsTheListsBlock) {
  auto h = host();
  SheetUnderTest s(*h);
  ASSERT_TRUE(s.show("Info Font"));
  auto* face = s.control<QComboBox>("Info Font", 1283);
  auto* style = s.control<QComboBox>("Info Font", 1284);
  auto* size = s.control<QComboBox>("Info Font", 1285);
  // The font controls are enabled only because this library is writable; the read-only test
  // expects them disabled.
  ASSERT_TRUE(face->isEnabled());
  ASSERT_GT(face->count(), 0);
  // Every offered face comes back under its own name, which is what the list checks.
  for (int i = 0; i < face->count(); ++i) {
    // Each offered face must fit the stored field and must resolve to itself. Otherwise the name
    // that is stored would not match the family the list ends up using.
    QString offered = face->itemText(i);
    EXPECT_TRUE(faceFits(offered)) << offered.toStdString();
    EXPECT_EQ(QFontInfo(QFont(offered)).family(), offered);
  }
  // Fifteen sizes are offered, and typed size text is capped at 32 characters.
  EXPECT_EQ(size->count(), 15);
  EXPECT_EQ(size->lineEdit()->maxLength(), 32);
  // The last face is chosen, so a stored default or first face would fail the face comparison
  // below.
  QString chosen = face->itemText(face->count() - 1);
  face->setCurrentIndex(face->count() - 1);
  style->setCurrentText("Bold Italic");
  size->setCurrentText("12");
  s.control<QCheckBox>("Info Font", 1287)->setChecked(true);
  s.sheet->accept();
  OptionArray block = h->store().VLM_GetArrayOption("PhotoListBodyFont", 0);
  ListFont stored = decodeListFont(block);
  // The stored height depends on the screen's dpi, so the expected value comes from the sheet's
  // own logical dpi. For example, 12 at 96 dpi gives -16.
  int dpi = s.sheet->logicalDpiY();
  EXPECT_EQ(stored.height, heightForSize(12, dpi));
  EXPECT_LT(stored.height, 0);
  // "Bold Italic" is stored as weight 700 together with the italic flag. Box 1287 turns into the
  // underline flag.
  EXPECT_EQ(stored.weight, 700);
  EXPECT_TRUE(stored.italic);
  EXPECT_TRUE(stored.underline);
  EXPECT_EQ(QString::fromLatin1(stored.face.c_str()), chosen);
  ASSERT_FALSE(h->announced.empty());
  EXPECT_EQ(h->announced.back().topic, OptionsTopic::ListFont);

  // Opened again, the page shows what was stored.
  SheetUnderTest again(*h);
  // A second sheet over the same host reads the stored block back, so the height converts back to
  // size 12.
  ASSERT_TRUE(again.show("Info Font"));
  EXPECT_EQ(again.control<QComboBox>("Info Font", 1283)->currentText(), chosen);
  EXPECT_EQ(again.control<QComboBox>("Info Font", 1284)->currentText(), "Bold Italic");
  EXPECT_EQ(again.control<QComboBox>("Info Font", 1285)->currentText(), "12");
}

TEST_F(WritableLibrary, GeneralPageWritesItsSettingsAndTheLibrarysStartUpChoices) {
  auto h = host({{"VellumineStartupSort", 1}}, {{"StartupSortColumn", "Taken"}});
  SheetUnderTest s(*h);
  // The General page's controls are found by object name under tab 0, not by tab caption and id.
  auto* column = s.sheet->tabs()->widget(0)->findChild<QComboBox*>("StartupSortColumn");
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->currentText(), "Taken");
  EXPECT_TRUE(column->isEnabled());
  s.sheet->tabs()->widget(0)->findChild<QCheckBox*>("VellumineStartupFileName")->setChecked(true);
  s.sheet->tabs()->widget(0)->findChild<QAbstractButton*>("SortAscending")->setChecked(true);
  s.sheet->accept();
  // The General page's own choices go to the settings store. The window-size setting is written as
  // 0 even though it was never touched.
  EXPECT_EQ(settings.readInt(kSettingsSection, "VellumineStartupFileName", -1), 1);
  EXPECT_EQ(settings.readInt(kSettingsSection, "VellumineStartupLastUsedWindowSize", -1), 0);
  // Checking SortAscending turns the stored 1 into 2. The sort column is written back unchanged.
  EXPECT_EQ(h->store().VLM_GetIntegerOption("VellumineStartupSort", -1), 2);
  EXPECT_EQ(h->store().VLM_GetStringOption("StartupSortColumn", ""), "Taken");
}

TEST(OptionsRules, NumbersClampAndFontBlocksRoundTrip) {
  struct {
    const char* typed;
    const char* quality;
    const char* delay;
  } numbers[] = {{"30", "50", "30"}, {"120", "100", "60"}, {"abc", "50", "0"}, {" 75x", "75", "60"},
                 {"-3", "50", "0"},  {"99999999999999", "100", "60"}, {"", "50", "0"}};
  for (const auto& n : numbers) {
    // Tracing the table: " 75x" gives quality 75 and delay 60. An overflowing 99999999999999 is
    // capped at 100 and 60 instead of wrapping. Empty text, "abc" and "-3" all give quality 50 but
    // delay 0.
    EXPECT_EQ(clampedQuality(n.typed), n.quality) << n.typed;
    EXPECT_EQ(clampedDelay(n.typed), n.delay) << n.typed;
  }

  // A face of 33 bytes fills the field up to its terminator; the list reads it back whole.
  ListFont font{-16, 700, true, false, std::string(33, 'F')};
  // A 33-byte face survives encoding and decoding intact.
  EXPECT_EQ(decodeListFont(encodeListFont(font)).face, font.face);
  // The high byte of word 23 is the terminator that follows the 33 face bytes. A 34th byte would
  // not fit, which is why faceFits refuses 34 characters.
  EXPECT_EQ(encodeListFont(font)[23] >> 8, 0);
  EXPECT_TRUE(faceFits(QString(33, 'F')));
  EXPECT_FALSE(faceFits(QString(34, 'F')));
  // A face made of characters the stored field cannot hold is refused.
  EXPECT_FALSE(faceFits(QString::fromUtf8("\u6587\u6cc9\u9a7f")));
  // Converting 12 at 96 dpi gives -16, and -16 converts back to 12. A size of 0 gives 0, and an
  // enormous size is capped at -32767 rather than overflowing.
  EXPECT_EQ(heightForSize(12, 96), -16);
  EXPECT_EQ(sizeForHeight(-16, 96), 12);
  EXPECT_EQ(heightForSize(0, 96), 0);
  EXPECT_EQ(heightForSize(2000000000, 96), -32767);
}

}  // namespace
