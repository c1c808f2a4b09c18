// The host program's command line as one text: the arguments joined by blanks, white space
// trimmed first, then double quotes.
#pragma once

#include <string>

namespace vlm::editor {

std::string trimmedCommandLine(const std::string& text);
std::string joinedArguments(int argc, char** argv);

}  // namespace vlm::editor
