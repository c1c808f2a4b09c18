// The shared-mime-info package that names the library type: by extension, and by the first bytes
// of the first two blocks for a library saved without one.
#pragma once

#include <string>

namespace vlm::setup {

std::string mimePackageText();

}  // namespace vlm::setup
