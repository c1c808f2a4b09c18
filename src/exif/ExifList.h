// The lines of an EXIF listing, each with a 32-bit unsigned sort key. A line goes before the
// first line whose key is greater, so lines with equal keys keep the order they were added in:
// directory headers, their tags by display order, and continuation lines after their first line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vlm::exif {

struct ExifLine {
  std::uint32_t key = 0;
  std::string text;  // single-byte text, as found in the file
};

class ExifList {
 public:
  // A crafted segment can describe millions of values; a listing stops growing here.
  static constexpr std::size_t kMaxLines = 100000;

  explicit ExifList(std::size_t maxLines = kMaxLines) : maxLines_(maxLines) {}

  // False (and nothing added) once the list is full.
  bool insert(std::string text, std::uint32_t key);
  bool full() const { return lines_.size() >= maxLines_; }
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }

  // In listing order: pairs of key and text.
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }

  std::vector<ExifLine> lines() const;
  std::vector<std::string> texts() const;

 private:
  // multimap inserts an equal key after the ones already there, which is the listing's order.
  std::multimap<std::uint32_t, std::string> lines_;
  std::size_t maxLines_;
};

void InsertSortedLine(ExifList& list, std::string text, std::uint32_t key);

}  // namespace vlm::exif
