/*
 * Rebuilds a single path text from the program arguments, skipping argv[0], and then trims it.
 */
#include "HostCommandLine.h"

namespace vlm::editor {

namespace {

std::string trim(const std::string& text, const char* characters) {
  std::size_t first = text.find_first_not_of(characters);
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of(characters);
  return text.substr(first, last - first + 1);
}

}  // namespace

// For example, "a b.jpg" with blanks around it becomes a b.jpg. Quotes are stripped only at the
// ends, after the white space.
std::string trimmedCommandLine(const std::string& text) { return trim(trim(text, " \t\r\n\v\f"), "\""); }

std::string joinedArguments(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

}  // namespace vlm::editor
