#include "TemplateFormat.h"

namespace vlm {

namespace {

struct Fields {
  std::string_view first, second;
  bool moreItems;
};

// A quoted text starting at the first double quote from `from`; false when either quote is
// missing.
bool quotedText(std::string_view format, std::size_t from, std::string_view& text, std::size_t& after) {
  std::size_t open = format.find('"', from);
  if (open == std::string_view::npos) return false;
  std::size_t close = format.find('"', open + 1);
  if (close == std::string_view::npos) return false;
  text = format.substr(open + 1, close - open - 1);
  after = close + 1;
  return true;
}

bool conditionHolds(std::string_view format, std::size_t at, const Fields& fields) {
  auto charAt = [&](std::size_t i) { return i < format.size() ? format[i] : '\0'; };
  char x = charAt(at), y = charAt(at + 1);
  bool wantsFirst = x == '1' || y == '1';
  bool wantsSecond = x == '2' || y == '2';
  if (wantsFirst && fields.first.empty()) return false;
  if (wantsSecond && fields.second.empty()) return false;
  return true;
}

// Returns false when the formatting has to end.
bool formatInto(std::string& out, std::string_view format, const Fields& fields) {
  std::size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= format.size()) return false;
    char directive = format[i + 1];
    switch (directive) {
      case '1': out += fields.first; i += 2; break;
      case '2': out += fields.second; i += 2; break;
      case 'n': out += '\n'; i += 2; break;
      case 'c':
      case 's': {
        std::string_view text;
        std::size_t after = 0;
        if (!quotedText(format, i + 2, text, after)) return false;
        bool wanted = directive == 'c' ? conditionHolds(format, i + 2, fields) : fields.moreItems;
        // The quoted text is a format of its own: an end inside it ends only that text.
        if (wanted) formatInto(out, text, fields);
        i = after;
        break;
      }
      default: return false;
    }
  }
  return true;
}

}  // namespace

std::string formatTemplate(std::string_view format, std::string_view field1, std::string_view field2,
                           bool moreItems) {
  std::string out;
  formatInto(out, format, Fields{field1, field2, moreItems});
  return out;
}

}  // namespace vlm
