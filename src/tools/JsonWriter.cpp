/*
 * Builds compact JSON text in a string as calls arrive. The begin and end calls push and pop a
 * per-container "nothing written yet" flag, and key sets afterKey_. Every value or container start
 * calls separate first, which uses that state to place commas. Callers must balance begins and
 * ends and follow each key with exactly one value.
 */
#include "JsonWriter.h"

#include <cstdio>

namespace vlmtool {

void JsonWriter::separate() {
  // A value right after its key needs no comma; the key already wrote its own separator.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // At the top level first_ is empty and nothing is written; inside a container every member but
  // the first gets a comma.
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

void JsonWriter::beginObject() {
  separate();
  out_ += '{';
  first_.push_back(true);
}

void JsonWriter::endObject() {
  out_ += '}';
  first_.pop_back();
}

void JsonWriter::beginArray() {
  separate();
  out_ += '[';
  first_.push_back(true);
}

void JsonWriter::endArray() {
  out_ += ']';
  first_.pop_back();
}

void JsonWriter::key(std::string_view name) {
  separate();
  quoted(name);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::latin1(std::string_view text) {
  separate();
  quoted(text);
}

void JsonWriter::number(std::int64_t value) {
  separate();
  out_ += std::to_string(value);
}

void JsonWriter::quoted(std::string_view text) {
  out_ += '"';
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    switch (byte) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      default:
        if (byte < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", byte);
          out_ += escape;
        } else if (byte < 0x80) {
          out_ += c;
        } else {
          // Each byte from 0x80 up is one ISO-8859-1 character and becomes two UTF-8 bytes; for
          // example, 0xE9 becomes C3 A9.
          out_ += static_cast<char>(0xC0 | (byte >> 6));
          out_ += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
  }
  out_ += '"';
}

std::string hexBytes(const std::uint8_t* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // Two lower-case hex digits per byte, high nibble first; for example, bytes 0x0A 0xFF give
    // "0aff".
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

}  // namespace vlmtool
