/*
 * Estimates the size of the message the composer would send, from the body length, the inline
 * picture dimensions and the " (WxH)" suffixes of attachment entries. It also formats the size
 * status line and maps the attachment size setting to a box.
 */
#include "MessageSizeEstimate.h"

#include <cstdio>
#include <cstdlib>

#include "PictureParts.h"

namespace vlm {

MessageSizeEstimate EstimateMessageSize(std::size_t bodyCharacters, const std::vector<std::pair<int, int>>& pictures,
                                        const std::vector<std::string>& attachmentEntries, int extraWidth,
                                        int extraHeight) {
  MessageSizeEstimate estimate;
  std::int64_t& size = estimate.size;
  auto add = [&estimate, &size](std::int64_t amount) {
    size += amount;
    // Once set, overLimit is never cleared.
    if (size > kMessageSizeLimit) estimate.overLimit = true;
  };
  // The body share is not checked here; the add at the end always runs, so a large body alone
  // still sets overLimit there.
  size = 2 * static_cast<std::int64_t>(bodyCharacters) + 100;
  for (const auto& [w, h] : pictures) add((6 * std::int64_t{w} * h + 100) / 20);
  for (const std::string& entry : attachmentEntries) {
    std::optional<AttachmentRequest> request = parseAttachmentEntry(entry);
    // Example: an entry ending in " (640x400)" adds 6*640*400/20 = 76800. An entry without "("
    // adds nothing.
    if (request) add(6 * std::int64_t{request->width} * request->height / 20);
  }
  add(6 * std::int64_t{extraWidth} * std::llabs(extraHeight) / 20);
  return estimate;
}

std::string messageSizeStatus(std::int64_t size) {
  char text[96];
  std::snprintf(text, sizeof text, "E-Mail message size is now approximately %.3fMB. Limit is 1.0MB",
                static_cast<double>(size) * 0.000001);
  return text;
}

AttachmentBox attachmentBox(int setting) {
  switch (setting) {
    case 1: return {640, 400};
    case 2: return {800, 600};
    case 3: return {1600, 1200};
    default: return {320, 200};
  }
}

}  // namespace vlm
