// The composer's rough idea of the size of the message it would send, and the photo size box the
// settings choose for attachments and hand-off pictures.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vlm {

inline constexpr std::int64_t kMessageSizeLimit = 1000000;
inline constexpr const char* kMessageSizeWarning =
    "Warning - E-Mail message is now over one megabyte in size.\nSee status line for approximate message size.";

struct MessageSizeEstimate {
  std::int64_t size = 0;
  bool overLimit = false;  // the running total passed kMessageSizeLimit at a picture, an entry or the extra
};

// 2 x body characters + 100; (6wh + 100) / 20 per inline picture; 6WH / 20 per attachment entry
// (W and H from its size suffix); 6 x extraWidth x |extraHeight| / 20. Integer divisions truncate.
MessageSizeEstimate EstimateMessageSize(std::size_t bodyCharacters, const std::vector<std::pair<int, int>>& pictures,
                                        const std::vector<std::string>& attachmentEntries, int extraWidth,
                                        int extraHeight);

// "E-Mail message size is now approximately %.3fMB. Limit is 1.0MB".
std::string messageSizeStatus(std::int64_t size);

// "EMailAttachmentSize": 0 = 320 x 200, 1 = 640 x 400, 2 = 800 x 600, 3 = 1600 x 1200. Any other
// stored value (a hand-edited file) counts as 0, so that a box is never 0 x 0 and an entry always
// carries the " (WxH)" suffix the message builder splits on.
inline constexpr const char* kAttachmentSizeSetting = "EMailAttachmentSize";
struct AttachmentBox {
  int width = 320;
  int height = 200;
};
AttachmentBox attachmentBox(int setting);

}  // namespace vlm
