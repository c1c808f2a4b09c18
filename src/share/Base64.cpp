/*
 * Encodes and decodes Base64. Every encoder sizes its output and calls encodeInto, which writes
 * whole three-byte groups through a compile-time table of character pairs and pads a last one or
 * two bytes with "=". Decoding maps each character through a 256-entry table built from the same
 * alphabet and rebuilds three bytes from every four characters.
 */
#include "Base64.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

namespace vlm {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Four characters per started group of three bytes: 4 bytes give 4*((4+2)/3) = 8, and 0 bytes give
// 0.
std::size_t encodedLength(std::size_t count) { return 4 * ((count + 2) / 3); }

// Both characters of every 12-bit group, so that three bytes need two look-ups.
struct PairTable {
  char pairs[4096][2];
  constexpr PairTable() : pairs{} {
    for (int i = 0; i < 4096; ++i) {
      // Index i is a 12-bit value; its high six bits pick the first character and its low six bits
      // the second.
      pairs[i][0] = kAlphabet[i >> 6];
      pairs[i][1] = kAlphabet[i & 63];
    }
  }
};
constexpr PairTable kPairs;

// Writes exactly encodedLength(count) characters.
void encodeInto(const std::uint8_t* in, std::size_t count, char* out) {
  std::size_t whole = count - count % 3;
  for (std::size_t i = 0; i < whole; i += 3) {
    // Three bytes form a 24-bit value whose top and bottom 12 bits each index kPairs. Example:
    // bytes 0,0,0 give v = 0, and both look-ups give "AA", so the output is "AAAA".
    std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
    std::memcpy(out, kPairs.pairs[v >> 12], 2);
    std::memcpy(out + 2, kPairs.pairs[v & 0xFFF], 2);
    out += 4;
  }
  std::size_t rest = count - whole;
  if (rest == 0) return;
  // One leftover byte gives two characters and "==", and two leftover bytes give three characters
  // and one "=".
  std::uint32_t v = std::uint32_t(in[whole]) << 16;
  if (rest == 2) v |= std::uint32_t(in[whole + 1]) << 8;
  *out++ = kAlphabet[(v >> 18) & 63];
  *out++ = kAlphabet[(v >> 12) & 63];
  *out++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
  *out = '=';
}

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  // Every byte outside the alphabet, "=" included, stays -1, and the decoder rejects it.
  for (auto& t : table) t = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kDecode = makeDecodeTable();

}  // namespace

Base64Result EncodeBase64(const std::uint8_t* input, std::size_t count, char* output, std::size_t capacity,
                          std::size_t* outputLength) {
  assert(input || count == 0);
  assert(output || capacity == 0);
  std::size_t length = encodedLength(count);
  // The needed length is reported even when the buffer is too small, so a caller can retry with
  // that capacity.
  if (outputLength) *outputLength = length;
  if (capacity < length) return kBase64BufferTooSmall;
  encodeInto(input, count, output);
  if (capacity > length) output[length] = '\0';
  return kBase64Ok;
}

std::string base64Encode(const std::uint8_t* bytes, std::size_t count) {
  assert(bytes || count == 0);
  std::string out(encodedLength(count), '\0');
  encodeInto(bytes, count, out.data());
  return out;
}

std::string base64Encode(std::string_view bytes) {
  return base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void AppendBase64Lines(const std::uint8_t* input, std::size_t count, std::string& message) {
  assert(input || count == 0);
  std::size_t length = encodedLength(count);
  // Example: 100 bytes encode to 136 characters in 2 lines, so the message grows by 136 + 2*2 =
  // 140 bytes. Zero bytes add nothing.
  std::size_t lines = (length + kBase64LineLength - 1) / kBase64LineLength;
  std::size_t start = message.size();
  message.resize(start + length + 2 * lines);
  char* out = message.data() + start;
  // 57 input bytes make one whole line, so every line but the last is encoded straight in place.
  constexpr std::size_t kBytesPerLine = kBase64LineLength / 4 * 3;
  for (std::size_t done = 0; done < count; done += kBytesPerLine) {
    // Every slice but the last is 57 bytes, which fills a 76-character line exactly. The last
    // slice may be shorter and is padded on its own.
    std::size_t take = std::min(kBytesPerLine, count - done);
    encodeInto(input + done, take, out);
    out += encodedLength(take);
    *out++ = '\r';
    *out++ = '\n';
  }
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t fill = 0;
  // The length is a nonzero multiple of four here, so the index size()-2 always exists.
  if (!text.empty() && text.back() == '=') fill = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      // Fill positions of the last group shift in zero bits, so the real bits keep their places
      // and only the bytes they complete are emitted.
      if (last && k >= 4 - fill) {
        v <<= 6;
        continue;
      }
      std::int8_t d = kDecode[c];
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    // Example: an 8-character text ending in "==" gives 3 bytes from the first group and 1 from
    // the last, 4 in all.
    std::size_t produce = last ? 3 - fill : 3;
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    if (produce > 1) out.push_back(static_cast<char>((v >> 8) & 0xFF));
    if (produce > 2) out.push_back(static_cast<char>(v & 0xFF));
  }
  return out;
}

}  // namespace vlm
