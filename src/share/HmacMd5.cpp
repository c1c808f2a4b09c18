#include "HmacMd5.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace vlm {

std::string hmacMd5Hex(std::string_view key, std::string_view message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A key longer than the 64-byte block is first replaced by its digest; HMAC does that itself.
  HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

std::string cramMd5Answer(std::string_view user, std::string_view password, std::string_view challenge) {
  return std::string(user) + " " + hmacMd5Hex(password, challenge);
}

}  // namespace vlm
