// Turning the typed To, Cc and From texts into recipients. This platform has no address book,
// so every name is judged by the bare-address test, and the names that fail it are put to the
// user in one question.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MailPrompts.h"

namespace vlm {

enum MailRecipientClass : std::uint32_t { kOriginator = 0, kTo = 1, kCc = 2 };

struct MailRecipient {
  std::uint32_t recipientClass = kTo;
  std::string name;
  std::string address;
};

// Outcome of resolving names.
enum ResolveOutcome : int {
  kResolveDone = 0,
  kResolveOutOfMemory = 5,
  kResolveUserCancelled = 24,  // the user chose not to send without the unresolved names
};

// Pieces of a names text: split at ";" and line ends, leading spaces skipped, empty pieces dropped.
std::vector<std::string> splitRecipientNames(std::string_view names);

// Valid unless it holds a space after its first character, has no "@", or has no "." after
// the first "@".
bool isBareAddress(std::string_view piece);

// Appends the pieces of names as recipients of the given class. With askUser, pieces that fail
// the bare-address test are left out and named in one Yes/No question; No gives
// kResolveUserCancelled. Without askUser every piece is taken as it stands.
ResolveOutcome ResolveRecipients(std::string_view names, std::uint32_t recipientClass,
                                 std::vector<MailRecipient>& recipients, bool askUser, const MailPrompts& prompts);

}  // namespace vlm
