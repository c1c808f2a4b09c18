// The stream connection to the mail server: host lookup, connect, send and receive over POSIX
// sockets, optionally inside TLS. Every wait is sliced so that the window that runs the send
// stays responsive and Cancel ends the wait; a wait without any progress for the timeout ends
// the connection with the "Connection timed out" code.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>

#include "MailErrors.h"

namespace vlm {

struct WaitControl {
  std::function<void()> pump;         // called while waiting, about every 50 ms
  std::function<bool()> cancelled;    // true ends the wait with kMailCancelled
  std::chrono::milliseconds timeout{std::chrono::seconds(60)};
};

// "host", "host:port" or "[v6-address]:port"; the port defaults to 25. Empty host when the text
// cannot be read.
struct MailServerAddress {
  std::string host;
  int port = 25;
};
MailServerAddress parseMailServer(std::string_view text);

class TlsChannel;

class SmtpConnection {
 public:
  explicit SmtpConnection(WaitControl wait);
  ~SmtpConnection();
  SmtpConnection(const SmtpConnection&) = delete;
  SmtpConnection& operator=(const SmtpConnection&) = delete;

  // Resolves host; kMailOk or a socket-layer code. canonicalName() is then the host's official name.
  MailErrorCode lookup(const std::string& host, int port);
  const std::string& canonicalName() const { return canonicalName_; }
  // Connects to the looked-up addresses in turn; kMailOk, a socket-layer code or kMailCancelled.
  MailErrorCode connect();

  // Sends every byte; kMailOk, a socket-layer code, kMailCancelled or kMailSecureChannelFailed.
  MailErrorCode sendAll(std::string_view bytes);
  // Appends what arrives next (at most 2048 bytes); kMailOk or an error code as above. A connection
  // closed by the server gives "Connection reset by peer".
  MailErrorCode receiveSome(std::string& into);

  // Starts TLS on the open connection, checking the server's certificate against the system's
  // store (and caFile when given) for host. kMailOk, kMailSecureChannelFailed (reason in
  // tlsFailure()), a socket-layer code or kMailCancelled.
  MailErrorCode startTls(const std::string& host, const std::string& caFile);
  bool secure() const { return tls_ != nullptr; }
  // The local end as an address literal for the greeting; empty when it cannot be read.
  std::string localAddressLiteral() const;
  // True when the connected server is this machine's own loopback address.
  bool peerIsLoopback() const;
  const std::string& tlsFailure() const { return tlsFailure_; }

  void close();

 private:
  friend class TlsChannel;
  // Raw socket I/O below TLS.
  MailErrorCode rawSendAll(std::string_view bytes);
  MailErrorCode rawReceive(std::string& into);
  // Waits until the socket is ready for events; kMailOk, kMailTimedOut or kMailCancelled.
  MailErrorCode waitFor(short events);
  MailErrorCode connectOne(const sockaddr* address, socklen_t length);

  WaitControl wait_;
  int fd_ = -1;
  std::string canonicalName_;
  struct Address {
    sockaddr_storage storage;
    socklen_t length;
    int family;
  };
  std::vector<Address> addresses_;
  std::unique_ptr<TlsChannel> tls_;
  std::string tlsFailure_;
};

}  // namespace vlm
