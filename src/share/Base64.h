// Base64 of RFC 2045 with the standard alphabet and "=" fill, as mail bodies and SMTP
// authentication use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

enum Base64Result : int { kBase64Ok = 0, kBase64BufferTooSmall = -2 };
inline constexpr std::size_t kBase64LineLength = 76;

// Output length 4*((n+2)/3). Returns kBase64Ok, or kBase64BufferTooSmall (nothing written) when capacity
// is smaller than that length. A terminating zero follows only when capacity exceeds the length.
Base64Result EncodeBase64(const std::uint8_t* input, std::size_t count, char* output, std::size_t capacity,
                          std::size_t* outputLength);

std::string base64Encode(std::string_view bytes);
std::string base64Encode(const std::uint8_t* bytes, std::size_t count);

// Appends the encoding of the whole input to message in lines of 76 characters, each (the last,
// shorter one too) followed by "\r\n".
void AppendBase64Lines(const std::uint8_t* input, std::size_t count, std::string& message);

// Strict decoding: only the standard alphabet, length a multiple of four, "=" only as the last
// one or two characters. Empty optional for anything else.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace vlm
