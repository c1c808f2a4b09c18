/*
 * Turns send failures into the numbered codes of MailErrors.h and into the text the user is shown.
 * socketErrorCode and lookupErrorCode map the platform's errno and getaddrinfo values onto
 * socket-layer codes, MailErrorText looks a code's description up in one fixed table, and
 * formatMailFailure builds the full message from a SendResult's step, code and detail. Every code
 * the two mappings can return from a named case has a table entry, so only their unmapped
 * fallbacks, kMailOk and kMailCancelled end as "Unknown error".
 */
#include "MailErrors.h"

#include <netdb.h>

#include <cerrno>
#include <cstdio>
#include <map>

namespace vlm {
namespace {

// A function-local static, built once on first use; C++ makes that first construction thread-safe.
// Every enumerator except kMailOk and kMailCancelled is a key here.
const std::map<int, const char*>& errorTexts() {
  static const std::map<int, const char*> texts = {
      {kMailWrongResponse, "Wrong SMTP server response"},
      {kMailServerError, "SMTP server error response"},
      {kMailSendIncomplete, "Unexpected failure on sending to server"},
      {kMailNoRecipients, "No Recipients specified, send not possible"},
      {kMailNoCommonMechanism, "No authentication method in common with the mail server"},
      {kMailNoLogon, "Authentication infos not supplied"},
      {kMailAuthenticationFailed, "Authentication failed"},
      {kMailSecureChannelFailed, "Secure connection to mail server failed"},
      {kMailClearPasswordRefused, "Password not sent: the connection to the mail server is not encrypted"},
      {kMailInterrupted, "Interrupted system call"},
      {kMailBadFileNumber, "Bad file number"},
      {kMailPermissionDenied, "Permission denied"},
      {kMailBadAddress, "Bad address"},
      {kMailInvalidArgument, "Invalid argument"},
      {kMailTooManyOpenFiles, "Too many open files"},
      {kMailWouldBlock, "Operation would block"},
      {kMailInProgress, "Operation now in progress"},
      {kMailAlreadyInProgress, "Operation already in progress"},
      {kMailNotASocket, "Socket operation on nonsocket"},
      {kMailDestinationRequired, "Destination address required"},
      {kMailMessageTooLong, "Message to long"},
      {kMailWrongProtocolType, "Protocol wrong type for socket"},
      {kMailBadProtocolOption, "Bad protocol option"},
      {kMailProtocolNotSupported, "Protocol not supported"},
      {kMailSocketTypeNotSupported, "Socket type not supported"},
      {kMailOperationNotSupported, "Operation not supported on socket"},
      {kMailProtocolFamilyNotSupported, "Protocol family not supported"},
      {kMailAddressFamilyNotSupported, "Address family not supported by protocol family"},
      {kMailAddressInUse, "Adress already in use - please wait"},
      {kMailAddressNotAvailable, "Cannot assign requested address"},
      {kMailNetworkDown, "Network is down"},
      {kMailNetworkUnreachable, "Network is unreachable"},
      {kMailNetworkReset, "Net dropped connection or reset"},
      {kMailConnectionAborted, "Software caused connection abort"},
      {kMailConnectionReset, "Connection reset by peer"},
      {kMailNoBufferSpace, "No buffer space available"},
      {kMailAlreadyConnected, "Socket is already connected"},
      {kMailNotConnected, "Socket is not connected"},
      {kMailShutDown, "Cannot send after socket is shutdown"},
      {kMailTooManyReferences, "Too many references, cannot splice"},
      {kMailTimedOut, "Connection timed out"},
      {kMailConnectionRefused, "Connection refused"},
      {kMailSymbolicLinkLoop, "Too many levels of symbolic links"},
      {kMailNameTooLong, "File name too long"},
      {kMailHostDown, "Host is down"},
      {kMailNoRouteToHost, "No route to host"},
      {kMailDirectoryNotEmpty, "Directory not empty"},
      {kMailProcessLimit, ""},
      {kMailTooManyUsers, "Too many users"},
      {kMailDiskQuotaExceeded, "Disk quota exceeded"},
      {kMailStaleHandle, "Stale NFS file handle"},
      {kMailRemotePath, "Too many levels of remote in path"},
      {kMailSystemNotReady, "Network subsystem is unavailable"},
      {kMailVersionNotSupported, "WINSOCK DLL version out of range"},
      {kMailNotInitialised, "Successful WSASTARTUP not yet performed"},
      {kMailHostNotFound, "Mail Server not found"},
      {kMailLookupTryAgain, "Timeout trying to connect to mail server"},
      {kMailLookupNoRecovery, "Nonrecoverable errors: FORMERR, REFUSED, NOTIMP"},
      {kMailLookupNoData, "Valid name, no data record of requested type"},
  };
  return texts;
}

constexpr int kDetailShown = 40;

}  // namespace

std::string MailErrorText(int code) {
  auto found = errorTexts().find(code);
  // A code in the table returns its text even when that text is empty, as for kMailProcessLimit;
  // any other number, such as 12000 plus an errno, gives "Unknown error".
  return found == errorTexts().end() ? "Unknown error" : found->second;
}

// Several errno values share one code: EACCES and EPERM, EMFILE and ENFILE, ENOMEM and ENOBUFS,
// EPIPE and ECONNRESET. Where EAGAIN equals EWOULDBLOCK, as on Linux, EAGAIN lands on
// kMailWouldBlock too.
MailErrorCode socketErrorCode(int e) {
  switch (e) {
    case EINTR: return kMailInterrupted;
    case EBADF: return kMailBadFileNumber;
    case EACCES: return kMailPermissionDenied;
    case EPERM: return kMailPermissionDenied;
    case EFAULT: return kMailBadAddress;
    case EINVAL: return kMailInvalidArgument;
    case EMFILE: return kMailTooManyOpenFiles;
    case ENFILE: return kMailTooManyOpenFiles;
    case EWOULDBLOCK: return kMailWouldBlock;
    case EINPROGRESS: return kMailInProgress;
    case EALREADY: return kMailAlreadyInProgress;
    case ENOTSOCK: return kMailNotASocket;
    case EDESTADDRREQ: return kMailDestinationRequired;
    case EMSGSIZE: return kMailMessageTooLong;
    case EPROTOTYPE: return kMailWrongProtocolType;
    case ENOPROTOOPT: return kMailBadProtocolOption;
    case EPROTONOSUPPORT: return kMailProtocolNotSupported;
    case ESOCKTNOSUPPORT: return kMailSocketTypeNotSupported;
    case EOPNOTSUPP: return kMailOperationNotSupported;
    case EPFNOSUPPORT: return kMailProtocolFamilyNotSupported;
    case EAFNOSUPPORT: return kMailAddressFamilyNotSupported;
    case EADDRINUSE: return kMailAddressInUse;
    case EADDRNOTAVAIL: return kMailAddressNotAvailable;
    case ENETDOWN: return kMailNetworkDown;
    case ENETUNREACH: return kMailNetworkUnreachable;
    case ENETRESET: return kMailNetworkReset;
    case ECONNABORTED: return kMailConnectionAborted;
    case ECONNRESET: return kMailConnectionReset;
    case EPIPE: return kMailConnectionReset;  // the server has closed its end
    case ENOBUFS: return kMailNoBufferSpace;
    case ENOMEM: return kMailNoBufferSpace;
    case EISCONN: return kMailAlreadyConnected;
    case ENOTCONN: return kMailNotConnected;
    case ESHUTDOWN: return kMailShutDown;
    case ETOOMANYREFS: return kMailTooManyReferences;
    case ETIMEDOUT: return kMailTimedOut;
    case ECONNREFUSED: return kMailConnectionRefused;
    case ELOOP: return kMailSymbolicLinkLoop;
    case ENAMETOOLONG: return kMailNameTooLong;
    case EHOSTDOWN: return kMailHostDown;
    case EHOSTUNREACH: return kMailNoRouteToHost;
    case ENOTEMPTY: return kMailDirectoryNotEmpty;
    case EUSERS: return kMailTooManyUsers;
    case EDQUOT: return kMailDiskQuotaExceeded;
    case ESTALE: return kMailStaleHandle;
    case EREMOTE: return kMailRemotePath;
    // Values outside the switch keep their number above the base, so distinct errno values stay
    // distinct codes: errno 2 becomes 12002, whose text is "Unknown error".
    default: return static_cast<MailErrorCode>(kMailUnmappedErrnoBase + e);
  }
}

// EAI_NODATA and EAI_ADDRFAMILY are not defined on every platform, hence the guards; both map to
// kMailLookupNoData.
MailErrorCode lookupErrorCode(int eai, int errnoValue) {
  switch (eai) {
    case EAI_NONAME: return kMailHostNotFound;
#ifdef EAI_NODATA
    case EAI_NODATA: return kMailLookupNoData;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return kMailLookupNoData;
#endif
    case EAI_AGAIN: return kMailLookupTryAgain;
    case EAI_FAIL: return kMailLookupNoRecovery;
    case EAI_MEMORY: return kMailNoBufferSpace;
    case EAI_FAMILY: return kMailAddressFamilyNotSupported;
    case EAI_SOCKTYPE: return kMailSocketTypeNotSupported;
    case EAI_SERVICE: return kMailInvalidArgument;
    // EAI_SYSTEM puts the cause in errno, so errnoValue goes through the socket mapping; the
    // caller must pass errno as it stood right after getaddrinfo.
    case EAI_SYSTEM: return socketErrorCode(errnoValue);
    // Any other lookup failure, such as EAI_BADFLAGS, is reported as unrecoverable.
    default: return kMailLookupNoRecovery;
  }
}

std::string formatMailFailure(const SendResult& result) {
  std::string detail = result.detail;
  // The cut counts bytes: a 50-byte detail becomes its first 40 bytes plus "...", 43 in all, while
  // one of exactly 40 stays whole.
  if (detail.size() > kDetailShown) detail = detail.substr(0, kDetailShown) + "...";
  return "An error occurred during " + result.step + ".\nError Description=" + MailErrorText(result.code) +
         "\nMessage content=" + detail + "\nSend operation aborted";
}

}  // namespace vlm
