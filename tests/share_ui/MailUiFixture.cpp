/*
 * Implements the mail test helpers. ScopedEnv remembers any earlier value of an environment
 * variable, sets the new one, and on destruction restores the earlier value or unsets the
 * variable. MailWindow builds a browse library of coloured photos, opens it, attaches the mail
 * command with the picture view and a selection callback, and marks e-mail available. dragBlock
 * copies buildDragBlock's bytes into a QByteArray.
 */
#include "MailUiFixture.h"

#include <cstdlib>

#include "browse/DragBlock.h"
#include "browse/PictureView.h"

namespace mailtest {

// had_ tells an unset variable from an empty one, so the destructor restores exactly the state it
// found.
ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    had_ = true;
    old_ = old;
  }
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

MailWindow::MailWindow(const std::vector<std::string>& photoNames) {
  std::vector<vlmtest::PhotoSpec> specs;
  const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow, Qt::darkMagenta};
  for (const std::string& name : photoNames) {
    vlmtest::PhotoSpec spec;
    spec.name = name;
    // The colours cycle: the sixth photo gets index 5 % 5 = 0, red again.
    spec.colour = colours[specs.size() % std::size(colours)];
    specs.push_back(spec);
  }
  library = vlmtest::makeBrowseLibrary(dir.path, specs);
  browse.open(library);
  // The lambda captures this, so the selection is read each time the command asks, not once here.
  vlm::attachMail(window(), {&browse.panes->pictureView(), [this] { return browse.panes->selectedPhotos(); }});
  window().setEmailAvailable(true);
}

QByteArray dragBlock(const std::vector<std::string>& names) {
  std::vector<std::uint8_t> block = vlm::buildDragBlock("/lib.vlm", names);
  return QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
}

}  // namespace mailtest
