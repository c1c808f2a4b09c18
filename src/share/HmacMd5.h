// HMAC-MD5 (RFC 2104 over RFC 1321) for CRAM-MD5 authentication.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

// 32 lower-case hexadecimal digits.
std::string hmacMd5Hex(std::string_view key, std::string_view message);

// The CRAM-MD5 answer before base64: user, one space, hmacMd5Hex(password, challenge).
std::string cramMd5Answer(std::string_view user, std::string_view password, std::string_view challenge);

}  // namespace vlm
