// The layouts dialog offscreen over a writable test library, and the open and save outcomes
// through the same storage code.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "LayoutTestSupport.h"
#include "engine/LibraryStore.h"
#include "engine/Messages.h"
#include "layout/LayoutDocument.h"
#include "layout/LayoutPage.h"
#include "layout/stream/LayoutStorage.h"
#include "layout/stream/LayoutStream.h"
#include "layout/ui/LayoutsDialog.h"

namespace {

using namespace vlm::layout;

class LayoutsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array; a
    // fresh directory keeps each test's library apart.
    char pattern[] = "/tmp/vlm-layouts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/lib.vlm";
    // Opened with true so layouts can be stored; the delete and save tests later reopen it with
    // false to get the engine's write refusal.
    ASSERT_TRUE(store_.VLM_OpenLibrary(path_, true)) << store_.lastError();
    // This photo entry takes the name photo.jpg, which the save test expects the dialog to reject
    // as already in use.
    ASSERT_NE(store_.VLM_CreateEntry("photo.jpg", false), nullptr);
    std::string error;
    // Stored unsorted and in mixed case. Each layout holds one record whose left edge is its
    // name's first character code, so a reopened page shows which layout it came from.
    for (const char* name : {"beta", "Alpha", "gamma"})
      ASSERT_TRUE(storeLayout(store_, name, streamOf(name[0]), error)) << error;
  }
  void TearDown() override {
    store_.VLM_CloseLibrary();
    std::filesystem::remove_all(dir_);
  }

  // One record with position and tracking on the same 100 × 100 rectangle, starting at the given
  // left edge.
  static std::vector<std::uint8_t> streamOf(int left) {
    DrawRecord d;
    d.position = d.tracking = {left, 0, left + 100, 100};
    return writeLayoutStream({d});
  }

  std::unique_ptr<LayoutsDialog> dialog(const std::string& current) {
    // The sink collects the texts the dialog reports, so tests compare messages instead of
    // watching message boxes.
    return std::make_unique<LayoutsDialog>(store_, current, [this](const std::string& m) { messages_.push_back(m); });
  }

  static QStringList items(LayoutsDialog& d) {
    QStringList out;
    auto* list = d.findChild<QListWidget*>("1258-list");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  static QListWidget* list(LayoutsDialog& d) { return d.findChild<QListWidget*>("1258-list"); }
  static QLineEdit* edit(LayoutsDialog& d) { return d.findChild<QLineEdit*>("1258"); }

  std::string dir_, path_;
  vlm::LibraryStore store_;
  std::vector<std::string> messages_;
};

