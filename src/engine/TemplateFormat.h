// The template language of the display formats of text and selection columns.
//
//   %1, %2          field 1, field 2
//   %n              a line break
//   %cXY"text"      text (formatted with the same rules) when the condition XY holds: a "1"
//                   among X, Y asks for a non-empty field 1, a "2" for a non-empty field 2;
//                   with neither the text is always written
//   %s"text"        text (formatted) when another list item follows
//   % + other       ends the formatting, as does a missing quote
#pragma once

#include <string>
#include <string_view>

namespace vlm {

std::string formatTemplate(std::string_view format, std::string_view field1, std::string_view field2,
                           bool moreItems);

}  // namespace vlm
