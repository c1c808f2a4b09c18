/*
 * Splits a typed names text into pieces and appends each one as a recipient whose name and address
 * are both the piece. With askUser, the pieces that fail isBareAddress are gathered instead and
 * put to the user in a single Yes/No question.
 */
#include "MailRecipients.h"

#include <cassert>
#include <new>

namespace vlm {

std::vector<std::string> splitRecipientNames(std::string_view names) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // A carriage return separates like a line feed: an address must never carry one into an
  // envelope command.
  while (start <= names.size()) {
    std::size_t end = names.find_first_of(";\n\r", start);
    if (end == std::string_view::npos) end = names.size();
    std::string_view piece = names.substr(start, end - start);
    std::size_t first = piece.find_first_not_of(' ');
    if (first != std::string_view::npos) pieces.emplace_back(piece.substr(first));
    start = end + 1;
  }
  return pieces;
}

bool isBareAddress(std::string_view piece) {
  if (piece.size() > 1 && piece.find(' ', 1) != std::string_view::npos) return false;
  std::size_t at = piece.find('@');
  if (at == std::string_view::npos) return false;
  return piece.find('.', at + 1) != std::string_view::npos;
}

ResolveOutcome ResolveRecipients(std::string_view names, std::uint32_t recipientClass,
                                 std::vector<MailRecipient>& recipients, bool askUser, const MailPrompts& prompts) {
  assert(recipientClass == kOriginator || recipientClass == kTo || recipientClass == kCc);
  std::vector<std::string> pieces = splitRecipientNames(names);
  if (pieces.empty()) return kResolveDone;
  try {
    // Room for every piece is reserved up front, and an allocation failure is returned as an
    // outcome rather than thrown.
    recipients.reserve(recipients.size() + pieces.size());
  } catch (const std::bad_alloc&) {
    return kResolveOutOfMemory;
  }
  std::string unresolved;
  for (std::string& piece : pieces) {
    if (askUser && !isBareAddress(piece)) {
      if (!unresolved.empty()) unresolved += "; ";
      unresolved += piece;
      continue;
    }
    recipients.push_back(MailRecipient{recipientClass, piece, piece});
  }
  if (unresolved.empty()) return kResolveDone;
  // The accepted pieces stay appended whatever the answer. With no askYesNo set, ask returns false
  // and the outcome is a cancel.
  bool sendWithout = prompts.ask("The following names could not be resolved:\n" + unresolved +
                                 "\nEnter Yes to send without these names or No to cancel");
  return sendWithout ? kResolveDone : kResolveUserCancelled;
}

}  // namespace vlm
