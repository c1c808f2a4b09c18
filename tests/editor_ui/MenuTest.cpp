// The function menu: rows per mode, the tree with recent files, and the menu window's geometry,
// scrolling and sub-menus.
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

#include "editor/ui/MenuTable.h"
#include "editor/ui/MenuWindow.h"

using namespace vlm::editor;

namespace {

std::vector<std::string> childTexts(const std::vector<MenuNode>& tree, const std::string& parent) {
  std::vector<std::string> texts;
  for (const MenuNode& node : tree) {
    if (node.entry.text == parent) {
      for (const MenuNode& child : node.children) texts.push_back(child.entry.text);
      return texts;
    }
    auto inner = childTexts(node.children, parent);
    if (!inner.empty()) return inner;
  }
  return texts;
}

std::vector<MenuNode> rowsNamed(int count) {
  std::vector<MenuNode> rows;
  for (int i = 0; i < count; ++i) rows.push_back({{0, 100 + i, -1, "Row " + std::to_string(i), 0}, {}});
  return rows;
}

}  // namespace

TEST(MenuTable, FileAndLibraryRows) {
  RecentFiles none{};
  auto file = buildMenuTree(buildMenuTable(false), none);
  EXPECT_EQ(childTexts(file, "File"),
            (std::vector<std::string>{"Open", "Save", "Save As...", "Print...", "Recently used files", "Exit"}));
  auto library = buildMenuTree(buildMenuTable(true), none);
  EXPECT_EQ(childTexts(library, "File"), (std::vector<std::string>{"Print...", "Save and Exit", "Cancel and Exit"}));
  auto whole = childTexts(library, "Whole Image Operations");
  EXPECT_EQ(std::count(whole.begin(), whole.end(), "Resize"), 0);
  auto fileWhole = childTexts(file, "Whole Image Operations");
  EXPECT_EQ(std::count(fileWhole.begin(), fileWhole.end(), "Resize"), 1);
  // Library mode has no Options menu; both modes have the editing items nested under Rotate.
  std::vector<std::string> top;
  for (const MenuNode& node : library) top.push_back(node.entry.text);
  EXPECT_EQ(top, (std::vector<std::string>{"Main Menu", "File", "Help", "Editing Menu", "Whole Image Operations",
                                           "Create/Modify Edit Mask", "Touch-up/Masked Operations", "Special Effects"}));
  EXPECT_EQ(childTexts(library, "Rotate").size(), 5u);
  auto table = buildMenuTable(false);
  EXPECT_EQ(table[static_cast<std::size_t>(menuIndexOf(table, 82))].panel, 158);
  EXPECT_EQ(menuIndexOf(table, 51), -1);
}

TEST(MenuTable, RecentFilesShowOnlyWhenPresent) {
  RecentFiles recent{"/photos/summer/beach.day.jpg", "", "/b/sunset.png", ""};
  auto tree = buildMenuTree(buildMenuTable(false), recent);
  EXPECT_EQ(childTexts(tree, "File"), (std::vector<std::string>{"Open", "Save", "Save As...", "Print...",
                                                                "Recently used files", "1. beach.day", "3. sunset",
                                                                "Exit"}));
  RecentFiles after = withRecentFile(recent, "/b/sunset.png");
  EXPECT_EQ(after, (RecentFiles{"/b/sunset.png", "/photos/summer/beach.day.jpg", "", ""}));
}

