/*
 * Helpers for the options tests. SheetUnderTest builds an options sheet with the standard tabs
 * over a given host, finds tabs by caption and finds controls on a tab by their numeric object
 * name. The free functions build a sample photo spec, write a library file with a chosen number of
 * columns, and read back the last show setting a FakeHost was told about. Lookups that miss record
 * a non-fatal test failure instead of stopping the test.
 */
#include "OptionsTestSupport.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace vlmtest {

SheetUnderTest::SheetUnderTest(vlm::CommandHost& host)
    : sheet(std::make_unique<vlm::OptionsPropertySheet>(host, vlm::standardOptionsTabs(host, {}), nullptr)) {}

// Linear search over the tab captions. A caption that is not there adds a non-fatal failure and
// returns -1, which callers pass on to the tab widget as it is.
int SheetUnderTest::index(const QString& caption) const {
  for (int i = 0; i < sheet->tabs()->count(); ++i)
    if (sheet->tabs()->tabText(i) == caption) return i;
  ADD_FAILURE() << "no tab " << caption.toStdString();
  return -1;
}

bool SheetUnderTest::show(const QString& caption) {
  int wanted = index(caption);
  sheet->tabs()->setCurrentIndex(wanted);
  // Reading the index back after setting it shows whether the sheet refused to leave its current
  // tab.
  return sheet->tabs()->currentIndex() == wanted;
}

QWidget* SheetUnderTest::control(const QString& caption, int id) const {
  QWidget* page = sheet->tabs()->widget(index(caption));
  // A control is found by an object name equal to its decimal id, so id 1003 looks for a child
  // named "1003". A missing page or control gives null after the expectation fails.
  auto* found = page ? page->findChild<QWidget*>(QString::number(id)) : nullptr;
  EXPECT_NE(found, nullptr) << "control " << id << " on " << caption.toStdString();
  return found;
}

PhotoSpec onePhoto() {
  PhotoSpec photo;
  photo.name = "one.jpg";
  photo.place = "Here";
  photo.year = 2001, photo.month = 2, photo.day = 3, photo.time = 3600;
  return photo;
}

std::string makeManyColumnLibrary(const std::string& dir, int columns) {
  std::string path = dir + "/many.vlm";
  vlm::LibraryStore store;
  EXPECT_TRUE(store.VLM_OpenLibrary(path, true)) << store.lastError();
  for (int i = 0; i < columns; ++i) {
    vlm::ColumnDefinition c;
    c.width = 100;
    c.name = "Column " + std::to_string(i + 1);
    // Ids count up from 'A' by character code, so column 1 gets 'A' and column 3 gets 'C'.
    c.id = static_cast<std::uint8_t>('A' + i);
    c.displayFormat = "%1";
    c.inputFormat = "%1";
    c.fieldName = c.name;
    EXPECT_TRUE(store.VLM_AddColumn(c, true)) << store.lastError();
  }
  store.VLM_CloseLibrary();
  return path;
}

const vlm::LibraryOption* announcedShowValue(const FakeHost& host, const std::string& name) {
  const vlm::LibraryOption* found = nullptr;
  // Every matching value overwrites found, so the result is the last announcement of that name.
  // The pointer refers into host.announced and holds only while that vector is unchanged.
  for (const vlm::OptionsChange& change : host.announced)
    if (change.topic == vlm::OptionsTopic::ShowSettings)
      for (const vlm::LibraryOption& value : change.values)
        if (value.name == name) found = &value;
  return found;
}

}  // namespace vlmtest
