#include "MailErrors.h"

#include <netdb.h>

#include <cerrno>
#include <cstdio>
#include <map>

namespace vlm {
namespace {

const std::map<int, const char*>& errorTexts() {
  static const std::map<int, const char*> texts = {
      {1, "Wrong SMTP server response"},
      {3, "SMTP server error response"},
      {4, "Unexpected failure on sending to server"},
      {8, "No Recipients specified, send not possible"},
      {16, "Authentication infos not supplied"},
      {17, "Authentication failed"},
      {18, "Secure connection to mail server failed"},
      {10004, "Interrupted system call"},
      {10009, "Bad file number"},
      {10013, "Permission denied"},
      {10014, "Bad address"},
      {10022, "Invalid argument"},
      {10024, "Too many open files"},
      {10035, "Operation would block"},
      {10036, "Operation now in progress"},
      {10037, "Operation already in progress"},
      {10038, "Socket operation on nonsocket"},
      {10039, "Destination address required"},
      {10040, "Message to long"},
      {10041, "Protocol wrong type for socket"},
      {10042, "Bad protocol option"},
      {10043, "Protocol not supported"},
      {10044, "Socket type not supported"},
      {10045, "Operation not supported on socket"},
      {10046, "Protocol family not supported"},
      {10047, "Address family not supported by protocol family"},
      {10048, "Adress already in use - please wait"},
      {10049, "Cannot assign requested address"},
      {10050, "Network is down"},
      {10051, "Network is unreachable"},
      {10052, "Net dropped connection or reset"},
      {10053, "Software caused connection abort"},
      {10054, "Connection reset by peer"},
      {10055, "No buffer space available"},
      {10056, "Socket is already connected"},
      {10057, "Socket is not connected"},
      {10058, "Cannot send after socket is shutdown"},
      {10059, "Too many references, cannot splice"},
      {10060, "Connection timed out"},
      {10061, "Connection refused"},
      {10062, "Too many levels of symbolic links"},
      {10063, "File name too long"},
      {10064, "Host is down"},
      {10065, "No route to host"},
      {10066, "Directory not empty"},
      {10067, ""},
      {10068, "Too many users"},
      {10069, "Disk quota exceeded"},
      {10070, "Stale NFS file handle"},
      {10071, "Too many levels of remote in path"},
      {10091, "Network subsystem is unavailable"},
      {10092, "WINSOCK DLL version out of range"},
      {10093, "Successful WSASTARTUP not yet performed"},
      {11001, "Mail Server not found"},
      {11002, "Timeout trying to connect to mail server"},
      {11003, "Nonrecoverable errors: FORMERR, REFUSED, NOTIMP"},
      {11004, "Valid name, no data record of requested type"},
  };
  return texts;
}

// Codes for errno values the table has no number for; their text is "Unknown error".
constexpr int kUnmappedErrnoBase = 12000;

constexpr int kDetailShown = 40;

}  // namespace

std::string MailErrorText(int code) {
  auto found = errorTexts().find(code);
  return found == errorTexts().end() ? "Unknown error" : found->second;
}

int socketErrorCode(int e) {
  switch (e) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    case ENFILE: return 10024;
    case EWOULDBLOCK: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return 10054;
    case EPIPE: return 10054;  // the server has closed its end
    case ENOBUFS: return 10055;
    case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case ENOTEMPTY: return 10066;
    case EUSERS: return 10068;
    case EDQUOT: return 10069;
    case ESTALE: return 10070;
    case EREMOTE: return 10071;
    default: return kUnmappedErrnoBase + e;
  }
}

int lookupErrorCode(int eai, int errnoValue) {
  switch (eai) {
    case EAI_NONAME: return 11001;
#ifdef EAI_NODATA
    case EAI_NODATA: return 11004;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return 11004;
#endif
    case EAI_AGAIN: return 11002;
    case EAI_FAIL: return 11003;
    case EAI_MEMORY: return 10055;
    case EAI_FAMILY: return 10047;
    case EAI_SOCKTYPE: return 10044;
    case EAI_SERVICE: return 10022;
    case EAI_SYSTEM: return socketErrorCode(errnoValue);
    default: return 11003;
  }
}

std::string formatMailFailure(const SendResult& result) {
  std::string detail = result.detail;
  if (detail.size() > kDetailShown) detail = detail.substr(0, kDetailShown) + "...";
  return "An error occurred during " + result.step + ".\nError Description=" + MailErrorText(result.code) +
         "\nMessage content=" + detail + "\nSend operation aborted";
}

}  // namespace vlm
