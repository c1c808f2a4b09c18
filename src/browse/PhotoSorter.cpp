#include "PhotoSorter.h"

#include <algorithm>
#include <cstring>

#include "PhotoListModel.h"
#include "engine/DirectoryInfo.h"

namespace vlm {

namespace {

// Byte-wise, case-sensitive, as multibyte strings compare.
int compareBytes(const std::string& a, const std::string& b) {
  return std::strcmp(a.c_str(), b.c_str());
}

bool afterByOrder(int order, bool descending) { return descending ? order < 0 : order >= 0; }

}  // namespace

bool belongsAfter(const PhotoListModel& model, int column, bool descending, const DirectoryInfo& a,
                  const DirectoryInfo& b) {
  switch (model.kindOf(column)) {
    case PhotoListModel::Kind::Picture: return false;
    case PhotoListModel::Kind::Sound: {
      int order = a.sound < b.sound ? -1 : (a.sound > b.sound ? 1 : 0);
      return afterByOrder(order, descending);
    }
    case PhotoListModel::Kind::Filename: return afterByOrder(compareBytes(a.name, b.name), descending);
    case PhotoListModel::Kind::Information: break;
  }
  const ListColumn& info = *model.informationColumn(column);
  const LibraryFacade* library = model.library();
  if (!library) return false;
  if (info.type == 2) {
    DateTimeValue x = library->dateTime(a, info), y = library->dateTime(b, info);
    const std::int32_t left[] = {x.year, x.month, x.day, x.time};
    const std::int32_t right[] = {y.year, y.month, y.day, y.time};
    for (int i = 0; i < 4; ++i) {
      if (left[i] == right[i]) continue;
      return descending ? left[i] < right[i] : left[i] > right[i];
    }
    return false;
  }
  return afterByOrder(compareBytes(library->displayText(a, info), library->displayText(b, info)), descending);
}

std::vector<DirectoryInfo*> sortedRows(const PhotoListModel& model, int column, bool descending) {
  std::vector<DirectoryInfo*> rows = model.rows();
  if (model.kindOf(column) == PhotoListModel::Kind::Picture) return rows;
  // Display texts are computed once per photo, not once per comparison.
  const ListColumn* info = model.informationColumn(column);
  if (info && info->type != 2 && model.library()) {
    std::vector<std::pair<std::string, DirectoryInfo*>> keyed;
    keyed.reserve(rows.size());
    for (DirectoryInfo* photo : rows) keyed.emplace_back(model.library()->displayText(*photo, *info), photo);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& x, const auto& y) {
      int order = compareBytes(y.first, x.first);
      return afterByOrder(order, descending) && !afterByOrder(-order, descending);
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].second;
    return rows;
  }
  std::stable_sort(rows.begin(), rows.end(), [&](DirectoryInfo* x, DirectoryInfo* y) {
    return belongsAfter(model, column, descending, *y, *x) && !belongsAfter(model, column, descending, *x, *y);
  });
  return rows;
}

}  // namespace vlm
