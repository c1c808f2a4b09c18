/*
 * Breaks single-byte text into lines by summing per-byte advance widths, and narrows edit-box text
 * to single bytes.
 */
#include "layout/TextLayout.h"

#include <QString>

namespace vlm::layout {

std::vector<TextLine> breakTextLines(const std::string& t, const std::array<double, 256>& widths, double left,
                                     double right) {
  std::vector<TextLine> lines;
  auto output = [&](std::size_t from, std::size_t to) { lines.push_back({from, to > from ? to - from : 0}); };
  const std::size_t n = t.size();
  // g is the current line's start; s is the last space seen on it, and stays equal to g while no
  // later space has been seen.
  std::size_t g = 0, s = 0;
  double x = left + 1;
  for (std::size_t i = 0; i < n; ++i) {
    if (t[i] == ' ') s = i;
    if (t[i] == '\r' && i + 1 < n && t[i + 1] == '\n') {
      output(g, i);
      g = i + 2;
      s = g;
      ++i;
      x = left + 1;
      continue;
    }
    x += widths[static_cast<unsigned char>(t[i])];
    if (x > right) {
      // Without a space, the line ends before character i - 1, which opens the next line
      // unmeasured; with a space, the line ends before it and the character after it opens the
      // next line.
      if (s == g) {
        if (g + 1 >= i) return lines;  // g >= i - 1: not even one character fits
        output(g, i - 1);
        i = i - 1;
      } else {
        output(g, s);
        i = s + 1;
      }
      s = g = i;
      x = left + 1;
    }
  }
  // Text after the last break becomes the final line; a trailing CR LF leaves g at n and adds no
  // empty line.
  if (g < n) output(g, n);
  return lines;
}

std::string latin1FromEditText(const QString& text) {
  std::string out;
  out.reserve(std::size_t(text.size()));
  // Each code unit above 0xFF, including each half of a surrogate pair, becomes one '?'.
  for (QChar c : text) out.push_back(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
  return out;
}

}  // namespace vlm::layout
