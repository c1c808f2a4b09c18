// Reading image sizes, rectangles and types given on the command line, shared by the image
// commands (convert, import, picture).
#pragma once

#include <string>

namespace vlmtool {

// "WxH" with both sides positive.
bool parseSize(const std::string& text, int& width, int& height);
// "L,T,R,B".
bool parseRectangle(const std::string& text, int& left, int& top, int& right, int& bottom);
// A type code of the format table ("1", "3", ...) or a short name ("png", "tif", ...); 0 when neither.
int parseImageType(const std::string& text);
// The answer to a question the image layer asks (saving GIF): the question on stderr, a line
// from stdin; "y" or "yes" (any case) is Yes, anything else and end of input No.
bool askOnTerminal(const std::string& question);

}  // namespace vlmtool
