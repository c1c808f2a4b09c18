// The plain-text and HTML alternatives of a message, with picture tags in the HTML.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "MailTimestamp.h"

namespace vlm {

// A picture embedded in the composer's body. The body text holds exactly one character for it
// at `position`. The builder sets contentId (and keeps the position) when it lays out the HTML.
struct InlinePicture {
  std::string fileName;  // the photo's "File Name"
  int width = 0;
  int height = 0;
  std::size_t position = 0;
  std::string contentId;
};

// "&" -> "&amp;", "<" -> "&lt;" except at "<img SRC=", the first of two adjacent spaces ->
// "&#160;", "\r\n" -> "<br />", in that order.
std::string EscapeHtmlBody(std::string_view text);

// Appends the text/plain part and the HTML part (inside a related part when there are inline
// pictures). pictures are in the composer's order; orderedPictures receives them sorted by
// descending position (ties in composer order).
void BuildMessageBodies(std::string& message, int inlineCount, std::string_view body,
                        std::vector<InlinePicture>& pictures, const MimeBoundarySet& boundaries,
                        std::vector<InlinePicture*>& orderedPictures);

}  // namespace vlm
