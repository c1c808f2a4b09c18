/*
 * Parses the numbers, dates, times and escaped text that commands take as arguments.
 * parseDateTimeArgument splits its text at the first space into a date part and a time part, then
 * fills one StoredDateTime through parseDate and parseTime. Both parts rely on parseField, which
 * checks a plain digit string against a maximum through parseInteger. parseDateTimeArgument resets
 * the value first, so any part the text leaves out stays at its reset state.
 */
#include "ValueArguments.h"

#include <cerrno>
#include <cstdlib>

namespace vlmtool {

namespace {

// Rejects signs and spaces that strtol would otherwise accept, such as " 5", "+5" or "-0".
bool allDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// An optional decimal field: empty gives 0.
bool parseField(const std::string& text, long max, std::uint32_t& value) {
  if (text.empty()) {
    value = 0;
    return true;
  }
  long number = 0;
  // The nine-digit limit keeps the text well within long's range before strtol sees it.
  if (text.size() > 9 || !allDigits(text) || !parseInteger(text, 0, max, number)) return false;
  value = static_cast<std::uint32_t>(number);
  return true;
}

bool parseDate(const std::string& text, vlm::StoredDateTime& value) {
  if (text.empty()) return true;
  // A date needs exactly two dashes. "2024-05-" has an empty day, which becomes 0, while "2024-05"
  // and "2024-05-06-07" are rejected.
  std::size_t first = text.find('-');
  std::size_t second = first == std::string::npos ? std::string::npos : text.find('-', first + 1);
  if (second == std::string::npos || text.find('-', second + 1) != std::string::npos) return false;
  return parseField(text.substr(0, first), 9999, value.year) &&
         parseField(text.substr(first + 1, second - first - 1), 12, value.month) &&
         parseField(text.substr(second + 1), 31, value.day);
}

bool parseTime(const std::string& text, vlm::StoredDateTime& value) {
  if (text.empty()) return true;
  std::size_t first = text.find(':');
  if (first == std::string::npos) return false;
  std::size_t second = text.find(':', first + 1);
  std::uint32_t hour = 0, minute = 0, second_ = 0;
  std::string minutes = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  // The hour and the minutes must both be present: ":30" and "12:" fail.
  if (first == 0 || minutes.empty() || !parseField(text.substr(0, first), 23, hour) ||
      !parseField(minutes, 59, minute))
    return false;
  // Seconds are optional, but a second colon must be followed by them: "12:30:" fails.
  if (second != std::string::npos && (second + 1 == text.size() || !parseField(text.substr(second + 1), 59, second_)))
    return false;
  // The stored time is seconds since midnight plus one. 01:02:03 gives 3600 + 120 + 3 + 1 = 3724,
  // and 00:00 gives 1.
  value.time = hour * 3600 + minute * 60 + second_ + 1;
  return true;
}

}  // namespace

bool parseInteger(const std::string& text, long min, long max, long& value) {
  // Without this check an empty text would pass, because strtol would return 0 and leave end on
  // the terminating NUL.
  if (text.empty()) return false;
  // strtol sets errno only on overflow, so errno is cleared first to see just this call's result.
  errno = 0;
  char* end = nullptr;
  long number = std::strtol(text.c_str(), &end, 10);
  // end must reach the NUL, so trailing text such as "12x" is refused.
  if (errno != 0 || *end != '\0' || number < min || number > max) return false;
  value = number;
  return true;
}

bool parseDateTimeArgument(const std::string& text, vlm::StoredDateTime& value) {
  value = vlm::StoredDateTime{};
  std::size_t space = text.find(' ');
  // Only the first space splits the text. "2024-05-06 12:30" gives a date and a time, and " 12:30"
  // gives an empty date.
  std::string date = text.substr(0, space);
  std::string time = space == std::string::npos ? std::string() : text.substr(space + 1);
  // A lone time needs no leading space.
  if (space == std::string::npos && date.find(':') != std::string::npos) std::swap(date, time);
  return parseDate(date, value) && parseTime(time, value);
}

// There is no escape for the backslash itself: the three characters \\n give a backslash followed
// by a line break, and a trailing lone backslash is kept as it is.
std::string unescapeLineBreaks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace vlmtool
