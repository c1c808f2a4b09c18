// A small JSON reader for the editor's parameter and history files. Input is outside bytes: the
// reader bounds its nesting depth, the number of values and every string, and reports the first
// fault with its byte offset instead of throwing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::edit {

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;                          // Array
  std::vector<JsonMember> members;  // Object, in file order

  const JsonValue* member(std::string_view name) const;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

struct JsonLimits {
  int maxDepth = 32;
  std::size_t maxValues = 1u << 20;
  std::size_t maxBytes = 64u << 20;
};

// The parsed document, or nothing with error set ("... at byte N").
std::optional<JsonValue> parseJson(std::string_view text, std::string& error, const JsonLimits& limits = {});

}  // namespace vlm::edit
