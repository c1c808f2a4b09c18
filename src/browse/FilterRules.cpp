/*
 * Pure rules behind the three filters, with no Qt involved. Typed dates go through parseTypedDate
 * into a TypedDate whose zero fields mean "not given", and dateRange then widens a pair of them
 * into a DayRange of dayNumber values. Word filters trim the text with trimFilterText and call
 * wordsMatch, which splits it with splitFilterWords; item filters compare whole values with
 * itemsMatch.
 */
#include "FilterRules.h"

#include <algorithm>
#include <cctype>

namespace vlm {

namespace {

bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Two-digit years take their century from currentYear: with 2024, "85" is above 24 and gives 1985,
// while "05" gives 2005; before 2000 every two-digit year lands in the 1900s. Lengths 1 and 3 are
// refused.
std::optional<int> year(const std::string& s, int currentYear) {
  if (!allDigits(s) || (s.size() != 2 && s.size() != 4)) return std::nullopt;
  int value = std::stoi(s);
  if (s.size() == 4) return value;
  if (currentYear < 2000) return 1900 + value;
  return value > currentYear % 100 ? 1900 + value : 2000 + value;
}

std::optional<int> smallNumber(const std::string& s) {
  if (!allDigits(s) || s.size() > 2) return std::nullopt;
  return std::stoi(s);
}

// Index m holds the days before month m in a year without a leap day; 0 and 13 are the ends that
// std::clamp in dayNumber can reach, and 13 is the whole year.
constexpr int kDaysBefore[14] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

}  // namespace

std::optional<TypedDate> parseTypedDate(const std::string& text, int currentYear) {
  if (text.empty()) return TypedDate{};
  if (text.size() > 10) return std::nullopt;
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '/' || c == '-') {
      parts.emplace_back();
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      parts.back() += c;
    } else {
      return std::nullopt;
    }
  }
  TypedDate date;
  if (parts.size() == 1) {
    auto y = year(parts[0], currentYear);
    if (!y) return std::nullopt;
    date.year = *y;
  } else if (parts.size() == 2) {
    auto m = smallNumber(parts[0]);
    auto y = year(parts[1], currentYear);
    if (!m || !y || *m > 12) return std::nullopt;
    date.month = *m;
    date.year = *y;
  } else if (parts.size() == 3) {
    auto m = smallNumber(parts[0]);
    auto d = smallNumber(parts[1]);
    auto y = year(parts[2], currentYear);
    if (!m || !d || !y || *m > 12 || *d >= 32 || *y > 2100) return std::nullopt;
    date.month = *m;
    date.day = *d;
    date.year = *y;
  } else {
    return std::nullopt;
  }
  return date;
}

// Example: 1 March 2024 gives 506 + 59 + 1 + 738760 = 739326.
long dayNumber(int y, int m, int d) {
  int month = std::clamp(m, 0, 13);
  return y / 4 + kDaysBefore[month] + d + 365L * y;
}

DayRange dateRange(const TypedDate& from, const TypedDate& to, bool bothEmpty) {
  if (bothEmpty) return {};
  DayRange range;
  range.start = dayNumber(from.year, from.month, from.day == 0 ? 1 : from.day);
  TypedDate end = to;
  // The end is the last day covered: a month without a day moves to the next month's day 0, the
  // day before its 1st, and a year alone moves to the next year's day 0; to = 2/2024 ends at 506 +
  // 59 + 0 + 738760 = 739325.
  if (end.month != 0 && end.day == 0)
    end.month += 1;
  else if (end.month == 0)
    end.year += 1;
  range.end = dayNumber(end.year, end.month, end.day);
  return range;
}

std::string trimFilterText(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\r')) --end;
  std::size_t begin = 0;
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  return text.substr(begin, end - begin);
}

std::vector<std::string> splitFilterWords(const std::string& trimmed) {
  std::vector<std::string> words;
  std::string rest = trimmed;
  for (;;) {
    // Words break at spaces, line feeds and carriage returns, a run of them counting as one break;
    // tabs stay inside words.
    std::size_t cut = rest.find_first_of(" \n\r");
    if (cut == std::string::npos) break;
    words.push_back(rest.substr(0, cut));
    std::size_t next = rest.find_first_not_of(" \r\n", cut);
    rest = next == std::string::npos ? std::string() : rest.substr(next);
  }
  words.push_back(rest);
  return words;
}

bool wordsMatch(const std::string& haystack, const std::string& trimmed, WordMatch mode) {
  // An empty filter keeps every photo. Matching is a case-sensitive substring search: "red car"
  // keeps "a red bus" in Any mode but not in All mode.
  if (trimmed.empty()) return true;
  if (mode == WordMatch::ExactPhrase) return haystack.find(trimmed) != std::string::npos;
  std::vector<std::string> words = splitFilterWords(trimmed);
  auto found = [&](const std::string& word) { return haystack.find(word) != std::string::npos; };
  return mode == WordMatch::Any ? std::any_of(words.begin(), words.end(), found)
                                : std::all_of(words.begin(), words.end(), found);
}

bool itemsMatch(const std::vector<std::string>& values, const std::vector<std::string>& chosen, ItemMatch mode) {
  auto held = [&](const std::string& entry) { return std::find(values.begin(), values.end(), entry) != values.end(); };
  switch (mode) {
    // Any needs one chosen value the photo holds, so nothing chosen keeps nothing; None keeps
    // everything when nothing is chosen; All needs both lists non-empty.
    case ItemMatch::Any: return std::any_of(chosen.begin(), chosen.end(), held);
    case ItemMatch::All: return !chosen.empty() && !values.empty() && std::all_of(chosen.begin(), chosen.end(), held);
    case ItemMatch::None: return std::none_of(chosen.begin(), chosen.end(), held);
  }
  return false;
}

}  // namespace vlm
