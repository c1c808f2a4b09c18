// The Options sheet: one tab per page, OK and Cancel. A page loads the first time its tab is
// shown; leaving a tab, or OK, asks the page first; OK saves the pages that were shown, in tab
// order; Cancel saves nothing.
#pragma once

#include <QDialog>
#include <vector>

#include "shell/OptionsPage.h"

class QTabWidget;

namespace vlm {

class CommandHost;

inline constexpr const char* kOptionsTitle = "Options";
inline constexpr const char* kOptionsReadOnlyTitle = "Options (DB is read only & DB options may not be changed)";

struct OptionsTab {
  QString caption;
  OptionsPageFactory make;  // empty: a disabled tab that holds nothing yet
};

class OptionsPropertySheet : public QDialog {
  Q_OBJECT
 public:
  OptionsPropertySheet(CommandHost& host, const std::vector<OptionsTab>& tabs, QWidget* parent);

  QTabWidget* tabs() const { return tabs_; }
  // The page of a tab; null for a placeholder.
  OptionsPage* page(int index) const;
  bool wasShown(int index) const;

  void accept() override;

 private:
  void tabChanged(int index);
  void showPage(int index);

  QTabWidget* tabs_;
  std::vector<OptionsPage*> pages_;
  std::vector<bool> shown_;
  int current_ = 0;
  bool puttingBack_ = false;
};

// The tabs of the program's sheet, in their order; the E-Mail page comes from the mail code.
std::vector<OptionsTab> standardOptionsTabs(CommandHost& host, OptionsPageFactory emailPage);

}  // namespace vlm
