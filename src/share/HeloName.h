// The name the client greets the server with (EHLO/HELO): the host name when it is a valid
// domain, otherwise the address literal of the local end, which servers accept from anyone.
#pragma once

#include <string>
#include <string_view>

struct sockaddr;

namespace vlm {

// Letter-digit-hyphen labels of 1 to 63 characters, no hyphen at either end of a label, at most
// 253 characters in all (RFC 1035 as RFC 5321 uses it).
bool isValidDomainName(std::string_view name);

// "[192.0.2.1]" or "[IPv6:2001:db8::1]" (an IPv4-mapped IPv6 address as IPv4); empty for other
// address families.
std::string addressLiteral(const sockaddr* address);

// True for 127.0.0.1 and ::1 (also IPv4-mapped), the addresses of this machine's own loopback
// server. Other 127/8 addresses are left out: they are what local forwarders and tunnels bind to.
bool isLoopbackServer(const sockaddr* address);

std::string heloName(std::string_view hostName, std::string_view localAddressLiteral);

}  // namespace vlm
