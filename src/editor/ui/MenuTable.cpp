/*
 * Builds the function menu from one fixed row table. buildMenuTable keeps the rows meant for the
 * current mode as MenuEntry values in table order; buildMenuTree nests them by parent id and fills
 * the recent-file rows from the list that withRecentFile keeps up to date. Because nesting only
 * searches nodes already placed, each parent row must come before its children in the table.
 */
#include "MenuTable.h"

#include <algorithm>
#include <cstdio>

namespace vlm::editor {

namespace {

// kBoth rows appear in either mode; the other two are each dropped in the opposite mode.
enum Mode { kBoth, kFileOnly, kLibraryOnly };

struct Row {
  int itemId;
  int parentId;
  const char* text;
  int icon;
  int panel;
  Mode mode;
};

// Item ids are unique except 0, which marks label rows; a label's id never equals a nonzero parent
// id, so nothing can nest under a label.
constexpr Row kRows[] = {
    {0, 0, "Main Menu", -1, 0, kBoth},
    {33, 0, "File", -1, 0, kBoth},
    {40, 33, "Open", 14, 156, kFileOnly},
    {41, 33, "Save", 15, 0, kFileOnly},
    {42, 33, "Save As...", 16, 0, kFileOnly},
    {29, 33, "Print...", -1, 220, kBoth},
    {51, 33, "Save and Exit", -1, 0, kLibraryOnly},
    {48, 33, "Cancel and Exit", -1, 0, kLibraryOnly},
    {0, 33, "Recently used files", -1, 0, kFileOnly},
    {43, 33, "MRU List", -1, 0, kFileOnly},
    {44, 33, "MRU List", -1, 0, kFileOnly},
    {45, 33, "MRU List", -1, 0, kFileOnly},
    {46, 33, "MRU List", -1, 0, kFileOnly},
    {47, 33, "Exit", -1, 0, kFileOnly},
    {34, 0, "Options", -1, 0, kFileOnly},
    {50, 34, "JPEG Quality", -1, 150, kFileOnly},
    {36, 0, "Help", -1, 0, kBoth},
    {37, 36, "About VellEdit", -1, 0, kBoth},
    {38, 36, "Contents", -1, 0, kBoth},
    {0, 0, "Editing Menu", -1, 0, kBoth},
    {60, 0, "Whole Image Operations", -1, 0, kBoth},
    {12, 60, "Crop Image", 0, 141, kBoth},
    {14, 60, "Rotate", 3, 0, kBoth},
    {80, 14, "Rotate Left 90 degrees", -1, 0, kBoth},
    {81, 14, "Rotate Right 90 degrees", -1, 0, kBoth},
    {84, 14, "Rotate 180 degrees", -1, 0, kBoth},
    {82, 14, "Rotate to specific angle", -1, 158, kBoth},
    {83, 14, "Create Mirror Image", -1, 0, kBoth},
    {28, 60, "Resize", -1, 165, kFileOnly},
    {24, 60, "Auto Adjust Image", -1, 163, kBoth},
    {10, 60, "Brightness/Contrast", 8, 139, kBoth},
    {11, 60, "Color Balance", 13, 140, kBoth},
    {31, 60, "Hue, Saturation, Lightness", 21, 167, kBoth},
    {22, 60, "Sharpen/Blur", 6, 146, kBoth},
    {30, 0, "Create/Modify Edit Mask", -1, 166, kBoth},
    {15, 0, "Touch-up/Masked Operations", -1, 0, kBoth},
    {13, 15, "Brighten area", 8, 142, kBoth},
    {23, 15, "Adjust color in area", 13, 149, kBoth},
    {32, 15, "Hue, Saturation, Light in area", 21, 168, kBoth},
    {20, 15, "Sharpen/blur area", 6, 144, kBoth},
    {16, 15, "Fix red eye", 2, 148, kBoth},
    {18, 15, "Clone", 17, 147, kBoth},
    {27, 15, "Paint", 1, 164, kBoth},
    {70, 0, "Special Effects", -1, 0, kBoth},
    {19, 70, "Defocus background", -1, 143, kBoth},
    {21, 70, "Fade out background", -1, 153, kBoth},
    {25, 70, "Convert to gray scale", -1, 0, kBoth},
    {26, 70, "Add Text to Image", -1, 159, kBoth},
};

// Searches depth first and stops at the first node whose item id equals the parent id; false means
// no placed node matched.
bool attach(std::vector<MenuNode>& nodes, const MenuNode& node) {
  for (MenuNode& candidate : nodes) {
    if (candidate.entry.itemId == node.entry.parentId) {
      candidate.children.push_back(node);
      return true;
    }
    if (attach(candidate.children, node)) return true;
  }
  return false;
}

// Strips the folder after the last '/' and the extension after the last dot: "dir/archive.tar.gz"
// gives "archive.tar". A leading dot is kept, so ".profile" stays whole.
std::string bareName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

std::vector<MenuEntry> buildMenuTable(bool libraryMode) {
  std::vector<MenuEntry> table;
  for (const Row& row : kRows) {
    // In library mode the file-only rows are skipped, otherwise the library-only rows are.
    if (row.mode == (libraryMode ? kFileOnly : kLibraryOnly)) continue;
    // Aggregate order follows MenuEntry's fields: parent, item, icon, text, panel.
    table.push_back({row.parentId, row.itemId, row.icon, row.text, row.panel});
  }
  return table;
}

int menuIndexOf(const std::vector<MenuEntry>& table, int itemId) {
  // Id 0 is shared by every label row, so it never identifies one row.
  if (itemId == 0) return -1;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].itemId == itemId) return static_cast<int>(i);
  return -1;
}

std::vector<MenuNode> buildMenuTree(const std::vector<MenuEntry>& table, const RecentFiles& recent) {
  std::vector<MenuNode> top;
  for (const MenuEntry& entry : table) {
    MenuNode node{entry, {}};
    // Recent rows map to slots by id: 43 reads slot 0, 46 reads slot 3.
    if (entry.itemId >= item::kRecentFirst && entry.itemId <= item::kRecentLast) {
      const std::string& file = recent[static_cast<std::size_t>(entry.itemId - item::kRecentFirst)];
      if (file.empty()) continue;
      char text[64];
      // The shown number is the id minus 42, so item 43 reads "1. " and item 46 reads "4. ".
      std::snprintf(text, sizeof text, "%d. ", entry.itemId - 42);
      node.entry.text = text + bareName(file);
    }
    if (entry.parentId == 0)
      top.push_back(std::move(node));
    else
      attach(top, node);
  }
  return top;
}

// The new path always takes slot 0; the old entries follow in order, minus empties and any copy of
// path, until the four slots are full. Opening c on {a, b, c, d} gives {c, a, b, d}; opening e
// gives {e, a, b, c}.
RecentFiles withRecentFile(const RecentFiles& recent, const std::string& path) {
  RecentFiles result{};
  result[0] = path;
  std::size_t next = 1;
  for (const std::string& file : recent) {
    if (file.empty() || file == path || next >= result.size()) continue;
    result[next++] = file;
  }
  return result;
}

}  // namespace vlm::editor
