// The browsing panes over a real library: sorting, view modes, grid selection, filters, hiding,
// and what the picture view and grid draw.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QFontInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "BrowseFixture.h"
#include "browse/FilterDialogs.h"
#include "browse/PhotoList.h"
#include "browse/PhotoSorter.h"
#include "browse/PictureView.h"
#include "browse/ThumbnailViewer.h"
#include "engine/BlockFormat.h"
#include "engine/LibraryStore.h"
#include "image/CIDImage.h"
#include "image/ImageFormat.h"
#include "shell/CommandIds.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// JPEG keeps flat colours within a few levels.
bool near(QColor a, QColor b) {
  // Allows 8 levels per channel. Colours the widgets paint themselves are compared exactly
  // instead.
  return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

using Names = std::vector<std::string>;

// Library order b, a, d, c, e differs from name order, so each sort shows. Place holds both "Rome"
// and "rome" to show case; b and e share a date and differ only in time; a falls on February 29,
// 2000; c has no place and no date; b and c have sound.
std::vector<PhotoSpec> fivePhotos() {
  return {
      {"b.jpg", "Rome", 2000, 6, 30, 3601, {"Anna", "Ben"}, true, Qt::red},
      {"a.jpg", "Paris", 2000, 2, 29, 0, {"Ben"}, false, Qt::green},
      {"d.jpg", "rome", 1999, 12, 31, 0, {}, false, Qt::blue},
      {"c.jpg", "", 0, 0, 0, 0, {"Carl"}, true, Qt::yellow},
      {"e.jpg", "Rome", 2000, 6, 30, 100, {"Anna"}, false, Qt::white},
  };
}

struct Browse : ::testing::Test {
  // dir is declared before browse, so the directory exists before the window; TearDown removes it
  // after each test.
  std::string dir = tempDir();
  BrowseWindow browse;
  void TearDown() override { std::filesystem::remove_all(dir); }
  void openFive(const std::vector<std::pair<std::string, int>>& ints = {},
                const std::vector<std::pair<std::string, std::string>>& strings = {}) {
    // An ASSERT inside a helper returns only from the helper, so the calling test goes on unless
    // it checks for a fatal failure. The message carries the window's own open-failure text.
    ASSERT_TRUE(browse.open(makeBrowseLibrary(dir, fivePhotos(), ints, strings))) << browse.window->openFailure().toStdString();
  }
  int columnOf(const char* header) {
    // Columns are found by header text so tests don't depend on positions; -1 means no header
    // matched.
    for (int c = 0; c < browse.panes->model().columnCount(); ++c)
      if (browse.panes->model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == header) return c;
    return -1;
  }
};

// The six columns are two fixed ones, the three library columns in creation order, and the file
// name last. The date cell shows the date and the time on two lines. The count label has spaces on
// both sides. After opening, the first photo is current and view mode 3 goes with the checked
// large-thumbnails-with-info action.
TEST_F(Browse, FillListsEveryPhotoInLibraryOrderWithItsColumns) {
  openFive();
  EXPECT_EQ(browse.listedNames(), (Names{"b.jpg", "a.jpg", "d.jpg", "c.jpg", "e.jpg"}));
  PhotoListModel& model = browse.panes->model();
  ASSERT_EQ(model.columnCount(), 6);
  QStringList headers;
  for (int c = 0; c < 6; ++c) headers << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  EXPECT_EQ(headers, (QStringList{"Picture", "Snd", "Place", "Taken", "People", "Filename"}));
  EXPECT_EQ(model.cellText(0, 3), "6/30/2000\n1:00:00 AM");
  EXPECT_EQ(model.cellText(0, 4), "Anna, Ben");
  EXPECT_EQ(browse.count(), " 5 of 5 ");
  EXPECT_EQ(browse.window->currentPhoto()->name, "b.jpg");
  EXPECT_EQ(browse.panes->viewMode(), 3);
  EXPECT_TRUE(browse.window->action(cmd::LargeThumbnailsInfo)->isChecked());
}

TEST_F(Browse, HeaderClicksSortDescendingFirstThenAscendingAndPictureDoesNothing) {
  openFive();
  PhotoList& list = browse.panes->list();
  int filename = columnOf("Filename"), taken = columnOf("Taken"), sound = columnOf("Snd"), place = columnOf("Place");
  // A first click on a column sorts it descending, e to a; the second click reverses it.
  emit list.headerClicked(filename);
  EXPECT_EQ(browse.listedNames(), (Names{"e.jpg", "d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
  emit list.headerClicked(filename);
  EXPECT_EQ(browse.listedNames(), (Names{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
  emit list.headerClicked(0);
  EXPECT_EQ(browse.listedNames(), (Names{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
  // Date/Time compares year, month, day, then time; the newest first.
  emit list.headerClicked(taken);
  // b and e share 6/30/2000 and b's later time puts it first, then a (2000), then d (1999); c,
  // with no date, is last.
  EXPECT_EQ(browse.listedNames(), (Names{"b.jpg", "e.jpg", "a.jpg", "d.jpg", "c.jpg"}));
  emit list.headerClicked(taken);
  EXPECT_EQ(browse.listedNames(), (Names{"c.jpg", "d.jpg", "a.jpg", "e.jpg", "b.jpg"}));
  // Text compares bytes, case-sensitively ("Rome" < "rome"); equal keys keep their order.
  emit list.headerClicked(place);
  // Ties keep the order the list had just before the click, not library order. e came before b
  // after the ascending date sort, so descending Place gives d (rome), e, b (Rome), a (Paris), c
  // (empty), and ascending gives c, a, e, b, d.
  EXPECT_EQ(browse.listedNames(), (Names{"d.jpg", "e.jpg", "b.jpg", "a.jpg", "c.jpg"}));
  emit list.headerClicked(place);
  EXPECT_EQ(browse.listedNames(), (Names{"c.jpg", "a.jpg", "e.jpg", "b.jpg", "d.jpg"}));
  emit list.headerClicked(sound);
  // Only the first row is checked, because b and c both have sound and their order is not pinned
  // down.
  EXPECT_EQ(browse.panes->model().photoAt(0)->sound != 0, true);
}

TEST_F(Browse, StartupSortNeedsTheExactColumnName) {
  // With the column named exactly "Place", the list opens in ascending Place order: c (empty), a,
  // then b and e in library order, then d. With "place", nothing matches and library order stays.
  openFive({{"VellumineStartupSort", 2}}, {{"StartupSortColumn", "Place"}});
  EXPECT_EQ(browse.listedNames(), (Names{"c.jpg", "a.jpg", "b.jpg", "e.jpg", "d.jpg"}));
  // makeBrowseLibrary always writes browse.vlm into the directory, so a fresh directory is made
  // for the second library.
  std::filesystem::remove_all(dir);
  dir = tempDir();
  openFive({{"VellumineStartupSort", 2}}, {{"StartupSortColumn", "place"}});
  EXPECT_EQ(browse.listedNames(), (Names{"b.jpg", "a.jpg", "d.jpg", "c.jpg", "e.jpg"}));
}

TEST_F(Browse, HideSwapAndUndoChangeOnlyTheListedSet) {
  openFive();
  QItemSelectionModel& selection = browse.panes->selection();
  PhotoListModel& model = browse.panes->model();
  // Rows 1 and 3 are a and c. After they are hidden, the count reads listed of total and no photo
  // is current.
  selection.select(model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selection.select(model.index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  browse.window->runCommand(cmd::HideSelection);
  EXPECT_EQ(browse.listedNames(), (Names{"b.jpg", "d.jpg", "e.jpg"}));
  EXPECT_EQ(browse.count(), " 3 of 5 ");
  EXPECT_EQ(browse.window->currentPhoto(), nullptr);
  // Swapping shows only the hidden photos and hides the rest; a second swap restores the set. Undo
  // brings back all five in library order.
  browse.window->runCommand(cmd::SwapHidden);
  EXPECT_EQ(browse.listedNames(), (Names{"a.jpg", "c.jpg"}));
  browse.window->runCommand(cmd::SwapHidden);
  EXPECT_EQ(browse.listedNames(), (Names{"b.jpg", "d.jpg", "e.jpg"}));
  browse.window->runCommand(cmd::UndoFilters);
  EXPECT_EQ(browse.listedNames(), (Names{"b.jpg", "a.jpg", "d.jpg", "c.jpg", "e.jpg"}));
  EXPECT_EQ(browse.count(), " 5 of 5 ");
}

TEST_F(Browse, FiltersKeepSubsetsAndKeepTheSort) {
  openFive();
  const LibraryFacade& library = *browse.panes->library();
  std::vector<ListColumn> columns = library.columns();
  auto names = [](const std::vector<DirectoryInfo*>& photos) {
    Names out;
    for (auto* p : photos) out.push_back(p->name);
    return out;
  };
  // The dialogs filter the rows they are given and report kept(), leaving the panes unchanged.
  // Here columns 0, 1 and 2 are Place, Taken and People.
  WordsFilterDialog words(library, columns[0], browse.panes->model().rows());
  words.apply("Rome Paris", WordsFilterDialog::Any);
  EXPECT_EQ(names(words.kept()), (Names{"b.jpg", "a.jpg", "e.jpg"}));
  words.apply("rome", WordsFilterDialog::Any);
  // Case matters: only d has "rome".
  EXPECT_EQ(names(words.kept()), (Names{"d.jpg"}));

  ItemFilterDialog items(library, columns[2], browse.panes->model().rows());
  items.apply({"Anna", "Ben"}, ItemFilterDialog::All);
  EXPECT_EQ(names(items.kept()), (Names{"b.jpg"}));
  // None with an empty list keeps all five.
  items.apply({}, ItemFilterDialog::None);
  EXPECT_EQ(names(items.kept()).size(), 5u);

  DateRangeFilterDialog dates(library, columns[1], browse.panes->model().rows(), 2026);
  // An invalid date makes apply return false and leaves the message line set.
  EXPECT_FALSE(dates.apply("13/1/2000", ""));
  EXPECT_EQ(dates.messageLine(), "Dates are not in valid formats");
  ASSERT_TRUE(dates.apply("6/2000", "6/2000"));
  // June 2000 keeps b and e, both on 6/30; a (February 29) and d (1999) fall outside.
  EXPECT_EQ(names(dates.kept()), (Names{"b.jpg", "e.jpg"}));
  ASSERT_TRUE(dates.apply("3/2000", "2000"));  // 2/29 counts as 3/1
  EXPECT_EQ(names(dates.kept()), (Names{"b.jpg", "a.jpg", "e.jpg"}));
  ASSERT_TRUE(dates.apply("", ""));
  // Both ends empty keeps only the photo with no date, c.
  EXPECT_EQ(names(dates.kept()), (Names{"c.jpg"}));

  // A refill keeps the sort column and direction.
  emit browse.panes->list().headerClicked(columnOf("Filename"));
  browse.panes->refill(words.kept());
  EXPECT_EQ(browse.listedNames(), (Names{"d.jpg"}));
  // After refilling with a single row and undoing, all five come back in descending file-name
  // order. The sort outlives both the refill and the undo.
  browse.panes->refill({browse.panes->model().rows()[0]});
  browse.window->runCommand(cmd::UndoFilters);
  EXPECT_EQ(browse.listedNames(), (Names{"e.jpg", "d.jpg", "c.jpg", "b.jpg", "a.jpg"}));
}

TEST_F(Browse, FilterMenuAndComboFollowTheColumns) {
  openFive();
  QStringList filterItems;
  for (QAction* a : browse.window->filterMenu()->actions())
    if (!a->isSeparator()) filterItems << a->text() + "=" + a->objectName();
  EXPECT_EQ(filterItems, (QStringList{"Hide selection(s)=32800", "Filter by Place=145", "Filter by Taken=146",
                                      "Filter by People=147", "Swap hidden for selected=32862",
                                      "Undo all filters=32780"}));
  QComboBox* combo = browse.window->filterCombo();
  // The combo has one item per library column and starts at the first.
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(2), "Filter by People");
  EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(Browse, GridClicksFollowShiftAndControlRules) {
  std::vector<PhotoSpec> many;
  // Twenty photos give two full rows of eight and a partly filled third row of four.
  for (int i = 0; i < 20; ++i) many.push_back({"p" + std::to_string(100 + i), "", 0, 0, 0, 0, {}, false, Qt::gray});
  ASSERT_TRUE(browse.open(makeBrowseLibrary(dir, many)));
  browse.window->runCommand(cmd::SmallThumbnails);
  ThumbnailViewer& grid = browse.panes->grid();
  // Adding the scroll-bar width leaves a 700-wide viewport, which gives 8 columns of 87 x 65 as in
  // the GridLayout test. cell(i) is a point 3 pixels inside cell i.
  grid.resize(700 + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent), 400);
  grid.refresh();
  ASSERT_EQ(grid.layout().columns, 8);
  auto cell = [&](int i) { return QPoint((i % 8) * 87 + 3, (i / 8) * 65 + 3); };
  auto selectedRows = [&]() {
    std::vector<int> rows;
    for (const QModelIndex& index : browse.panes->selection().selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  // A plain click on 3 sets the anchor. A shift-click on 6 selects 3 to 6 and makes 6 current.
  grid.clickAt(cell(3), Qt::NoModifier, false);
  grid.clickAt(cell(6), Qt::ShiftModifier, false);
  EXPECT_EQ(selectedRows(), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(browse.window->currentPhoto()->name, "p106");
  grid.clickAt(cell(1), Qt::ShiftModifier, false);  // the anchor stays 3
  EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2, 3}));
  // Control toggles a single cell without moving the range: it adds 10, then removes 2.
  grid.clickAt(cell(10), Qt::ControlModifier, false);
  EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2, 3, 10}));
  grid.clickAt(cell(2), Qt::ControlModifier, false);
  EXPECT_EQ(selectedRows(), (std::vector<int>{1, 3, 10}));
  // With both Control and Shift, the click selects only 5, as a plain click would.
  grid.clickAt(cell(5), Qt::ControlModifier | Qt::ShiftModifier, false);
  EXPECT_EQ(selectedRows(), (std::vector<int>{5}));
  grid.clickAt(QPoint(7 * 87 + 3, 2 * 65 + 3), Qt::NoModifier, false);  // below the partly filled row
  EXPECT_EQ(selectedRows(), (std::vector<int>{19}));
}

TEST_F(Browse, ViewModesGiveTheirPaneTheWholeHeight) {
  openFive();
  // The window is shown and events are processed so that visibility and splitter sizes are real.
  browse.window->show();
  QApplication::processEvents();
  QSplitter* inner = browse.window->innerSplitter();
  browse.window->runCommand(cmd::LargeThumbnails);
  EXPECT_TRUE(browse.panes->grid().isVisible());
  EXPECT_FALSE(browse.panes->list().isVisible());
  // The grid-only mode collapses one splitter slot to 0. A list mode with small thumbnails
  // collapses the other and gives rows 65 tall with a 100-wide picture column.
  EXPECT_EQ(inner->sizes()[0], 0);
  browse.window->runCommand(cmd::SmallThumbnailsInfo);
  EXPECT_TRUE(browse.panes->list().isVisible());
  EXPECT_EQ(browse.panes->list().verticalHeader()->defaultSectionSize(), 65);
  EXPECT_EQ(browse.panes->list().columnWidth(0), 100);
  EXPECT_EQ(inner->sizes()[1], 0);
}

TEST_F(Browse, PictureViewDrawsThePictureCentredOnDarkBlueAndMessagesWithout) {
  browse.window->show();
  QApplication::processEvents();
  PictureView& view = browse.panes->pictureView();
  // Before any library is open, the view shows a text message instead of a picture.
  EXPECT_EQ(view.message(), "No database is open\n\nSelect \"File-->New\" or \"File-->Open\" to start");
  openFive();
  view.resize(800, 600);
  view.showPhoto(browse.panes->model().photoAt(0));
  QApplication::processEvents();
  QImage shot = view.viewport()->grab().toImage();
  QPoint centre(shot.width() / 2, shot.height() / 2);
  // The corner shows the dark blue ground exactly, while the centre shows b.jpg's red picture
  // within JPEG tolerance.
  EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(0, 0, 64));
  EXPECT_TRUE(near(QColor(shot.pixel(centre)), QColor(Qt::red))) << QColor(shot.pixel(centre)).name().toStdString();
  EXPECT_TRUE(view.informationText().isEmpty());  // mode 3 with default settings: no text
  // Thumbnail-only modes show the text: every column and the file name, "; " between.
  browse.window->runCommand(cmd::SmallThumbnails);
  view.showPhoto(browse.panes->model().photoAt(0));
  EXPECT_EQ(view.informationText(), "Rome; 6/30/2000 1:00:00 AM; Anna, Ben; b.jpg");
  // With nothing selected and a null photo, the view falls back to a message.
  browse.panes->selection().clear();
  view.showPhoto(nullptr);
  EXPECT_EQ(view.message(), "No image selected");
}

TEST_F(Browse, GridCellsAreFramedAndHoldTheirThumbnails) {
  openFive();
  browse.window->show();
  browse.window->runCommand(cmd::LargeThumbnails);
  ThumbnailViewer& grid = browse.panes->grid();
  QApplication::processEvents();
  QImage shot = grid.viewport()->grab().toImage();
  const GridLayout& layout = grid.layout();
  // Cell 1 (green, not focused): dark blue, slate, grey, slate frames around the picture.
  QPoint origin(layout.cellWidth, 0);
  EXPECT_EQ(QColor(shot.pixel(origin + QPoint(0, 10))), QColor(0, 0, 64));
  EXPECT_EQ(QColor(shot.pixel(origin + QPoint(1, 10))), QColor(64, 64, 70));
  EXPECT_EQ(QColor(shot.pixel(origin + QPoint(2, 10))), QColor(128, 128, 134));
  EXPECT_TRUE(near(QColor(shot.pixel(origin + QPoint(layout.cellWidth / 2, layout.cellHeight / 2))), QColor(Qt::green)));
  // Cell 0 is focused: grey, white, white, grey.
  EXPECT_EQ(QColor(shot.pixel(1, 10)), QColor(Qt::white));
  EXPECT_EQ(QColor(shot.pixel(2, 10)), QColor(Qt::white));
  // Right of the last cell: dark blue ground.
  EXPECT_EQ(QColor(shot.pixel(shot.width() - 1, shot.height() - 1)), QColor(0, 0, 64));
}

}  // namespace

namespace {

TEST_F(Browse, BodyFontThatIsNotInstalledIsReplacedByTheListFont) {
  // The library is written with a body-font option naming a face that is not installed, then
  // opened in the window. Afterwards the stored option names the list's actual font family, and
  // word 0 is not zero.
  std::string path = makeBrowseLibrary(dir, fivePhotos());
  {
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path));
    std::array<std::int16_t, 24> block{};
    block[0] = -13;
    block[4] = 700;
    const char face[] = "NoSuchFontFaceHere";
    // The face is packed two characters to each 16-bit word from index 7, the first in the low
    // byte, so "N" and "o" share block[7]. The condition i + 1 < sizeof face skips the terminating
    // zero, and the words after the name stay zero.
    for (std::size_t i = 0; i + 1 < sizeof face; ++i)
      block[7 + i / 2] = static_cast<std::int16_t>(static_cast<std::uint16_t>(block[7 + i / 2]) |
                                                   static_cast<std::uint8_t>(face[i]) << (i % 2 ? 8 : 0));
    ASSERT_TRUE(store.VLM_SetArrayOption("PhotoListBodyFont", block, true));
  }
  ASSERT_TRUE(browse.open(path));
  auto stored = browse.panes->library()->arrayOption("PhotoListBodyFont", 0);
  std::string face;
  // The name is unpacked the same way, stopping at the first zero word or at index 24. A zero high
  // byte adds no character.
  for (int i = 7; i < 24 && stored[i]; ++i) {
    face += static_cast<char>(stored[i] & 0xFF);
    if (stored[i] >> 8) face += static_cast<char>((stored[i] >> 8) & 0xFF);
  }
  EXPECT_NE(face, "NoSuchFontFaceHere");
  EXPECT_EQ(QString::fromStdString(face), QFontInfo(browse.panes->list().font()).family());
  EXPECT_NE(stored[0], 0);
}

}  // namespace

namespace {

// Home and End move to the first and last photo in the list (the grid does the same); a thumbnail
// mode scrolls the current photo into view.
TEST_F(Browse, HomeEndAndModeChangesKeepTheCurrentPhotoInReach) {
  std::vector<PhotoSpec> many;
  // Forty photos are too many to show on one screen. Only the name and place are given; the other
  // fields keep their defaults.
  for (int i = 0; i < 40; ++i) many.push_back({"p" + std::to_string(100 + i) + ".jpg", "Place " + std::to_string(i)});
  ASSERT_TRUE(browse.open(makeBrowseLibrary(dir, many)));
  browse.window->resize(900, 500);
  browse.window->show();
  QApplication::processEvents();
  browse.window->runCommand(cmd::LargeThumbnailsInfo);
  PhotoList& list = browse.panes->list();
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_End);
  EXPECT_EQ(browse.panes->selection().currentIndex().row(), 39);
  // End moves to row 39 while leaving the horizontal scroll bar at 0.
  EXPECT_EQ(list.horizontalScrollBar()->value(), 0) << "End must not scroll sideways";
  QTest::keyClick(&list, Qt::Key_Home);
  EXPECT_EQ(browse.panes->selection().currentIndex().row(), 0);
  // End is pressed again so the last photo is current before the switch to the grid.
  QTest::keyClick(&list, Qt::Key_End);

  browse.window->runCommand(cmd::SmallThumbnails);
  QApplication::processEvents();
  ThumbnailViewer& grid = browse.panes->grid();
  EXPECT_EQ(browse.panes->selection().currentIndex().row(), 39);
  EXPECT_GT(grid.verticalScrollBar()->value(), 0) << "the last photo is off the first screen";
  // The last photo is in the grid's last row, so the grid is scrolled all the way down.
  EXPECT_EQ(grid.verticalScrollBar()->value(), grid.verticalScrollBar()->maximum());
}

// A camera stores a portrait photo lying on its side with Exif orientation 6: the original window
// shows it standing, red (the stored left half) on top, blue below; lying, both would be beside
// each other in the middle with the window's dark blue above and below.
TEST_F(Browse, OriginalWindowShowsTheOriginalUpright) {
  // The library is made first, then reopened for writing so that the rotated JPEG can be stored
  // between beginUpdate and commitUpdate.
  std::string path = makeBrowseLibrary(dir, {{"side.jpg", "", 0, 0, 0, 0, {}, false, Qt::green}});
  {
    CIDImage lying;
    // The image is 40 x 20 with three bytes per pixel: the left 20 columns are red and the right
    // 20 blue.
    ASSERT_EQ(lying.allocate(40, 20), 0);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        std::uint8_t* px = lying.pixels() + (y * 40 + x) * 3;
        px[0] = x < 20 ? 255 : 0;
        px[2] = x < 20 ? 0 : 255;
      }
    // "Exif\0\0", a little-endian TIFF header, one directory with Orientation (SHORT) = 6.
    lying.setExifBlock({'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                        0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0});
    std::vector<std::uint8_t> jpeg;
    ASSERT_EQ(lying.encode(imgtype::kJpeg, 95, jpeg), 0);
    // The JPEG gets the same count-prefixed shape that jpegContent builds in the fixture.
    std::vector<std::uint8_t> content(4 + jpeg.size());
    writeU32(content.data(), std::uint32_t(jpeg.size()));
    std::copy(jpeg.begin(), jpeg.end(), content.begin() + 4);
    LibraryStore store;
    ASSERT_TRUE(store.VLM_OpenLibraryForWriting(path)) << store.lastError();
    DirectoryInfo* photo = store.VLM_FindEntry("side.jpg", false);
    ASSERT_NE(photo, nullptr);
    store.beginUpdate();
    ASSERT_TRUE(store.VLM_PutFile(1, content, *photo, 0)) << store.lastError();
    ASSERT_TRUE(store.commitUpdate()) << store.lastError();
  }
  ASSERT_TRUE(browse.open(path)) << browse.window->openFailure().toStdString();
  browse.window->show();
  browse.panes->selection().select(browse.panes->model().index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  browse.window->runCommand(cmd::ViewOriginalImage);
  QWidget* window = nullptr;
  // The original window is found among the top-level widgets by its object name; if several match,
  // the last one wins.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "OriginalImage") window = w;
  ASSERT_NE(window, nullptr);
  QImage shot = window->grab().toImage();
  window->close();
  // The window is 500 x 400. Red is checked near the top centre (250, 50) and blue near the bottom
  // centre (250, 350), with tolerance because both are JPEG.
  ASSERT_EQ(shot.size(), QSize(500, 400));
  EXPECT_TRUE(near(QColor(shot.pixel(250, 50)), QColor(Qt::red))) << QColor(shot.pixel(250, 50)).name().toStdString();
  EXPECT_TRUE(near(QColor(shot.pixel(250, 350)), QColor(Qt::blue))) << QColor(shot.pixel(250, 350)).name().toStdString();
  EXPECT_EQ(QColor(shot.pixel(20, 200)), QColor(0, 0, 64));  // a standing picture leaves the sides free
}

}  // namespace
