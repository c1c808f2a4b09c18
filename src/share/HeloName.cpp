/*
 * Chooses the EHLO/HELO name from the host name and the local address, and tells whether the
 * server address is this machine's own loopback. addressLiteral and isLoopbackServer both unwrap
 * IPv4-mapped IPv6 addresses through ipv4OfMapped, so such an address is handled as the IPv4
 * address it carries.
 */
#include "HeloName.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace vlm {
namespace {

constexpr std::size_t kMaxDomain = 253;
constexpr std::size_t kMaxLabel = 63;

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool ipv4OfMapped(const sockaddr_in6& v6, in_addr& v4) {
  if (!IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) return false;
  // The IPv4 address is the last four of the sixteen bytes.
  std::memcpy(&v4, v6.sin6_addr.s6_addr + 12, sizeof v4);
  return true;
}

}  // namespace

bool isValidDomainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxDomain) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = name.find('.', start);
    std::string_view label = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // An empty label rejects names with a leading, trailing or doubled dot, such as "mail." or
    // "a..b".
    if (label.empty() || label.size() > kMaxLabel || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
      if (!isLetterOrDigit(c) && c != '-') return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::string addressLiteral(const sockaddr* address) {
  // INET6_ADDRSTRLEN holds the longest text of either family, so one buffer serves both.
  char text[INET6_ADDRSTRLEN] = {};
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    if (!inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) return {};
    return "[" + std::string(text) + "]";
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    in_addr mapped{};
    if (ipv4OfMapped(*v6, mapped)) {
      if (!inet_ntop(AF_INET, &mapped, text, sizeof text)) return {};
      return "[" + std::string(text) + "]";
    }
    if (!inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text)) return {};
    return "[IPv6:" + std::string(text) + "]";
  }
  return {};
}

bool isLoopbackServer(const sockaddr* address) {
  in_addr v4{};
  if (address->sa_family == AF_INET) {
    v4 = reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
  } else if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    if (IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) return true;
    if (!ipv4OfMapped(*v6, v4)) return false;
  } else {
    return false;
  }
  return ntohl(v4.s_addr) == INADDR_LOOPBACK;
}

std::string heloName(std::string_view hostName, std::string_view localAddressLiteral) {
  // With no local literal, the host name is returned even when it is not a valid domain.
  if (isValidDomainName(hostName) || localAddressLiteral.empty()) return std::string(hostName);
  return std::string(localAddressLiteral);
}

}  // namespace vlm
