#include "QuotedPrintable.h"

#include <array>
#include <algorithm>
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

// True when any of the eight bytes must not go out as it is: below 32, "=", 127 or above.
bool anyNotPlain(std::uint64_t v) {
  std::uint64_t below32 = (v - 0x20 * kOnes) & ~v & kHighBits;
  return (below32 | (v & kHighBits) | zeroBytes(v ^ (0x7F * kOnes)) | zeroBytes(v ^ ('=' * kOnes))) != 0;
}

bool lineEndAt(const unsigned char* p, const unsigned char* end) { return end - p >= 2 && p[0] == '\r' && p[1] == '\n'; }

char* escape(char* w, unsigned char c) {
  w[0] = '=';
  w[1] = kHex[c >> 4];
  w[2] = kHex[c & 15];
  return w + 3;
}

// Encodes through a 16 KiB buffer handed to sink(text, length) whenever it is nearly full. The
// same walk serves the encoder and the length so that the two cannot disagree. The write
// position lives in a local so that the compiler can keep it in a register.
template <typename Sink>
void encode(std::string_view text, Sink&& sink) {
  constexpr std::size_t kBuffer = 16384;
  char buffer[kBuffer];
  char* w = buffer;
  // A step writes at most a run of 73 characters, or an escape or line end, then a soft break.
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
    // Fast path: a run of bytes that go out unchanged, up to the soft-break column.
    if (column != 0 || (c != '.' && c != 'F')) {
      // The last input byte always takes the slow path, so q[1] can be read without a check; the
      // stop test has no branch of its own, since spaces come at random.
      const auto* limit = p + std::min<std::size_t>(kSoftBreakColumn - column, static_cast<std::size_t>(end - p - 1));
      const auto* q = p;
      // Eight bytes at a time; a space at the end of a block counts only when no CR follows it.
      while (limit - q >= 8) {
        std::uint64_t block;
        std::memcpy(&block, q, 8);
        if (anyNotPlain(block) || (q[7] == ' ' && q[8] == '\r')) break;
        q += 8;
      }
      while (q < limit) {
        unsigned char b = *q;
        unsigned stop = (static_cast<unsigned>(kPlain[b]) ^ 1u) | static_cast<unsigned>((b == ' ') & (q[1] == '\r'));
        if (stop) break;
        ++q;
      }
      if (q != p) {
        std::size_t run = static_cast<std::size_t>(q - p);
        std::memcpy(w, p, run);
        w += run;
        column += run;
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

std::string EncodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  encode(text, [&out](const char* piece, std::size_t length) { out.append(piece, length); });
  return out;
}

std::size_t QuotedPrintableLength(std::string_view text) {
  std::size_t length = 0;
  encode(text, [&length](const char*, std::size_t pieceLength) { length += pieceLength; });
  return length;
}

}  // namespace vlm
