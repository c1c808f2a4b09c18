#include "MimePackage.h"

#include "FileMapping.h"

namespace vlm::setup {

std::string mimePackageText() {
  // Block 0 starts "VLM\0" and block 1, the first allocation block at byte 4096, "VLA\0"; asking
  // for both keeps other files that happen to start with "VLM" out of the type.
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  text += "  <mime-type type=\"" + std::string(kMimeType) + "\">\n";
  text += "    <comment>" + std::string(kMimeComment) + "</comment>\n";
  text += "    <magic priority=\"60\">\n";
  text += "      <match type=\"string\" offset=\"0\" value=\"VLM\\0\">\n";
  text += "        <match type=\"string\" offset=\"4096\" value=\"VLA\\0\"/>\n";
  text += "      </match>\n";
  text += "    </magic>\n";
  text += "    <glob pattern=\"*.vlm\"/>\n";
  text += "  </mime-type>\n";
  text += "</mime-info>\n";
  return text;
}

}  // namespace vlm::setup
