// Outcome of a send and the texts of its error codes. Codes below 20 are the mail code's own;
// 10004 and above are socket-layer numbers (the platform's errors are mapped onto them).
#pragma once

#include <string>

namespace vlm {

enum MailErrorCode : int {
  kMailOk = 0,
  kMailWrongResponse = 1,
  kMailServerError = 3,
  kMailSendIncomplete = 4,
  kMailNoRecipients = 8,
  kMailNoLogon = 16,
  kMailAuthenticationFailed = 17,
  kMailSecureChannelFailed = 18,
  kMailOwnCodeLimit = 20,
  kMailInvalidArgument = 10022,
  kMailTimedOut = 10060,
  kMailConnectionReset = 10054,
  kMailHostNotFound = 11001,
};

struct SendResult {
  int code = kMailOk;
  std::string step;    // the status text current when the send ended
  std::string detail;  // the offending reply, or the text that failed to go out
};

// Text of a code from the fixed table; "Unknown error" for any other code.
std::string MailErrorText(int code);

// Socket-layer code for an errno value.
int socketErrorCode(int errnoValue);
// Socket-layer code for a getaddrinfo failure (errnoValue is used for EAI_SYSTEM).
int lookupErrorCode(int eaiValue, int errnoValue);

// "An error occurred during <step>.\nError Description=<text>\nMessage content=<detail>\nSend
// operation aborted", the detail cut to 40 characters and "..." when longer.
std::string formatMailFailure(const SendResult& result);

}  // namespace vlm
