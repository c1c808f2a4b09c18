/*
 * Parses JSON text into a JsonValue tree by recursive descent, with limits on input size, total
 * value count and nesting depth. Each step advances pos_ through the text and returns false
 * through fail(), which keeps only the first message, so error() names the earliest problem with
 * its byte offset. Objects keep their members in text order, duplicates included, and member()
 * returns the first match.
 */
#include "Json.h"

#include <cmath>
#include <cstdlib>

namespace vlm::edit {

const JsonValue* JsonValue::member(std::string_view name) const {
  for (const auto& [key, value] : members)
    if (key == name) return &value;
  return nullptr;
}

namespace {

class Parser {
 public:
  Parser(std::string_view text, const JsonLimits& limits) : s_(text), limits_(limits) {}

  bool document(JsonValue& out) {
    // The size limit is checked before any parsing, so an oversized text costs no work.
    if (s_.size() > limits_.maxBytes) return fail("file too large");
    if (!value(out, 0)) return false;
    space();
    if (pos_ != s_.size()) return fail("unexpected text after the value");
    return true;
  }
  std::string error() const { return error_ + " at byte " + std::to_string(pos_); }

 private:
  bool fail(const char* what) {
    if (error_.empty()) error_ = what;
    return false;
  }
  void space() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  bool literal(std::string_view word) {
    if (s_.substr(pos_, word.size()) != word) return fail("unknown word");
    pos_ += word.size();
    return true;
  }

  bool value(JsonValue& out, int depth) {
    // count_ counts every value at every depth, so the limit caps the whole tree and not just one
    // container.
    if (++count_ > limits_.maxValues) return fail("too many values");
    if (depth > limits_.maxDepth) return fail("nested too deeply");
    space();
    if (pos_ >= s_.size()) return fail("value expected");
    char c = s_[pos_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') {
      out.kind = JsonValue::Kind::String;
      return string(out.text);
    }
    if (c == 't' || c == 'f') {
      out.kind = JsonValue::Kind::Bool;
      out.boolean = c == 't';
      return literal(c == 't' ? "true" : "false");
    }
    // null only consumes the word and leaves the kind of out untouched.
    if (c == 'n') return literal("null");
    // Anything else must be a number, and a wrong first character fails there with "number
    // expected".
    return number(out);
  }

  bool number(JsonValue& out) {
    std::size_t start = pos_;
    if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
    auto digits = [&] {
      std::size_t from = pos_;
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
      return pos_ > from;
    };
    if (!digits()) return fail("number expected");
    // A dot must be followed by at least one digit: 1. fails and 1.5 passes.
    if (pos_ < s_.size() && s_[pos_] == '.' && (++pos_, !digits())) return fail("digits expected");
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (!digits()) return fail("digits expected");
    }
    // The length check runs after the scan, so at most a 64-character token is copied.
    if (pos_ - start > 64) return fail("number too long");
    // strtod needs a NUL-terminated string, which a string_view slice does not provide.
    std::string token(s_.substr(start, pos_ - start));
    out.kind = JsonValue::Kind::Number;
    out.number = std::strtod(token.c_str(), nullptr);
    // Overflow such as 1e999 yields infinity and is rejected.
    if (!std::isfinite(out.number)) return fail("number out of range");
    return true;
  }

  static void appendUtf8(std::string& out, std::uint32_t cp) {
    // This is standard UTF-8 encoding. For example, U+00E9 takes the two-byte branch and gives
    // 0xC3 0xA9.
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }

  bool hex4(std::uint32_t& out) {
    // With fewer than four characters left it fails without reading past the end.
    if (s_.size() - pos_ < 4) return fail("short escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = s_[pos_++];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return fail("bad escape");
      out = out * 16 + std::uint32_t(d);
    }
    return true;
  }

  bool string(std::string& out) {
    ++pos_;  // opening quote
    out.clear();
    while (true) {
      if (pos_ >= s_.size()) return fail("unterminated string");
      char c = s_[pos_++];
      if (c == '"') return true;
      // Raw bytes below 0x20 must be escaped. All other bytes, including UTF-8 sequences, are
      // copied as they are.
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return fail("unterminated string");
      char e = s_[pos_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp;
          if (!hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(pos_, 2) == "\\u") {
            pos_ += 2;
            std::uint32_t low;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low >= 0xE000) return fail("bad surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          return fail("bad escape");
      }
    }
  }

  bool array(JsonValue& out, int depth) {
    out.kind = JsonValue::Kind::Array;
    ++pos_;
    space();
    // An empty array is accepted at once. Otherwise each element is appended before it is parsed,
    // so a failure leaves a partly filled array.
    if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
    while (true) {
      out.items.emplace_back();
      if (!value(out.items.back(), depth + 1)) return false;
      space();
      if (pos_ >= s_.size()) return fail("unterminated array");
      char c = s_[pos_++];
      if (c == ']') return true;
      if (c != ',') return fail("',' or ']' expected");
    }
  }

  bool object(JsonValue& out, int depth) {
    out.kind = JsonValue::Kind::Object;
    ++pos_;
    space();
    // An empty object closes at once. After each member only a comma or the closing brace may
    // follow, so a trailing comma fails at the member name check.
    if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
    while (true) {
      space();
      if (pos_ >= s_.size() || s_[pos_] != '"') return fail("member name expected");
      std::string key;
      if (!string(key)) return false;
      space();
      if (pos_ >= s_.size() || s_[pos_++] != ':') return fail("':' expected");
      out.members.push_back(JsonMember{std::move(key), JsonValue{}});
      if (!value(out.members.back().value, depth + 1)) return false;
      space();
      if (pos_ >= s_.size()) return fail("unterminated object");
      char c = s_[pos_++];
      if (c == '}') return true;
      if (c != ',') return fail("',' or '}' expected");
    }
  }

  std::string_view s_;
  JsonLimits limits_;
  std::size_t pos_ = 0;
  std::size_t count_ = 0;
  std::string error_;
};

}  // namespace

// On failure, error holds the first message with its byte offset, and no value is returned.
std::optional<JsonValue> parseJson(std::string_view text, std::string& error, const JsonLimits& limits) {
  Parser parser(text, limits);
  JsonValue out;
  if (!parser.document(out)) {
    error = parser.error();
    return std::nullopt;
  }
  return out;
}

}  // namespace vlm::edit
