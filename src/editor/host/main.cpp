// VellEdit: edits the image file named on the command line with the editor library.
#include "HostCommandLine.h"
#include "editor/core/DoImageEdit.h"

int main(int argc, char** argv) {
  std::string path = vlm::editor::trimmedCommandLine(vlm::editor::joinedArguments(argc, argv));
  DoImageEdit(path.c_str(), nullptr, false, nullptr);
  return 0;
}