TEST_F(LayoutsDialogTest, ListsSortedAndPreselectsByPrefix) {
  // "GA" selects gamma: the current name is matched as a prefix without regard to case, and it
  // also fills the edit field.
  auto d = dialog("GA");
  EXPECT_EQ(d->windowTitle(), "Print Layout Open/Save Dialog");
  EXPECT_EQ(items(*d), (QStringList{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(list(*d)->currentItem()->text(), "gamma");
  EXPECT_EQ(edit(*d)->text(), "gamma");
  for (const char* id : {"1", "2", "3", "4", "5"}) EXPECT_NE(d->findChild<QPushButton*>(id), nullptr) << id;
  EXPECT_TRUE(d->findChild<QPushButton*>("1")->isDefault());
  // No name starts with "zzz", so nothing is selected. Open and delete each report the missing
  // selection, and the choice stays None.
  auto none = dialog("zzz");
  EXPECT_EQ(list(*none)->currentItem(), nullptr);
  none->openPressed();
  none->deletePressed();
  EXPECT_EQ(messages_, (std::vector<std::string>{"Layout must be selected", "Layout must be selected"}));
  EXPECT_EQ(none->choice(), LayoutsChoice::None);

  // Clicking button "3" yields Open with the selected item's name.
  d->findChild<QPushButton*>("3")->click();
  EXPECT_EQ(d->choice(), LayoutsChoice::Open);
  EXPECT_EQ(d->chosenName(), "gamma");
}

TEST_F(LayoutsDialogTest, SaveTakesTheTypedName) {
  struct Case {
    QString typed;
    std::vector<std::string> messages;
    LayoutsChoice choice;
    std::string name;
  };
  // Cases are an empty name, a name taken by a photo entry, a new name, and a non-ASCII name. The
  // last comes back as the single byte 0xE9, not as UTF-8.
  const Case cases[] = {
      {"", {"Layout name must be provided"}, LayoutsChoice::None, ""},
      {"photo.jpg", {"File name is already in use, please select another"}, LayoutsChoice::None, ""},
      // A list item is selected, but the typed name counts.
      {"New one", {}, LayoutsChoice::Save, "New one"},
      {QString::fromUtf8("Caf\xc3\xa9"), {}, LayoutsChoice::Save, "Caf\xe9"},
  };
  for (const Case& c : cases) {
    messages_.clear();
    auto d = dialog("b");
    ASSERT_EQ(list(*d)->currentItem()->text(), "beta");
    edit(*d)->setText(c.typed);
    d->savePressed();
    EXPECT_EQ(messages_, c.messages) << c.typed.toStdString();
    EXPECT_EQ(d->choice(), c.choice) << c.typed.toStdString();
    EXPECT_EQ(d->chosenName(), c.name);
  }
  // Choosing an item fills the edit field, so saving over it overwrites that layout.
  auto d = dialog("");
  // Row 2 of the sorted list is gamma; selecting it copies the name into the edit field that save
  // reads.
  list(*d)->setCurrentRow(2);
  d->savePressed();
  EXPECT_EQ(d->chosenName(), "gamma");
}

TEST_F(LayoutsDialogTest, DeleteRemovesAndShowsTheEnginesError) {
  auto d = dialog("beta");
  // The preselected beta is removed from both the list and the store without a message, and no
  // name is left chosen.
  d->deletePressed();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(items(*d), (QStringList{"Alpha", "gamma"}));
  EXPECT_EQ(layoutNames(store_), (std::vector<std::string>{"Alpha", "gamma"}));
  EXPECT_TRUE(d->chosenName().empty());

  store_.VLM_CloseLibrary();
  ASSERT_TRUE(store_.VLM_OpenLibrary(path_, false));
  // "alpha" selects Alpha by case-insensitive prefix; in the read-only library the delete fails
  // with the engine's text and the list keeps both items.
  auto readOnly = dialog("alpha");
  readOnly->deletePressed();
  EXPECT_EQ(messages_, std::vector<std::string>{vlm::msg::kWriteError});
  EXPECT_EQ(items(*readOnly), (QStringList{"Alpha", "gamma"}));
}

TEST_F(LayoutsDialogTest, OpenAndSaveOutcomes) {
  layouttest::FakePhotos photos;
  LayoutPage page;
  std::string current;
  auto sink = [this](const std::string& m) { messages_.push_back(m); };
  // A found layout replaces the page and sets current to its name; gamma's record has left edge
  // 'g'.
  ASSERT_TRUE(openStoredLayout(store_, "gamma", page, photos, sink, current));
  EXPECT_EQ(current, "gamma");
  ASSERT_EQ(page.objects().size(), 1u);
  EXPECT_EQ(page.objects()[0]->position().left, 'g');
  // An unknown name returns false and posts no message.
  EXPECT_FALSE(openStoredLayout(store_, "nothing", page, photos, sink, current));
  EXPECT_TRUE(messages_.empty());

  // An empty page saves, but cannot be opened again: the page stays as it was.
  LayoutPage empty;
  ASSERT_TRUE(saveStoredLayout(store_, "Blank", empty, sink, current));
  EXPECT_EQ(current, "Blank");
  // The empty stream cannot be read back, so the open reports the failure and leaves the page and
  // current untouched.
  EXPECT_FALSE(openStoredLayout(store_, "Blank", page, photos, sink, current));
  EXPECT_EQ(messages_, std::vector<std::string>{"Unable to retreive layout!"});
  EXPECT_EQ(page.objects().size(), 1u);
  EXPECT_EQ(current, "Blank");

  // Saving under an existing name overwrites it.
  messages_.clear();
  ASSERT_TRUE(saveStoredLayout(store_, "Alpha", page, sink, current));
  LayoutPage reopened;
  ASSERT_TRUE(openStoredLayout(store_, "Alpha", reopened, photos, sink, current));
  // Equal written streams show the overwrite stored exactly this page.
  EXPECT_EQ(reopened.writeStream(), page.writeStream());

  // A read-only library refuses the save with the engine's text and keeps the old layout.
  store_.VLM_CloseLibrary();
  ASSERT_TRUE(store_.VLM_OpenLibrary(path_, false));
  LayoutPage other;
  other.add(std::make_unique<CDrawRect>(PageRect{1, 1, 2, 2}));
  EXPECT_FALSE(saveStoredLayout(store_, "gamma", other, sink, current));
  EXPECT_EQ(messages_, std::vector<std::string>{vlm::msg::kWriteError});
  // The refused save leaves current at Alpha, the name from the last successful open.
  EXPECT_EQ(current, "Alpha");
  ASSERT_TRUE(openStoredLayout(store_, "gamma", reopened, photos, sink, current));
  EXPECT_EQ(reopened.objects()[0]->position().left, 'g');
}

}  // namespace
