// The rules behind the filters, apart from any window: dates typed into the date-range filter
// and their day numbers, the word and item matches.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vlm {

struct TypedDate {
  int year = 0, month = 0, day = 0;  // 0 = not given
};

// "yy", "yyyy", "mm/yy", "mm/yyyy", "mm/dd/yy" or "mm/dd/yyyy" ("-" also separates); an empty text
// is valid and gives all zeros. currentYear is the local clock's year (two-digit years above its
// last two digits belong to the 1900s). Month numbers above 12 are refused in both forms.
std::optional<TypedDate> parseTypedDate(const std::string& text, int currentYear);

// Y div 4 + days before month M + D + 365 * Y.
long dayNumber(int year, int month, int day);

struct DayRange {
  long start = 0, end = 0;
};
// The range the two typed dates stand for: a year alone spans the year, a month the month.
DayRange dateRange(const TypedDate& from, const TypedDate& to, bool bothEmpty);

enum class WordMatch { Any, All, ExactPhrase };
// The typed text with trailing spaces and carriage returns and leading white space removed.
std::string trimFilterText(const std::string& text);
std::vector<std::string> splitFilterWords(const std::string& trimmed);
bool wordsMatch(const std::string& haystack, const std::string& trimmed, WordMatch mode);

enum class ItemMatch { Any, All, None };
bool itemsMatch(const std::vector<std::string>& photoValues, const std::vector<std::string>& chosen, ItemMatch mode);

}  // namespace vlm
