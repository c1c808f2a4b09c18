/*
 * Reads a server text into host and port, resolves it into a list of stream addresses, then opens
 * a nonblocking socket to each address in turn until one connects. Every blocking step goes
 * through waitFor, which polls in 50 ms slices and runs the pump and the cancel check between
 * slices until the timeout. sendAll and receiveSome go through the TLS channel once startTls has
 * succeeded, and straight to the socket otherwise. lookup must come before connect, and startTls
 * only after a successful connect.
 */
#include "SmtpConnection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "HeloName.h"
#include "TlsChannel.h"

namespace vlm {
namespace {

constexpr int kPumpIntervalMs = 50;
constexpr std::size_t kReceiveChunk = 2048;

// At most five digits, so stoi cannot overflow; "65536" passes here and the range check rejects
// it.
bool allDigits(std::string_view text) {
  if (text.empty() || text.size() > 5) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// "[::1]:587" gives host "::1" and port 587, "relay:2525" gives "relay" and 2525, and a bare "::1"
// keeps the whole text as host with port 25. Each rejection returns a default address whose host
// is empty.
MailServerAddress parseMailServer(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  MailServerAddress address;
  std::string_view host = text;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    std::size_t close = text.find(']');
    if (close == std::string_view::npos) return {};
    host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      // After the bracket only ":port" may follow.
      if (rest.front() != ':') return {};
      port = rest.substr(1);
      if (port.empty()) return {};
    }
  } else if (std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    // A bare IPv6 address has several colons and no port.
    if (text.find(':') == colon) {
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
      if (port.empty()) return {};
    }
  }
  // Without a port the default 25 stays.
  if (!port.empty()) {
    if (!allDigits(port)) return {};
    int value = std::stoi(std::string(port));
    if (value < 1 || value > 65535) return {};
    address.port = value;
  }
  address.host = std::string(host);
  return address;
}

SmtpConnection::SmtpConnection(WaitControl wait) : wait_(std::move(wait)) {}

SmtpConnection::~SmtpConnection() { close(); }

void SmtpConnection::close() {
  // The TLS channel goes first, while the socket under it is still open; fd_ set to -1 lets close
  // run again harmlessly, as connect and the destructor do.
  tls_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

MailErrorCode SmtpConnection::lookup(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME | AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int r = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  // A failed lookup returns before the clear, so the earlier address list stays.
  if (r != 0) return lookupErrorCode(r, errno);
  addresses_.clear();
  canonicalName_ = found->ai_canonname ? found->ai_canonname : host;
  for (addrinfo* a = found; a; a = a->ai_next) {
    // An address that does not fit sockaddr_storage is skipped; if every one is skipped the result
    // is kMailLookupNoData.
    if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Address entry{};
    std::memcpy(&entry.storage, a->ai_addr, a->ai_addrlen);
    entry.length = a->ai_addrlen;
    entry.family = a->ai_family;
    addresses_.push_back(entry);
  }
  freeaddrinfo(found);
  return addresses_.empty() ? kMailLookupNoData : kMailOk;
}

MailErrorCode SmtpConnection::waitFor(short events) {
  // The timeout counts from the start of this call, not per slice: with the default 60 s that is
  // about 1200 polls of 50 ms.
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (wait_.cancelled && wait_.cancelled()) return kMailCancelled;
    pollfd p{fd_, events, 0};
    int r = poll(&p, 1, kPumpIntervalMs);
    // EINTR counts as an empty slice, so the pump and timeout checks still run.
    if (r < 0 && errno != EINTR) return socketErrorCode(errno);
    if (r > 0) return kMailOk;  // ready, or an error the next call will report
    if (wait_.pump) wait_.pump();
    if (std::chrono::steady_clock::now() - start >= wait_.timeout) return kMailTimedOut;
  }
}

MailErrorCode SmtpConnection::connectOne(const sockaddr* address, socklen_t length) {
  fd_ = socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return socketErrorCode(errno);
  // A nonblocking connect usually reports EINPROGRESS; the socket then becomes writable when the
  // attempt ends, and SO_ERROR holds its outcome.
  if (::connect(fd_, address, length) == 0) return kMailOk;
  if (errno != EINPROGRESS) return socketErrorCode(errno);
  if (MailErrorCode waited = waitFor(POLLOUT); waited != kMailOk) return waited;
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return socketErrorCode(errno);
  return error == 0 ? kMailOk : socketErrorCode(error);
}

// Any failure except cancellation moves on to the next address; the code returned is that of the
// last address tried. A failed attempt leaves fd_ open, and the close at the top of the next round
// releases it.
MailErrorCode SmtpConnection::connect() {
  assert(!addresses_.empty());  // only after a successful lookup
  // Without any address the network cannot reach the server.
  MailErrorCode last = kMailNetworkUnreachable;
  for (const Address& a : addresses_) {
    close();
    last = connectOne(reinterpret_cast<const sockaddr*>(&a.storage), a.length);
    if (last == kMailOk || last == kMailCancelled) return last;
  }
  close();
  return last;
}

MailErrorCode SmtpConnection::rawSendAll(std::string_view bytes) {
  if (fd_ < 0) return kMailNotConnected;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error code instead of a SIGPIPE.
    ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN means the send buffer is full: wait for room, then send the rest from done onward.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return socketErrorCode(errno);
    if (MailErrorCode waited = waitFor(POLLOUT); waited != kMailOk) return waited;
  }
  return kMailOk;
}

MailErrorCode SmtpConnection::rawReceive(std::string& into) {
  if (fd_ < 0) return kMailNotConnected;
  char buffer[kReceiveChunk];
  for (;;) {
    ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    // Returns after the first nonempty read, so a caller loops until a whole reply is collected.
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      return kMailOk;
    }
    // A read of zero bytes means the server closed the connection.
    if (n == 0) return kMailConnectionReset;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return socketErrorCode(errno);
    if (MailErrorCode waited = waitFor(POLLIN); waited != kMailOk) return waited;
  }
}

MailErrorCode SmtpConnection::sendAll(std::string_view bytes) { return tls_ ? tls_->sendAll(bytes) : rawSendAll(bytes); }

MailErrorCode SmtpConnection::receiveSome(std::string& into) { return tls_ ? tls_->receiveSome(into) : rawReceive(into); }

std::string SmtpConnection::localAddressLiteral() const {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return {};
  return addressLiteral(reinterpret_cast<const sockaddr*>(&local));
}

bool SmtpConnection::peerIsLoopback() const {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  // Unconnected or unreadable peers count as not loopback.
  if (fd_ < 0 || getpeername(fd_, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return false;
  return isLoopbackServer(reinterpret_cast<const sockaddr*>(&peer));
}

MailErrorCode SmtpConnection::startTls(const std::string& host, const std::string& caFile) {
  assert(fd_ >= 0 && !tls_);  // a connected socket, and TLS only once
  auto channel = std::make_unique<TlsChannel>(*this);
  MailErrorCode r = channel->handshake(host, caFile);
  // The channel is kept only after a successful handshake; on failure its reason is copied and the
  // connection stays plain, so secure() stays false.
  if (r != kMailOk) {
    tlsFailure_ = channel->failure();
    return r;
  }
  tls_ = std::move(channel);
  return kMailOk;
}

}  // namespace vlm
