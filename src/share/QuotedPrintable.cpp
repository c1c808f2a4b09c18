#include "QuotedPrintable.h"

namespace vlm {
namespace {

constexpr std::size_t kSoftBreakColumn = 73;
constexpr char kHex[] = "0123456789ABCDEF";

bool lineEndAt(std::string_view text, std::size_t i) {
  return i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n';
}

// Runs the encoding rules once; Sink receives each piece of output. The same walk serves the
// encoder and the length count so that the two can never disagree.
template <typename Sink>
void encode(std::string_view text, Sink&& emit) {
  std::size_t column = 0;
  auto escaped = [&](unsigned char c) {
    const char piece[3] = {'=', kHex[c >> 4], kHex[c & 15]};
    emit(std::string_view(piece, 3));
    column += 3;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (column == 0 && c == '.') {
      escaped(c);
      continue;
    }
    if (column == 0 && c == 'F' && text.substr(i + 1, 4) == "rom ") {
      escaped(c);
      continue;
    }
    if (lineEndAt(text, i)) {
      emit("\r\n");
      column = 0;
      ++i;
      continue;
    }
    if (c == ' ') {
      bool last = i + 1 == text.size();
      if (last || lineEndAt(text, i + 1)) {
        escaped(c);
      } else {
        emit(" ");
        ++column;
      }
    } else if ((c >= 33 && c <= 60) || (c >= 62 && c <= 126)) {
      emit(std::string_view(text.data() + i, 1));
      ++column;
    } else {
      escaped(c);
    }
    if (column >= kSoftBreakColumn && !lineEndAt(text, i + 1)) {
      emit("=\r\n");
      column = 0;
    }
  }
}

}  // namespace

std::string EncodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(QuotedPrintableLength(text));
  encode(text, [&](std::string_view piece) { out.append(piece); });
  return out;
}

std::size_t QuotedPrintableLength(std::string_view text) {
  std::size_t length = 0;
  encode(text, [&](std::string_view piece) { length += piece.size(); });
  return length;
}

}  // namespace vlm
