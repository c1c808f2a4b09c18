/*
 * A tabbed dialog of option pages that loads each page only when its tab is first shown, and on OK
 * saves only the pages that were loaded. Before a tab switch or OK, the current page's mayLeave
 * can refuse. A refused switch puts the old tab back, and a refused OK keeps the dialog open. A
 * tab whose factory is empty gets a blank, disabled widget.
 */
#include "OptionsSheet.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "OptionsPages.h"
#include "engine/LibraryStore.h"
#include "shell/CommandHost.h"

namespace vlm {

OptionsPropertySheet::OptionsPropertySheet(CommandHost& host, const std::vector<OptionsTab>& tabs, QWidget* parent)
    : QDialog(parent) {
  setObjectName("OptionsPropertySheet");
  // The read-only title is used only when a library is open and its store is read-only.
  bool readOnly = host.state().libraryOpen && host.store().isReadOnly();
  setWindowTitle(readOnly ? kOptionsReadOnlyTitle : kOptionsTitle);
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget;
  // Every caption stays in sight: the sheet is as wide as its tabs.
  tabs_->setUsesScrollButtons(false);
  for (const OptionsTab& tab : tabs) {
    OptionsPage* page = tab.make ? tab.make(tabs_) : nullptr;
    pages_.push_back(page);
    shown_.push_back(false);
    int index = tabs_->addTab(page ? static_cast<QWidget*>(page) : new QWidget, tab.caption);
    // No page is stored as nullptr, so page() returns null for this index and showPage and accept
    // skip it.
    if (!page) tabs_->setTabEnabled(index, false);
  }
  layout->addWidget(tabs_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The connection is made only after the tabs are added and page 0 is loaded. Adding the first
  // tab emits currentChanged, and connecting earlier would run tabChanged during construction.
  showPage(0);
  connect(tabs_, &QTabWidget::currentChanged, this, &OptionsPropertySheet::tabChanged);
}

OptionsPage* OptionsPropertySheet::page(int index) const {
  return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

bool OptionsPropertySheet::wasShown(int index) const {
  return index >= 0 && index < static_cast<int>(shown_.size()) && shown_[static_cast<std::size_t>(index)];
}

void OptionsPropertySheet::showPage(int index) {
  current_ = index;
  OptionsPage* p = page(index);
  // Each page is loaded at most once per sheet, so returning to a tab keeps its unsaved edits
  // instead of rereading them.
  if (!p || shown_[static_cast<std::size_t>(index)]) return;
  shown_[static_cast<std::size_t>(index)] = true;
  p->load();
}

void OptionsPropertySheet::tabChanged(int index) {
  // setCurrentIndex below emits currentChanged again; this flag makes that nested call return at
  // once.
  if (puttingBack_) return;
  OptionsPage* leaving = page(current_);
  if (leaving && !leaving->mayLeave()) {
    // The page said why; the user stays on it.
    puttingBack_ = true;
    tabs_->setCurrentIndex(current_);
    puttingBack_ = false;
    return;
  }
  showPage(index);
}

void OptionsPropertySheet::accept() {
  OptionsPage* active = page(current_);
  // If the current page refuses, OK does nothing. Pages that were never shown are not saved, so
  // their stored values stay untouched.
  if (active && !active->mayLeave()) return;
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i] && shown_[i]) pages_[i]->save();
  QDialog::accept();
}

std::vector<OptionsTab> standardOptionsTabs(CommandHost& host, OptionsPageFactory emailPage) {
  auto with = [&host](OptionsPage* (*make)(CommandHost&, QWidget*)) {
    // The host is captured by reference, so these factories must not be used after the host is
    // gone.
    return OptionsPageFactory([&host, make](QWidget* parent) { return make(host, parent); });
  };
  return {
      {"General", with(makeGeneralPage)},
      {"File Usage", with(makeFileUsagePage)},
      {"Quality", with(makeQualityPage)},
      {"Picture Window", with(makePictureWindowPage)},
      {"Screen Show", with(makeScreenShowPage)},
      {"E-Mail", std::move(emailPage)},
      {"External Editor", with(makeExternalEditorPage)},
      {"Info Font", with(makeInfoFontPage)},
  };
}

}  // namespace vlm
