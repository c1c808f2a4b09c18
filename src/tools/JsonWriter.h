// A small streaming JSON writer: compact output, texts given as ISO-8859-1 bytes are written as
// UTF-8 with JSON escapes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlmtool {

class JsonWriter {
 public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  void key(std::string_view name);
  void latin1(std::string_view text);  // a string value
  void number(std::int64_t value);
  const std::string& text() const { return out_; }

 private:
  void separate();
  void quoted(std::string_view latin1Text);
  std::string out_;
  std::vector<bool> first_;  // per open container: no member written yet
  bool afterKey_ = false;
};

std::string hexBytes(const std::uint8_t* bytes, std::size_t count);

}  // namespace vlmtool
