#include "ImageArguments.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "ValueArguments.h"
#include "image/ImageFormat.h"

namespace vlmtool {

bool parseSize(const std::string& text, int& width, int& height) {
  // Either 'x' or 'X' separates the sides, and each side must be from 1 to 65535; for example,
  // "640X480" gives 640 and 480.
  std::size_t x = text.find_first_of("xX");
  long w = 0, h = 0;
  if (x == std::string::npos || !parseInteger(text.substr(0, x), 1, 65535, w) ||
      !parseInteger(text.substr(x + 1), 1, 65535, h))
    return false;
  width = int(w);
  height = int(h);
  return true;
}

bool parseRectangle(const std::string& text, int& left, int& top, int& right, int& bottom) {
  long values[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    std::size_t comma = text.find(',', start);
    // The first three parts must end in a comma and the fourth must not: "1,2,3" fails at the
    // fourth part, and "1,2,3,4,5" fails because the fourth part is followed by a comma.
    if ((i < 3) == (comma == std::string::npos)) return false;
    std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
    if (!parseInteger(part, -2147483647L, 2147483647L, values[i])) return false;
    start = comma + 1;
  }
  left = int(values[0]);
  top = int(values[1]);
  right = int(values[2]);
  bottom = int(values[3]);
  return true;
}

int parseImageType(const std::string& text) {
  long code = 0;
  // Numeric text from 1 to 99 is a type code, valid only if findImageFormat knows it. Other text,
  // including "0" or "100", is looked up as a short name, with 0 when unknown.
  if (parseInteger(text, 1, 99, code)) return vlm::findImageFormat(int(code)) ? int(code) : 0;
  return vlm::imageTypeFromShortName(text, 0);
}

bool askOnTerminal(const std::string& question) {
  std::fprintf(stderr, "%s [y/N] ", question.c_str());
  std::string answer;
  // End of input or a read failure on stdin counts as No.
  if (!std::getline(std::cin, answer)) return false;
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

}  // namespace vlmtool
