#pragma once

#include <QWidget>

#include <functional>

namespace vlm {

// One tab of the Options sheet. The sheet loads a page the first time its tab is shown and, on OK,
// saves only the pages that were shown, in tab order; Cancel saves nothing.
class OptionsPage : public QWidget {
 public:
  using QWidget::QWidget;

  // Fills the controls from the settings store or the library options.
  virtual void load() = 0;
  // False keeps the user on this page (tab switch or OK); the page has already said why.
  virtual bool mayLeave() { return true; }
  // Writes the page's values back.
  virtual void save() = 0;
};

// Pages that other parts of the program contribute (the E-Mail page comes with the mail code).
using OptionsPageFactory = std::function<OptionsPage*(QWidget* parent)>;

}  // namespace vlm
