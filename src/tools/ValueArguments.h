// Reading column and option values given on the command line.
#pragma once

#include <string>

#include "engine/DateTimeFormat.h"

namespace vlmtool {

// A whole decimal number within [min, max].
bool parseInteger(const std::string& text, long min, long max, long& value);

// "YYYY-MM-DD[ HH:MM[:SS]]" where any date part may be empty (0 = none), an empty date with a
// time (" HH:MM" or just "HH:MM"), or an empty text for no date and no time.
bool parseDateTimeArgument(const std::string& text, vlm::StoredDateTime& value);

// The two characters "\n" stand for a line break.
std::string unescapeLineBreaks(const std::string& text);

}  // namespace vlmtool
