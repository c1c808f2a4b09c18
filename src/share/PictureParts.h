// The image parts of a message: pictures shown in the HTML text and attached photos.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MailPictureSource.h"
#include "MailPrompts.h"
#include "MailTimestamp.h"
#include "MessageBodies.h"

namespace vlm {

inline constexpr const char* kPictureRetrievalError = "Error retreiving image(s) for message";

// An attachment entry: the file name, " (", width, "x", height, ")".
std::string makeAttachmentEntry(const std::string& fileName, int width, int height);

struct AttachmentRequest {
  std::string fileName;
  int width = 0;
  int height = 0;
};
// Splits an entry at its last "(": the name is what stands before the character in front of
// it, the width the number at the start of the size text, the height the number after its
// first "x". Empty when the entry has no "(".
std::optional<AttachmentRequest> parseAttachmentEntry(std::string_view entry);

// One image part per picture inside the related part, then closes the related and alternative
// parts. A picture that cannot be produced shows kPictureRetrievalError and ends the pictures.
void AppendInlinePictureParts(std::string& message, int inlineCount, const std::vector<InlinePicture>& pictures,
                              MailPictureSource& source, const MimeBoundarySet& boundaries,
                              const MailPrompts& prompts);

// One image part per attachment entry, then closes the mixed part; the same rule for failures.
void AppendAttachmentParts(std::string& message, int attachmentCount, MailPictureSource& source,
                           const MimeBoundarySet& boundaries, const std::vector<std::string>& entries,
                           const MailPrompts& prompts);

}  // namespace vlm
