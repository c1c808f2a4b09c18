// The editor's function menu: the table of rows for file mode or library mode, and the tree the
// menu window shows, with the recent files in place of their rows.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vlm::editor {

struct MenuEntry {
  int parentId = 0;
  int itemId = 0;  // 0: a label row that does nothing when clicked
  int iconIndex = -1;
  std::string text;
  int panel = 0;  // the panel or dialog the item opens, also its help context; 0 = none
  bool operator==(const MenuEntry&) const = default;
};

// Item ids with a meaning of their own to the dispatch.
namespace item {
constexpr int kPrint = 29;
constexpr int kAbout = 37;
constexpr int kContents = 38;
constexpr int kOpen = 40;
constexpr int kSave = 41;
constexpr int kSaveAs = 42;
constexpr int kRecentFirst = 43;
constexpr int kRecentLast = 46;
constexpr int kExit = 47;
constexpr int kCancelAndExit = 48;
constexpr int kJpegQuality = 50;
constexpr int kSaveAndExit = 51;
}  // namespace item

std::vector<MenuEntry> buildMenuTable(bool libraryMode);
// The row of an item id in the table; -1 when absent (or for id 0).
int menuIndexOf(const std::vector<MenuEntry>& table, int itemId);

struct MenuNode {
  MenuEntry entry;
  std::vector<MenuNode> children;
};

using RecentFiles = std::array<std::string, 4>;
// Rows with parent 0 form the top level; every other row goes under the first row (depth first)
// whose item id is its parent id. Recent-file rows appear only for recent files that exist, as
// "%d. %s" with the name without folder and extension.
std::vector<MenuNode> buildMenuTree(const std::vector<MenuEntry>& table, const RecentFiles& recent);

// The recent-file list after opening path: it moves to the top, the rest keep their order.
RecentFiles withRecentFile(const RecentFiles& recent, const std::string& path);

}  // namespace vlm::editor
