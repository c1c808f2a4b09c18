// How the SMTP password is kept in the settings. The old form doubled every character code
// modulo 256, so codes of 128 and above did not survive (128 even became a zero that cut the
// password short). Passwords are now written as "=" followed by the base64 of their bytes. The
// "=" has an odd code, which the old form can never hold, so both forms are told apart safely
// and old values are still read.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

std::string storePassword(std::string_view password);
std::string readStoredPassword(std::string_view stored);

// The old form, kept for reading values written by earlier versions.
std::string legacyStoredPassword(std::string_view password);
std::string readLegacyStoredPassword(std::string_view stored);

}  // namespace vlm
