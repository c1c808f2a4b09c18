/*
 * Builds a new row order for one list column without changing the model. sortedRows picks a key
 * for the column's kind, and sortByKey computes each photo's key once and stable-sorts pairs of
 * key and photo. A per-kind "after" test sets the direction. Picture columns, and information
 * columns when no library is open, return the rows unchanged.
 */
#include "PhotoSorter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "PhotoListModel.h"
#include "engine/DirectoryInfo.h"

namespace vlm {

namespace {

// Byte-wise, case-sensitive, as multibyte strings compare.
int compareBytes(const std::string& a, const std::string& b) {
  // strcmp compares byte values, so upper-case letters sort before lower-case ones: "Zebra" comes
  // before "apple".
  return std::strcmp(a.c_str(), b.c_str());
}

// Turns a three-way result into "belongs after". Ascending, an equal or greater key counts as
// after, so order 0 gives true; descending, only a smaller key does. The second test in sortByKey
// keeps equal keys apart.
bool afterByOrder(int order, bool descending) { return descending ? order < 0 : order >= 0; }

}  // namespace

namespace {

// Sorts photos by a key computed once per photo. A photo moves behind another only when it
// belongs after it and not the other way round, which keeps equal keys in their order.
template <typename Key, typename KeyOf, typename After>
std::vector<DirectoryInfo*> sortByKey(const std::vector<DirectoryInfo*>& rows, KeyOf keyOf, After after) {
  std::vector<std::pair<Key, DirectoryInfo*>> keyed;
  keyed.reserve(rows.size());
  for (DirectoryInfo* photo : rows) keyed.emplace_back(keyOf(*photo), photo);
  // Strict "x before y" built from the after test. For keys 3 and 5 ascending, after(5,3) is true
  // and after(3,5) is false, so 3 goes first. For equal keys both tests are true, so the pair
  // stays where it was.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [&](const auto& x, const auto& y) { return after(y.first, x.first) && !after(x.first, y.first); });
  std::vector<DirectoryInfo*> sorted;
  sorted.reserve(rows.size());
  for (const auto& entry : keyed) sorted.push_back(entry.second);
  return sorted;
}

}  // namespace

std::vector<DirectoryInfo*> sortedRows(const PhotoListModel& model, int column, bool descending) {
  const std::vector<DirectoryInfo*>& rows = model.rows();
  auto byOrder = [descending](int order) { return afterByOrder(order, descending); };
  switch (model.kindOf(column)) {
    case PhotoListModel::Kind::Picture: return rows;
    case PhotoListModel::Kind::Sound:
      return sortByKey<std::uint32_t>(
          rows, [](const DirectoryInfo& p) { return p.sound; },
          [&](std::uint32_t a, std::uint32_t b) { return byOrder(a < b ? -1 : (a > b ? 1 : 0)); });
    case PhotoListModel::Kind::Filename:
      return sortByKey<std::string>(
          rows, [](const DirectoryInfo& p) { return p.name; },
          [&](const std::string& a, const std::string& b) { return byOrder(compareBytes(a, b)); });
    case PhotoListModel::Kind::Information: break;
  }
  const ListColumn& info = *model.informationColumn(column);
  const LibraryFacade* library = model.library();
  if (!library) return rows;
  // Columns of type 2 are compared by the library's date and time parts, year first, then month,
  // day and time, instead of by their display text.
  if (info.type == 2) {
    using Date = std::array<std::int32_t, 4>;
    return sortByKey<Date>(
        rows,
        [&](const DirectoryInfo& p) {
          DateTimeValue v = library->dateTime(p, info);
          return Date{v.year, v.month, v.day, v.time};
        },
        [descending](const Date& a, const Date& b) {
          for (int i = 0; i < 4; ++i)
            if (a[i] != b[i]) return descending ? a[i] < b[i] : a[i] > b[i];
          return false;
        });
  }
  return sortByKey<std::string>(
      rows, [&](const DirectoryInfo& p) { return library->displayText(p, info); },
      [&](const std::string& a, const std::string& b) { return byOrder(compareBytes(a, b)); });
}

}  // namespace vlm
