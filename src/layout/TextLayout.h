// The text box's line breaking over the advance widths of the 256 single-byte codes, and the
// edit box's text narrowed to single bytes.
#pragma once

#include <array>
#include <string>
#include <vector>

class QString;

namespace vlm::layout {

struct TextLine {
  std::size_t start = 0, length = 0;
};

// Lines of text for a box from left to right (x starts at left + 1). Breaks after the last space
// that fits, else before the character that does not fit; CR LF ends a line. A line's first
// character after a break is not measured, and a line that cannot hold its second character
// ends the drawing. Widths are indexed by the code's low byte.
std::vector<TextLine> breakTextLines(const std::string& text, const std::array<double, 256>& widths, double left,
                                     double right);

// The edit box's text as the library's single bytes; characters beyond ISO-8859-1 become '?'.
std::string latin1FromEditText(const QString& text);

}  // namespace vlm::layout
