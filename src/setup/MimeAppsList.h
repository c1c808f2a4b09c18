// The user's choice of handler for the library type, set by a per-user install.
#pragma once

#include <string>

namespace vlm::setup {

// Drops every "application/x-vellumine-library=" line that names one of our entries. Returns the
// new text; empty when nothing but section headers would remain.
std::string withoutOurHandler(const std::string& text, bool& changed);

// Rewrites (or removes) configHome/mimeapps.list. True when there was nothing to do.
bool removeOurHandler(const std::string& configHome, std::string& error);

}  // namespace vlm::setup
