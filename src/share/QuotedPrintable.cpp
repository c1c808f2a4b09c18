#include "QuotedPrintable.h"

#include <array>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vlm {
namespace {

constexpr std::size_t kSoftBreakColumn = 73;
constexpr char kHex[] = "0123456789ABCDEF";

enum ByteKind : std::uint8_t { kEscaped, kLiteral, kSpace };

constexpr std::array<std::uint8_t, 256> makeKinds() {
  std::array<std::uint8_t, 256> kinds{};
  for (int c = 33; c <= 126; ++c) kinds[c] = kLiteral;
  kinds['='] = kEscaped;
  kinds[' '] = kSpace;
  return kinds;
}
constexpr auto kKinds = makeKinds();

// Bytes that may go out as they are in the middle of a line (a space only when no line end follows).
constexpr std::array<bool, 256> makePlain() {
  std::array<bool, 256> plain{};
  for (int c = 0; c < 256; ++c) plain[c] = kKinds[c] != kEscaped;
  return plain;
}
constexpr auto kPlain = makePlain();

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

std::uint64_t zeroBytes(std::uint64_t v) { return (v - kOnes) & ~v & kHighBits; }

// One high bit for each of the eight bytes that must not go out as it is (below 32, "=", 127 or
// above). Borrows only run upwards, so the lowest bit set marks the first such byte exactly.
std::uint64_t notPlainBytes(std::uint64_t v) {
  std::uint64_t below32 = (v - 0x20 * kOnes) & ~v & kHighBits;
  return below32 | (v & kHighBits) | zeroBytes(v ^ (0x7F * kOnes)) | zeroBytes(v ^ ('=' * kOnes));
}

bool lineEndAt(const unsigned char* p, const unsigned char* end) {
  return end - p >= 2 && p[0] == '\r' && p[1] == '\n';
}

char* escape(char* w, unsigned char c) {
  w[0] = '=';
  w[1] = kHex[c >> 4];
  w[2] = kHex[c & 15];
  return w + 3;
}

// Writes the middle of a line: runs of bytes that go out as they are and bytes that always
// become "=XX", until the soft-break column, a line end, a space before a line end, or the last
// input byte (left to the careful path, so that p[1] can always be read here). Advances w and
// column and returns the new input position.
const unsigned char* copyLineMiddle(const unsigned char* p, const unsigned char* end, char*& w,
                                   std::size_t& column) {
  for (;;) {
    const auto* start = p;
    const auto* limit = p + std::min<std::size_t>(kSoftBreakColumn - column, static_cast<std::size_t>(end - p - 1));
    // Eight bytes at a time on little-endian machines: the block is stored whole and the output
    // advances by the bytes that may go out as they are.
    if constexpr (std::endian::native == std::endian::little) {
      while (limit - p >= 8) {
        std::uint64_t block;
        std::memcpy(&block, p, 8);
        std::uint64_t bad = notPlainBytes(block);
        std::size_t take = bad ? static_cast<std::size_t>(std::countr_zero(bad)) / 8 : 8;
        // A space right before a line end is encoded, so it ends the run too.
        if (p[take] == '\r' && take > 0 && p[take - 1] == ' ') --take;
        std::memcpy(w, &block, 8);
        w += take;
        p += take;
        if (take < 8) break;
      }
    }
    // The stop test has no branch of its own: spaces come at random.
    while (p < limit) {
      unsigned char b = *p;
      unsigned stop = (static_cast<unsigned>(kPlain[b]) ^ 1u) | static_cast<unsigned>((b == ' ') & (p[1] == '\r'));
      if (stop) break;
      *w++ = static_cast<char>(b);
      ++p;
    }
    column += static_cast<std::size_t>(p - start);
    while (column < kSoftBreakColumn && p + 1 < end && kKinds[*p] == kEscaped && *p != '\r') {
      w = escape(w, *p);
      column += 3;
      ++p;
    }
    if (p == start || column >= kSoftBreakColumn) return p;
  }
}

// Encodes through a 16 KiB buffer handed to sink(text, length) whenever it is nearly full. The
// same walk serves the encoder and the length so that the two cannot disagree. The write
// position lives in a local so that the compiler can keep it in a register.
template <typename Sink>
void encode(std::string_view text, Sink&& sink) {
  constexpr std::size_t kBuffer = 16384;
  char buffer[kBuffer];
  char* w = buffer;
  // A step writes at most one line's middle (75 characters with a last escape), or an escape or
  // line end, then a soft break.
  char* const flushAt = buffer + kBuffer - 96;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  std::size_t column = 0;
  while (p < end) {
    if (w > flushAt) {
      sink(buffer, static_cast<std::size_t>(w - buffer));
      w = buffer;
    }
    unsigned char c = *p;
    // Fast path: the middle of a line, up to the soft-break column.
    if (column != 0 || (c != '.' && c != 'F')) {
      const auto* q = copyLineMiddle(p, end, w, column);
      if (q != p) {
        p = q;
        if (column >= kSoftBreakColumn && !lineEndAt(p, end)) {
          *w++ = '=';
          *w++ = '\r';
          *w++ = '\n';
          column = 0;
        }
        continue;
      }
    }
    if (column == 0 && (c == '.' || (c == 'F' && end - p >= 5 && p[1] == 'r' && p[2] == 'o' && p[3] == 'm' &&
                                     p[4] == ' '))) {
      w = escape(w, c);
      column = 3;
      ++p;
      continue;
    }
    if (c == '\r' && lineEndAt(p, end)) {
      *w++ = '\r';
      *w++ = '\n';
      column = 0;
      p += 2;
      continue;
    }
    switch (kKinds[c]) {
      case kLiteral:
        *w++ = static_cast<char>(c);
        ++column;
        break;
      case kSpace:
        if (p + 1 == end || lineEndAt(p + 1, end)) {
          w = escape(w, c);
          column += 3;
        } else {
          *w++ = ' ';
          ++column;
        }
        break;
      default:
        w = escape(w, c);
        column += 3;
        break;
    }
    ++p;
    if (column >= kSoftBreakColumn && !lineEndAt(p, end)) {
      *w++ = '=';
      *w++ = '\r';
      *w++ = '\n';
      column = 0;
    }
  }
  sink(buffer, static_cast<std::size_t>(w - buffer));
}

}  // namespace

void AppendQuotedPrintable(std::string_view text, std::string& message) {
  message.reserve(message.size() + text.size() + text.size() / 8);
  encode(text, [&message](const char* piece, std::size_t length) { message.append(piece, length); });
}

std::string EncodeQuotedPrintable(std::string_view text) {
  std::string out;
  AppendQuotedPrintable(text, out);
  return out;
}

std::size_t QuotedPrintableLength(std::string_view text) {
  std::size_t length = 0;
  encode(text, [&length](const char*, std::size_t pieceLength) { length += pieceLength; });
  return length;
}

}  // namespace vlm
