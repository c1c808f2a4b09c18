// The date/time language of Date/Time display formats, and the date and time strings.
//
// A Date/Time value is four u32: year (0 = no date), month 1-12, day 1-31 (0 = none) and the
// time of day as seconds since midnight + 1 (0 = no time).
//
//   %%  %n             a percent sign, a line break
//   %Y  %y             year "%04d", year mod 100 "%02d"           (nothing when 0)
//   %m  %d  %H         month, day, hour: "%d" at the start of the text or after a space,
//                      else "%02d"                                 (nothing when 0 / no time)
//   %B  %b             full and short month name                  (nothing when no month)
//   %M  %S             minute, second "%02d"                       (nothing when no time)
//   %h                 hour on a 12-hour clock: "%d" at the start or after a line break, else
//                      "%02d"; nothing when the hour is 0
//   %p                 "AM" before noon, "PM" from noon              (nothing when no time)
//   %cX?               the character ? when part X (d, m, y or t) is non-zero
//   %s"text"           the text, formatted, only when something has been written before it
// With "%p" in the format the hour 0 reads as 12 (00:15 is 12:15 AM). Other directives are
// ignored; a "%" at the very end ends the format. At the end trailing spaces and then one
// trailing line break are removed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlm {

struct StoredDateTime {
  std::uint32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  std::uint32_t time = 0;  // seconds since midnight + 1; 0 = no time
};

std::string formatDateTime(std::string_view format, const StoredDateTime& value);

// The date part of a display format (its date directives only) applied to the value, with a
// month/day/year fallback when that gives nothing.
std::string dateString(std::string_view displayFormat, const StoredDateTime& value);
// The time part, with an hh:mm[:ss]AM/PM fallback.
std::string timeString(std::string_view displayFormat, const StoredDateTime& value);

// The format with every directive removed except those listed in kept ("%c" followed by one of
// keptConditions stays with its character).
std::string keepDirectives(std::string_view format, std::string_view kept, std::string_view keptConditions);

}  // namespace vlm
