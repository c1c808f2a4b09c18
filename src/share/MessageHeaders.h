// The header block of a message and the opening of its multipart body.
#pragma once

#include <string>
#include <vector>

#include "MailPrompts.h"
#include "MailRecipients.h"
#include "MailTimestamp.h"

namespace vlm {

struct MessageHeaderFields {
  std::string from;           // the From text as typed
  std::string to;
  std::string cc;
  std::string subject;
  std::string senderAddress;  // the configured sender, used in the message identifier
};

// Appends Message-Id, From, To, Cc, Subject, Date, MIME-Version and the top-level content type,
// and fills addressList with the sender's address followed by every To and Cc address.
// Returns kResolveDone, or kResolveUserCancelled when the user chose not to send without unresolved names
// (the header is still complete then; the caller ends the send).
ResolveOutcome BuildMessageHeaders(std::string& message, std::vector<std::string>& addressList, int inlineCount,
                                   int attachmentCount, const MessageHeaderFields& fields,
                                   const MimeBoundarySet& boundaries, const MailPrompts& prompts,
                                   MailClock::time_point now = MailClock::now());

}  // namespace vlm
