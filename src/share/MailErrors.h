// Outcome of a send and the texts of its codes. Every code has a name here; code never compares
// a result with a bare number. The mail code's own codes lie below kMailOwnCodeLimit; from 10004
// on are the socket layer's numbers, onto which the platform's errno and getaddrinfo values are
// mapped. The numbers are what the user sees described, so they never change.
#pragma once

#include <string>

namespace vlm {

enum MailErrorCode : int {
  kMailCancelled = -1,  // the user stopped the send; never shown
  kMailOk = 0,

  // The mail code's own.
  kMailWrongResponse = 1,         // a reply without a reply code
  kMailServerError = 3,           // a reply of another class than expected
  kMailSendIncomplete = 4,
  kMailNoRecipients = 8,
  kMailNoCommonMechanism = 15,    // logon values, but no way of logging on that the server offers
  kMailNoLogon = 16,
  kMailAuthenticationFailed = 17,
  kMailSecureChannelFailed = 18,
  kMailClearPasswordRefused = 19,  // logging on would send the password unencrypted

  // The socket layer's.
  kMailInterrupted = 10004,
  kMailBadFileNumber = 10009,
  kMailPermissionDenied = 10013,
  kMailBadAddress = 10014,
  kMailInvalidArgument = 10022,
  kMailTooManyOpenFiles = 10024,
  kMailWouldBlock = 10035,
  kMailInProgress = 10036,
  kMailAlreadyInProgress = 10037,
  kMailNotASocket = 10038,
  kMailDestinationRequired = 10039,
  kMailMessageTooLong = 10040,
  kMailWrongProtocolType = 10041,
  kMailBadProtocolOption = 10042,
  kMailProtocolNotSupported = 10043,
  kMailSocketTypeNotSupported = 10044,
  kMailOperationNotSupported = 10045,
  kMailProtocolFamilyNotSupported = 10046,
  kMailAddressFamilyNotSupported = 10047,
  kMailAddressInUse = 10048,
  kMailAddressNotAvailable = 10049,
  kMailNetworkDown = 10050,
  kMailNetworkUnreachable = 10051,
  kMailNetworkReset = 10052,
  kMailConnectionAborted = 10053,
  kMailConnectionReset = 10054,
  kMailNoBufferSpace = 10055,
  kMailAlreadyConnected = 10056,
  kMailNotConnected = 10057,
  kMailShutDown = 10058,
  kMailTooManyReferences = 10059,
  kMailTimedOut = 10060,
  kMailConnectionRefused = 10061,
  kMailSymbolicLinkLoop = 10062,
  kMailNameTooLong = 10063,
  kMailHostDown = 10064,
  kMailNoRouteToHost = 10065,
  kMailDirectoryNotEmpty = 10066,
  kMailProcessLimit = 10067,  // its text is empty
  kMailTooManyUsers = 10068,
  kMailDiskQuotaExceeded = 10069,
  kMailStaleHandle = 10070,
  kMailRemotePath = 10071,
  kMailSystemNotReady = 10091,
  kMailVersionNotSupported = 10092,
  kMailNotInitialised = 10093,
  kMailHostNotFound = 11001,
  kMailLookupTryAgain = 11002,
  kMailLookupNoRecovery = 11003,
  kMailLookupNoData = 11004,
};

// Codes below this are the mail code's own (and success); the connection is still usable after
// them, so the send ends with QUIT.
inline constexpr int kMailOwnCodeLimit = 20;
inline bool isOwnMailCode(MailErrorCode code) { return code < kMailOwnCodeLimit; }

// An errno value the table has no number for gives this base plus the value; its text is
// "Unknown error".
inline constexpr int kMailUnmappedErrnoBase = 12000;

struct SendResult {
  MailErrorCode code = kMailOk;
  std::string step;    // the status text current when the send ended
  std::string detail;  // the offending reply, or the text that failed to go out
};

// Text of a code from the fixed table; "Unknown error" for any other number.
std::string MailErrorText(int code);

// Socket-layer code for an errno value.
MailErrorCode socketErrorCode(int errnoValue);
// Socket-layer code for a getaddrinfo failure (errnoValue is used for EAI_SYSTEM).
MailErrorCode lookupErrorCode(int eaiValue, int errnoValue);

// "An error occurred during <step>.\nError Description=<text>\nMessage content=<detail>\nSend
// operation aborted", the detail cut to 40 characters and "..." when longer.
std::string formatMailFailure(const SendResult& result);

}  // namespace vlm
