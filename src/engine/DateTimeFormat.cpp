/*
 * Formats a stored date and time through a small language of percent directives. formatDateTime
 * sets up a DateTimeWriter, which splits the time value (seconds past midnight plus one, with zero
 * meaning none), writes the directives in order and trims the end. keepDirectives filters a format
 * down to chosen directives. dateString and timeString use it to format only one half of a
 * Date/Time format, and they fall back to a fixed layout when that yields nothing.
 */
#include "DateTimeFormat.h"

#include <string>

namespace vlm {

namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string twoDigits(std::uint32_t n) {
  std::string text = std::to_string(n);
  return text.size() < 2 ? "0" + text : text;
}

// Example: 987 becomes "0987"; a number of four or more digits is left unchanged.
std::string fourDigits(std::uint32_t n) {
  std::string text = std::to_string(n);
  return text.size() < 4 ? std::string(4 - text.size(), '0') + text : text;
}

struct Clock {
  std::uint32_t hour = 0, minute = 0, second = 0;
  bool afternoon = false;
};

class DateTimeWriter {
 public:
  // Example: time 45001 gives t = 45000, which is 12:30:00 and afternoon. A time of 0 leaves the
  // clock at zero and unused.
  DateTimeWriter(const StoredDateTime& value, bool twelveHour) : v_(value) {
    if (v_.time == 0) return;
    std::uint32_t t = v_.time - 1;
    clock_.hour = t / 3600;
    clock_.minute = t % 3600 / 60;
    clock_.second = t % 60;
    // AM/PM follows the real hour; only the hour shown changes from 0 to 12.
    clock_.afternoon = clock_.hour >= 12;
    if (twelveHour && clock_.hour == 0) clock_.hour = 12;
  }

  // Returns false when the format has to end.
  bool write(std::string_view format) {
    std::size_t i = 0;
    while (i < format.size()) {
      char c = format[i];
      if (c != '%') {
        out_ += c;
        ++i;
        continue;
      }
      // A lone '%' at the very end stops the whole format, including an enclosing one.
      if (i + 1 >= format.size()) return false;
      char directive = format[i + 1];
      i += 2;
      switch (directive) {
        case '%': out_ += '%'; break;
        case 'n': out_ += '\n'; break;
        case 'Y': if (v_.year) out_ += fourDigits(v_.year); break;
        case 'y': if (v_.year) out_ += twoDigits(v_.year % 100); break;
        case 'm': if (v_.month) out_ += spaceRule(v_.month); break;
        case 'd': if (v_.day) out_ += spaceRule(v_.day); break;
        case 'B': if (v_.month >= 1 && v_.month <= 12) out_ += kMonthNames[v_.month - 1]; break;
        case 'b': if (v_.month >= 1 && v_.month <= 12) out_ += kShortMonthNames[v_.month - 1]; break;
        case 'H': if (v_.time) out_ += spaceRule(clock_.hour); break;
        case 'M': if (v_.time) out_ += twoDigits(clock_.minute); break;
        case 'S': if (v_.time) out_ += twoDigits(clock_.second); break;
        // This uses the displayed hour, so hour 0 in 24-hour mode writes nothing, while in 12-hour
        // mode it was already made 12. Hour 15 writes 3.
        case 'h': if (clock_.hour) out_ += lineBreakRule(clock_.hour > 12 ? clock_.hour - 12 : clock_.hour); break;
        case 'p': if (v_.time) out_ += clock_.afternoon ? "PM" : "AM"; break;
        // "%c", then a part letter, then one character: the character is written only if that part
        // is nonzero. For example, "%cd/" writes "/" only when there is a day. After any other
        // letter, that letter is output as plain text.
        case 'c': {
          if (i >= format.size()) return false;
          char part = format[i];
          if (part != 'd' && part != 'm' && part != 'y' && part != 't') break;
          if (i + 1 >= format.size()) return false;
          if (partPresent(part)) out_ += format[i + 1];
          i += 2;
          break;
        }
        case 's': {
          // An unquoted %s writes nothing. The quoted text is written as a nested format only when
          // something has already been output.
          if (i >= format.size() || format[i] != '"') break;
          std::size_t close = format.find('"', i + 1);
          if (close == std::string_view::npos) return false;
          std::string_view part = format.substr(i + 1, close - i - 1);
          i = close + 1;
          // As in the template language, an end inside the quoted text ends only that text.
          if (!out_.empty()) write(part);
          break;
        }
        default: break;
      }
    }
    return true;
  }

