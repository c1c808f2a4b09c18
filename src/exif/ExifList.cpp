/*
 * Keeps listing lines in a multimap by key, refuses new ones at the size limit, and copies them
 * out in key order.
 */
#include "ExifList.h"

namespace vlm::exif {

bool ExifList::insert(std::string text, std::uint32_t key) {
  if (full()) return false;
  lines_.emplace(key, std::move(text));
  return true;
}

std::vector<ExifLine> ExifList::lines() const {
  std::vector<ExifLine> out;
  out.reserve(lines_.size());
  for (const auto& [key, text] : lines_) out.push_back({key, text});
  return out;
}

std::vector<std::string> ExifList::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& line : lines_) out.push_back(line.second);
  return out;
}

// The insert result is dropped, so lines past the limit vanish without notice.
void InsertSortedLine(ExifList& list, std::string text, std::uint32_t key) { list.insert(std::move(text), key); }

}  // namespace vlm::exif
