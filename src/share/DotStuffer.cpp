/*
 * Copies each piece, doubling every "." that begins a line. The line-start flag carries over
 * between pieces and starts true, so the message's first byte counts as a line start.
 */
#include "DotStuffer.h"

namespace vlm {

std::string DotStuffer::stuff(std::string_view piece) {
  std::string out;
  out.reserve(piece.size() + 8);
  for (char c : piece) {
    if (atLineStart_ && c == '.') out += '.';
    out += c;
    atLineStart_ = c == '\n';
  }
  return out;
}

}  // namespace vlm
