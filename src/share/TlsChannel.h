// TLS over an SmtpConnection's socket. OpenSSL works on memory buffers here and the connection
// moves the bytes, so every wait goes through the connection's cancellable, timed poll and no
// write can raise SIGPIPE.
#pragma once

#include <string>
#include <string_view>

#include <openssl/ssl.h>

#include "MailErrors.h"

namespace vlm {

class SmtpConnection;

class TlsChannel {
 public:
  explicit TlsChannel(SmtpConnection& connection);
  ~TlsChannel();
  TlsChannel(const TlsChannel&) = delete;
  TlsChannel& operator=(const TlsChannel&) = delete;

  // Each returns kMailOk or an error code (kMailSecureChannelFailed with failure() set, a socket-layer
  // code, or kMailCancelled).
  MailErrorCode handshake(const std::string& host, const std::string& caFile);
  MailErrorCode sendAll(std::string_view bytes);
  MailErrorCode receiveSome(std::string& into);
  const std::string& failure() const { return failure_; }

 private:
  MailErrorCode fail(const std::string& reason);
  MailErrorCode failFromQueue(const char* what);
  MailErrorCode flushOutgoing();
  MailErrorCode feedIncoming();

  SmtpConnection& connection_;
  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
  BIO* incoming_ = nullptr;  // owned by ssl_
  BIO* outgoing_ = nullptr;  // owned by ssl_
  std::string failure_;
};

}  // namespace vlm