TEST(MenuWindowGeometry, RowsScrollRowsAndClicks) {
  QWidget editor;
  editor.resize(1200, 900);
  // A 500-pixel area shows (500 - 10) / 40 - 1 = 11 of 14 rows and a bottom scroll row.
  MenuWindow menu(&editor, QRect(0, 0, 300, 500), rowsNamed(14), 0, 0, nullptr, {});
  EXPECT_EQ(MenuWindow::shownCount(500), 11);
  EXPECT_EQ(menu.firstShown(), 0);
  EXPECT_EQ(menu.lastShown(), 10);
  EXPECT_FALSE(menu.hasTopScroll());
  EXPECT_TRUE(menu.hasBottomScroll());
  EXPECT_EQ(menu.geometry(), QRect(5, 5, 230, 460));
  menu.clickAt(QPoint(100, 450));
  EXPECT_EQ(menu.firstShown(), 1);
  EXPECT_EQ(menu.lastShown(), 11);
  EXPECT_TRUE(menu.hasTopScroll());
  EXPECT_TRUE(menu.hasBottomScroll());
  EXPECT_EQ(menu.height(), 480);
  menu.clickAt(QPoint(100, 5));
  EXPECT_EQ(menu.firstShown(), 0);
  // A small area still shows one row.
  EXPECT_EQ(MenuWindow::shownCount(60), 1);
  MenuWindow small(&editor, QRect(0, 0, 300, 60), rowsNamed(3), 0, 0, nullptr, {});
  EXPECT_EQ(small.lastShown(), 0);
  EXPECT_EQ(small.height(), 40 + 20);
}

TEST(MenuWindowGeometry, SubMenusHoverAndDispatch) {
  QWidget editor;
  editor.resize(1200, 900);
  std::vector<MenuNode> rows = rowsNamed(10);
  rows[9].children = rowsNamed(4);
  rows[9].children[2].entry.itemId = 81;
  rows[5].children = rowsNamed(2);
  std::vector<int> chosen;
  MenuWindow menu(&editor, QRect(0, 10, 300, 460), rows, 0, 0, nullptr, [&](int id) { chosen.push_back(id); });
  // The last shown row (row 9 at y 360..400) opens a 160-pixel sub-menu that is moved up to end
  // at the area's bottom.
  menu.restAt(menu.rowRect(9).center());
  ASSERT_NE(menu.subMenu(), nullptr);
  MenuWindow* sub = menu.subMenu();
  EXPECT_EQ(sub->x(), 235);
  EXPECT_EQ(sub->height(), 160);
  EXPECT_EQ(sub->y() + sub->height(), 10 + 460 - 1);
  // Resting on the same row keeps it; a row without children closes it.
  menu.restAt(menu.rowRect(9).center());
  EXPECT_EQ(menu.subMenu(), sub);
  menu.restAt(menu.rowRect(0).center());
  EXPECT_EQ(menu.subMenu(), nullptr);
  // A sub-menu in the middle is centred on its row.
  menu.restAt(menu.rowRect(5).center());
  ASSERT_NE(menu.subMenu(), nullptr);
  EXPECT_NEAR(menu.subMenu()->geometry().center().y(), menu.rowRect(5).translated(menu.pos()).center().y(), 1);
  // Clicking a leaf sends its id.
  menu.closeSubMenus();
  menu.clickAt(menu.rowRect(9).center());
  ASSERT_NE(menu.subMenu(), nullptr);
  menu.subMenu()->clickAt(menu.subMenu()->rowRect(2).center());
  EXPECT_EQ(chosen, std::vector<int>{81});
}

TEST(MenuWindowGeometry, AClickThatRebuildsTheMenuOutlivesItsWindow) {
  // A leaf in a sub-menu whose dispatch replaces the whole menu (as an unsupported item does):
  // the windows go only after the click, so the click never runs on a freed window.
  QWidget editor;
  editor.resize(1200, 900);
  std::vector<MenuNode> rows = rowsNamed(3);
  rows[1].children = rowsNamed(2);
  QPointer<MenuWindow> top;
  int clicks = 0;
  top = new MenuWindow(&editor, QRect(0, 0, 300, 500), rows, 0, 0, nullptr, [&](int) {
    ++clicks;
    top->closeSubMenus();
    top->hide();
    top->deleteLater();
  });
  top->restAt(top->rowRect(1).center());
  QPointer<MenuWindow> sub = top->subMenu();
  ASSERT_TRUE(sub);
  QTest::mouseClick(sub, Qt::LeftButton, {}, sub->rowRect(0).center());
  EXPECT_EQ(clicks, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(top);
  EXPECT_FALSE(sub);
}
