/*
 * Reads and writes the byte layouts of column item values, and turns a photo's item into display
 * text. The parse functions walk a value with takeText and stop where listEndsAt sees three zero
 * bytes. The encode functions write the same layouts and add five padding zeros, so their output
 * always ends a list for the parser. columnDisplayValue picks the decoding by column type and
 * hands the result to the template or date formatter; the date and time helpers keep only one half
 * of a Date/Time column's format.
 */
#include "ColumnValues.h"

#include <algorithm>

#include "BlockFormat.h"
#include "TemplateFormat.h"

namespace vlm {

namespace {

// Added once after the last text. An empty list is then five zeros, and a non-empty one ends in
// six, so the parser's three-zero stop is always present.
constexpr std::size_t kTextItemPadding = 5;

// At the value's tail the window is clipped, so fewer zeros end the list. For a 5-byte value with
// at = 4, only byte 4 is tested. Callers check at < size first, so the range is never reversed.
bool listEndsAt(const std::vector<std::uint8_t>& value, std::size_t at) {
  std::size_t end = std::min(value.size(), at + 3);
  return std::all_of(value.begin() + static_cast<std::ptrdiff_t>(at), value.begin() + static_cast<std::ptrdiff_t>(end),
                     [](std::uint8_t b) { return b == 0; });
}

// The text from `at` up to its zero byte (or the end); `at` moves past the zero.
std::string takeText(const std::vector<std::uint8_t>& value, std::size_t& at) {
  // Clamping matters for pairs: when the first text has no zero, at becomes size + 1, and the
  // second takeText must still start in range.
  std::size_t start = std::min(at, value.size());
  auto zero = std::find(value.begin() + static_cast<std::ptrdiff_t>(start), value.end(), std::uint8_t{0});
  std::string text(value.begin() + static_cast<std::ptrdiff_t>(start), zero);
  // With no zero left, at becomes size + 1, which fails the callers' at < size test and ends their
  // loops.
  at = static_cast<std::size_t>(zero - value.begin()) + 1;
  return text;
}

void appendText(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// An item that exists but has an empty value counts as no value, so every caller returns an empty
// string for it.
const InfoItem* valueItem(const DirectoryInfo& entry, const ColumnDefinition& column) {
  const InfoItem* item = entry.findItem(column.itemName());
  return item && !item->value.empty() ? item : nullptr;
}

}  // namespace

// Example: bytes "ab", 0, "c", 0 and then five zeros give {"ab", "c"}. The check at offset 5 sees
// three zeros and stops.
std::vector<std::string> parseTextList(const std::vector<std::uint8_t>& value) {
  std::vector<std::string> texts;
  std::size_t at = 0;
  while (at < value.size() && !listEndsAt(value, at)) texts.push_back(takeText(value, at));
  return texts;
}

std::vector<std::pair<std::string, std::string>> parsePairList(const std::vector<std::uint8_t>& value) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t at = 0;
  while (at < value.size() && !listEndsAt(value, at)) {
    std::string first = takeText(value, at);
    std::string second = takeText(value, at);
    ++at;  // the byte after each pair is not part of it
    pairs.emplace_back(std::move(first), std::move(second));
  }
  return pairs;
}

// Each of the four fields comes from readU32, so the byte order is that helper's, the same one
// encodeDateTime writes with.
StoredDateTime parseDateTime(const std::vector<std::uint8_t>& value) {
  std::uint8_t bytes[16] = {};
  std::copy_n(value.begin(), std::min<std::size_t>(value.size(), 16), bytes);
  return StoredDateTime{readU32(bytes), readU32(bytes + 4), readU32(bytes + 8), readU32(bytes + 12)};
}

std::vector<std::uint8_t> encodeTextList(const std::vector<std::string>& texts) {
  std::vector<std::uint8_t> out;
  for (const std::string& text : texts) appendText(out, text);
  out.resize(out.size() + kTextItemPadding, 0);
  return out;
}

std::vector<std::uint8_t> encodePairList(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::uint8_t> out;
  for (const auto& [first, second] : pairs) {
    appendText(out, first);
    appendText(out, second);
    out.push_back(0);
  }
  out.resize(out.size() + kTextItemPadding, 0);
  return out;
}

std::vector<std::uint8_t> encodeDateTime(const StoredDateTime& value) {
  std::vector<std::uint8_t> out(16);
  writeU32(&out[0], value.year);
  writeU32(&out[4], value.month);
  writeU32(&out[8], value.day);
  writeU32(&out[12], value.time);
  return out;
}

std::string columnDisplayValue(const DirectoryInfo& entry, const ColumnDefinition& column) {
  const InfoItem* item = valueItem(entry, column);
  if (!item) return {};
  switch (column.type) {
    case kSingleLineText:
    case kMultiLineText:
      // The last argument is true for every element but the last. Single text values have no next
      // element, so it is false here.
      return formatTemplate(column.displayFormat, valueText(item->value), {}, false);
    case kDateTime:
      return formatDateTime(column.displayFormat, parseDateTime(item->value));
    case kSingleSelection: {
      std::vector<std::string> texts = parseTextList(item->value);
      std::string out;
      for (std::size_t i = 0; i < texts.size(); ++i)
        out += formatTemplate(column.displayFormat, texts[i], {}, i + 1 < texts.size());
      return out;
    }
    default:
      break;
  }
  // Types 5 and 6 also reach this point through the two-field range. Any type above 7 gives an
  // empty string.
  if (!column.isTwoFieldSelection()) return {};
  auto pairs = parsePairList(item->value);
  std::string out;
  for (std::size_t i = 0; i < pairs.size(); ++i)
    out += formatTemplate(column.displayFormat, pairs[i].first, pairs[i].second, i + 1 < pairs.size());
  return out;
}

// Only the date directives of the display format are used; dateString has its own fallback when
// they produce nothing.
std::string columnDateString(const DirectoryInfo& entry, const ColumnDefinition& column) {
  const InfoItem* item = valueItem(entry, column);
  return item ? dateString(column.displayFormat, parseDateTime(item->value)) : std::string();
}

std::string columnTimeString(const DirectoryInfo& entry, const ColumnDefinition& column) {
  const InfoItem* item = valueItem(entry, column);
  return item ? timeString(column.displayFormat, parseDateTime(item->value)) : std::string();
}

}  // namespace vlm