  // Trailing spaces go first, then at most one newline, so "…\n  " loses both.
  std::string finish() {
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
    if (!out_.empty() && out_.back() == '\n') out_.pop_back();
    return std::move(out_);
  }

 private:
  // A number at the start or after a space has no zero padding. With "%m/%d", month 3 and day 5
  // give "3/05".
  std::string spaceRule(std::uint32_t n) const {
    return out_.empty() || out_.back() == ' ' ? std::to_string(n) : twoDigits(n);
  }
  std::string lineBreakRule(std::uint32_t n) const {
    return out_.empty() || out_.back() == '\n' ? std::to_string(n) : twoDigits(n);
  }
  bool partPresent(char part) const {
    switch (part) {
      case 'd': return v_.day != 0;
      case 'm': return v_.month != 0;
      case 'y': return v_.year != 0;
      default: return v_.time != 0;
    }
  }

  // A reference to the caller's value: the writer must not outlive it, which formatDateTime
  // ensures.
  const StoredDateTime& v_;
  Clock clock_;
  std::string out_;
};

}  // namespace

std::string formatDateTime(std::string_view format, const StoredDateTime& value) {
  // The 12-hour clock is used only when the format itself contains "%p".
  DateTimeWriter writer(value, format.find("%p") != std::string_view::npos);
  writer.write(format);
  return writer.finish();
}

// Literal text is always kept, and a directive is kept only if its letter is in `kept`. "%c" with
// a part letter takes the following character with it and is kept when the part is in
// keptConditions. Neither caller keeps 's', so "%s" and its quoted text are always dropped
// together. A trailing lone '%' is dropped.
std::string keepDirectives(std::string_view format, std::string_view kept, std::string_view keptConditions) {
  std::string out;
  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (i + 1 >= format.size()) break;
    char directive = format[i + 1];
    std::size_t length = 2;
    bool keep = kept.find(directive) != std::string_view::npos;
    if (directive == 'c' && i + 2 < format.size()) {
      char part = format[i + 2];
      if (part == 'd' || part == 'm' || part == 'y' || part == 't') {
        // A "%c" at the end of the format lacks its character, so it spans three bytes instead of
        // four.
        length = i + 3 < format.size() ? 4 : 3;
        keep = keptConditions.find(part) != std::string_view::npos;
      }
    } else if (directive == 's' && i + 2 < format.size() && format[i + 2] == '"') {
      // "%s" owns its quoted text: both go together.
      std::size_t close = format.find('"', i + 3);
      length = close == std::string_view::npos ? format.size() - i : close - i + 1;
    }
    if (keep) out.append(format.substr(i, length));
    i += length;
  }
  return out;
}

std::string dateString(std::string_view displayFormat, const StoredDateTime& value) {
  std::string text = formatDateTime(keepDirectives(displayFormat, "%YymdBb", "dmy"), value);
  // The fallback applies only when the filtered format gave nothing but a year exists. Example:
  // month 3, day 5, year 10 give "3/05/10"; with month 0, only the year is written.
  if (!text.empty() || value.year == 0) return text;
  // 12/30/1899 is the zero of the system's date type: no date at all.
  if (value.month == 12 && value.day == 30 && value.year == 1899) return text;
  if (value.month != 0) {
    text += std::to_string(value.month) + "/";
    if (value.day != 0) text += twoDigits(value.day) + "/";
  }
  return text + std::to_string(value.year);
}

std::string timeString(std::string_view displayFormat, const StoredDateTime& value) {
  std::string text = formatDateTime(keepDirectives(displayFormat, "HMShp", "t"), value);
  // A time of 1 is exactly midnight, and it gives an empty fallback. Example: time 50401 gives t =
  // 50400, which is 14:00:00 and shows as "02:00PM"; seconds are added only when nonzero.
  if (!text.empty() || value.time <= 1) return text;
  std::uint32_t t = value.time - 1;
  std::uint32_t hour = t / 3600, minute = t % 3600 / 60, second = t % 60;
  std::uint32_t shown = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
  text = twoDigits(shown) + ":" + twoDigits(minute);
  if (second != 0) text += ":" + twoDigits(second);
  return text + (hour < 12 ? "AM" : "PM");
}

}  // namespace vlm
