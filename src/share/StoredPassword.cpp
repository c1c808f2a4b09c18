/*
 * Converts the stored form of the SMTP password both ways: new values become the mark plus the
 * base64 of the bytes, and reading picks the form by the first character, falling back to the
 * doubled-code form when the mark is absent.
 */
#include "StoredPassword.h"

#include <optional>

#include "Base64.h"

namespace vlm {
namespace {

constexpr char kLosslessMark = '=';

}  // namespace

std::string storePassword(std::string_view password) { return kLosslessMark + base64Encode(password); }

std::string readStoredPassword(std::string_view stored) {
  if (stored.empty() || stored.front() != kLosslessMark) return readLegacyStoredPassword(stored);
  std::optional<std::string> password = base64Decode(stored.substr(1));
  // A mark followed by text that does not decode reads as an empty password.
  return password ? *password : std::string();
}

std::string legacyStoredPassword(std::string_view password) {
  std::string stored;
  for (char c : password) {
    auto doubled = static_cast<unsigned char>(static_cast<unsigned char>(c) << 1);
    // The old form was a zero-terminated text, so a doubled code of zero ended it.
    if (doubled == 0) break;
    stored += static_cast<char>(doubled);
  }
  return stored;
}

std::string readLegacyStoredPassword(std::string_view stored) {
  std::string password;
  for (char c : stored) {
    if (c == '\0') break;
    // Halving undoes the doubling: 'a' (97) was kept as 194 and reads back as 97.
    password += static_cast<char>(static_cast<unsigned char>(c) >> 1);
  }
  return password;
}

}  // namespace vlm
