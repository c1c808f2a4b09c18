/*
 * Builds the header block of an outgoing message and appends it to message in a fixed order:
 * Message-Id, From, To, Cc, Subject, Date, MIME-Version and then the opening of the multipart
 * body. The From, To and Cc names are resolved through ResolveRecipients with the prompts. Each
 * resolved address, with any transport prefix removed, is pushed onto addressList, so the sender
 * comes first, then the To addresses, then the Cc addresses. A user cancellation during any
 * resolution is remembered but does not stop the header from being finished. With attachments the
 * top part is multipart/mixed holding a multipart/alternative; without them the alternative part
 * is the top.
 */
#include "MessageHeaders.h"

#include "HeaderText.h"
#include "MailRecipients.h"

namespace vlm {
namespace {

// A resolved address may carry a transport prefix ("SMTP:"); only what follows the first ":"
// is the address.
std::string bareAddress(const std::string& address) {
  // "SMTP:x@y" gives "x@y"; an address with no colon is returned whole.
  std::size_t colon = address.find(':');
  return colon == std::string::npos ? address : address.substr(colon + 1);
}

// A header value must stay on its line: a typed line break would start a header of its own.
std::string oneLine(std::string text) {
  // Each CR or LF becomes one space, so the length of the text is unchanged.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

ResolveOutcome appendRecipientLine(std::string& message, std::vector<std::string>& addressList, const char* prefix,
                        const std::string& names, std::uint32_t recipientClass, const MailPrompts& prompts) {
  // An empty field writes no header line, adds no addresses and counts as resolved.
  if (names.empty()) return kResolveDone;
  std::vector<MailRecipient> recipients;
  // Whatever recipients came back are written even when the outcome is a cancellation; the outcome
  // is only passed on.
  ResolveOutcome result = ResolveRecipients(names, recipientClass, recipients, true, prompts);
  // A comma, then CRLF and spaces: every mailbox after the first goes on a folded continuation
  // line of the same header.
  static constexpr char kSeparator[] = ",\r\n         ";
  std::string line = prefix;
  for (const MailRecipient& r : recipients) {
    std::string address = bareAddress(r.address);
    line += mailboxText(r.name, address) + kSeparator;
    addressList.push_back(address);
  }
  if (!recipients.empty()) {
    // Drops the separator that follows the last mailbox (sizeof counts the closing NUL, hence the
    // -1), then ends the header with CRLF.
    line.resize(line.size() - (sizeof kSeparator - 1));
    line += "\r\n";
  }
  // When nothing resolved, the line is still only the prefix, so no empty "To: " or "Cc: " header
  // is written.
  if (line.size() > std::char_traits<char>::length(prefix)) message += line;
  return result;
}

}  // namespace

ResolveOutcome BuildMessageHeaders(std::string& message, std::vector<std::string>& addressList, int inlineCount,
                                   int attachmentCount, const MessageHeaderFields& fields,
                                   const MimeBoundarySet& boundaries, const MailPrompts& prompts,
                                   MailClock::time_point now) {
  (void)inlineCount;  // inline pictures live inside the alternative part; only attachments change the top
  ResolveOutcome outcome = kResolveDone;
  // Only a cancellation is stored, so a later kResolveDone cannot overwrite a cancel that happened
  // at From or To.
  auto note = [&](ResolveOutcome result) {
    if (result == kResolveUserCancelled) outcome = result;
  };

  message += "Message-Id: <" + MakeMailTimestamp(now) + oneLine(fields.senderAddress) + ">\r\n";

  std::vector<MailRecipient> senders;
  note(ResolveRecipients(fields.from, kOriginator, senders, true, prompts));
  // Only the first resolved sender is used for From and for addressList.
  if (!senders.empty()) {
    std::string address = bareAddress(senders.front().address);
    message += "From: " + mailboxText(senders.front().name, address) + "\r\n";
    addressList.push_back(address);
  }
  note(appendRecipientLine(message, addressList, "To: ", fields.to, kTo, prompts));
  note(appendRecipientLine(message, addressList, "Cc: ", fields.cc, kCc, prompts));
  if (!fields.subject.empty()) message += unstructuredHeader("Subject", fields.subject);

  message += MakeDateLine(now);
  message += "MIME-Version: 1.0\r\n";
  // With attachments, the mixed boundary opens the top and the alternative part is its first
  // child. AppendInlinePictureParts later closes the alternative boundary and
  // AppendAttachmentParts closes the mixed one.
  if (attachmentCount > 0) {
    message += "Content-Type: multipart/mixed;\r\n        boundary=\"" + boundaries.mixed + "\"\r\n";
    message += "X-Priority: 3\r\n";
    // The preamble is text that sits before the first boundary.
    message += "\r\nThis is a multi-part message in MIME format\r\n";
    message += "\r\n";
    message += "--" + boundaries.mixed + "\r\n";
    message += "Content-Type: multipart/alternative;\r\n        boundary=\"" + boundaries.alternative + "\"\r\n";
    message += "\r\n";
    message += "--" + boundaries.alternative + "\r\n";
  } else {
    message += "Content-Type: multipart/alternative;\r\n        boundary=\"" + boundaries.alternative + "\"\r\n";
    message += "X-Priority: 3\r\n";
    message += "\r\nThis is a multi-part message in MIME format\r\n";
    message += "\r\n";
    message += "--" + boundaries.alternative + "\r\n";
  }
  return outcome;
}

}  // namespace vlm
