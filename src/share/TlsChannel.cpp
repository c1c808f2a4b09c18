/*
 * Runs a TLS client over two memory buffers: OpenSSL writes its records into the outgoing buffer,
 * which flushOutgoing sends through the connection, and reads from the incoming buffer, which
 * feedIncoming fills with whatever the connection receives. handshake must succeed once before
 * sendAll or receiveSome is called. All three loop the same way, flushing after every OpenSSL call
 * and receiving more input only when OpenSSL asks to read. Failures record a reason in failure_
 * and empty OpenSSL's error queue.
 */
#include "TlsChannel.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <cassert>

#include "SmtpConnection.h"

namespace vlm {
namespace {

// True for a dotted IPv4 or an IPv6 address; the buffer is sized for the larger IPv6 form.
bool isIpLiteral(const std::string& host) {
  unsigned char buffer[sizeof(in6_addr)];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

}  // namespace

TlsChannel::TlsChannel(SmtpConnection& connection) : connection_(connection) {}

TlsChannel::~TlsChannel() {
  if (ssl_) SSL_free(ssl_);  // frees both memory buffers
  if (context_) SSL_CTX_free(context_);
}

// Emptying the error queue keeps stale entries of this failure from being reported by a later
// failFromQueue.
MailErrorCode TlsChannel::fail(const std::string& reason) {
  failure_ = reason;
  ERR_clear_error();
  return kMailSecureChannelFailed;
}

// A certificate verification failure is preferred, since it says why the server was not trusted;
// otherwise the latest queued error's reason, and what when neither gives one.
MailErrorCode TlsChannel::failFromQueue(const char* what) {
  unsigned long error = ERR_peek_last_error();
  if (ssl_ && SSL_get_verify_result(ssl_) != X509_V_OK)
    return fail(X509_verify_cert_error_string(SSL_get_verify_result(ssl_)));
  if (error != 0) {
    const char* reason = ERR_reason_error_string(error);
    return fail(reason ? reason : what);
  }
  return fail(what);
}

MailErrorCode TlsChannel::handshake(const std::string& host, const std::string& caFile) {
  assert(!context_ && !ssl_);  // one handshake per channel
  context_ = SSL_CTX_new(TLS_client_method());
  if (!context_) return failFromQueue("cannot create TLS context");
  // At least TLS 1.2, and with peer verification the handshake fails unless the server's
  // certificate chains to a root from the system defaults or caFile.
  SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
  SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_set_default_verify_paths(context_);
  if (!caFile.empty() && SSL_CTX_load_verify_locations(context_, caFile.c_str(), nullptr) != 1)
    return failFromQueue("cannot read the certificate file");
  ssl_ = SSL_new(context_);
  if (!ssl_) return failFromQueue("cannot create TLS session");
  incoming_ = BIO_new(BIO_s_mem());
  outgoing_ = BIO_new(BIO_s_mem());
  if (!incoming_ || !outgoing_) {
    BIO_free(incoming_);
    BIO_free(outgoing_);
    incoming_ = outgoing_ = nullptr;
    return fail("out of memory");
  }
  SSL_set_bio(ssl_, incoming_, outgoing_);
  // IP literals are matched against the certificate's IP entries; names are sent as SNI and
  // matched against its host names.
  if (isIpLiteral(host)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str());
  } else {
    SSL_set_tlsext_host_name(ssl_, host.c_str());
    SSL_set1_host(ssl_, host.c_str());
  }
  SSL_set_connect_state(ssl_);
  // Output is flushed before the result is looked at, because the last step or a failure can still
  // leave records such as an alert to send; only a wish to read is waited out, by one receive from
  // the connection.
  for (;;) {
    int r = SSL_do_handshake(ssl_);
    if (MailErrorCode sent = flushOutgoing(); sent != kMailOk) return sent;
    if (r == 1) return kMailOk;
    int reason = SSL_get_error(ssl_, r);
    if (reason != SSL_ERROR_WANT_READ) return failFromQueue("handshake failed");
    if (MailErrorCode fed = feedIncoming(); fed != kMailOk) return fed;
  }
}

MailErrorCode TlsChannel::flushOutgoing() {
  char* data = nullptr;
  long pending = BIO_get_mem_data(outgoing_, &data);
  if (pending <= 0) return kMailOk;
  // The buffer is emptied even when the send failed.
  MailErrorCode sent = connection_.rawSendAll(std::string_view(data, static_cast<std::size_t>(pending)));
  (void)BIO_reset(outgoing_);
  return sent;
}

MailErrorCode TlsChannel::feedIncoming() {
  std::string raw;
  MailErrorCode received = connection_.rawReceive(raw);
  if (received != kMailOk) return received;
  BIO_write(incoming_, raw.data(), static_cast<int>(raw.size()));
  return kMailOk;
}

MailErrorCode TlsChannel::sendAll(std::string_view bytes) {
  assert(ssl_);  // after a successful handshake
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t written = 0;
    // SSL_write_ex may take only part of the bytes, so done advances by written until all are out;
    // a wish to read is met by feeding input and retrying.
    int r = SSL_write_ex(ssl_, bytes.data() + done, bytes.size() - done, &written);
    if (MailErrorCode sent = flushOutgoing(); sent != kMailOk) return sent;
    if (r == 1) {
      done += written;
      continue;
    }
    if (SSL_get_error(ssl_, r) != SSL_ERROR_WANT_READ) return failFromQueue("write failed");
    if (MailErrorCode fed = feedIncoming(); fed != kMailOk) return fed;
  }
  return kMailOk;
}

MailErrorCode TlsChannel::receiveSome(std::string& into) {
  assert(ssl_);
  char buffer[2048];
  for (;;) {
    std::size_t got = 0;
    // Returns after the first successful read with up to 2048 bytes appended; an orderly close by
    // the server comes back as kMailConnectionReset.
    int r = SSL_read_ex(ssl_, buffer, sizeof buffer, &got);
    if (MailErrorCode sent = flushOutgoing(); sent != kMailOk) return sent;
    if (r == 1) {
      into.append(buffer, got);
      return kMailOk;
    }
    int reason = SSL_get_error(ssl_, r);
    if (reason == SSL_ERROR_ZERO_RETURN) return kMailConnectionReset;
    if (reason != SSL_ERROR_WANT_READ) return failFromQueue("read failed");
    if (MailErrorCode fed = feedIncoming(); fed != kMailOk) return fed;
  }
}

}  // namespace vlm
