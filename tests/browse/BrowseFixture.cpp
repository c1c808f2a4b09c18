/*
 * Builds a small library on disk for browsing tests and opens it in a main window with the
 * browsing panes attached. makeBrowseLibrary creates three columns (single-line text, date/time
 * and a list), sets the given options, then writes one entry per PhotoSpec with its values and two
 * JPEG pictures in the spec's colour, plus a short sound item when asked. BrowseWindow owns the
 * window and the panes pointer, and gathers every message and warning they show into one vector.
 * Call open before listedNames or count, since both read state that exists only once a library is
 * loaded.
 */
#include "BrowseFixture.h"

#include <QBuffer>
#include <QLabel>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/ColumnValues.h"

using namespace vlm;

namespace vlmtest {

namespace {

// Encodes a flat image as JPEG at quality 95 and puts its byte count, written with writeU32, in
// front of it. That is the content shape passed to VLM_PutFile here; a 2,000-byte JPEG gives a
// 2,004-byte vector.
std::vector<std::uint8_t> jpegContent(QColor colour, QSize size) {
  QImage image(size, QImage::Format_RGB888);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 95);
  std::vector<std::uint8_t> content(4 + bytes.size());
  writeU32(content.data(), static_cast<std::uint32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), content.begin() + 4);
  return content;
}

// Every column gets width 120. Items are later addressed as "$" plus the id letter, as
// makeBrowseLibrary does with $A, $B and $C.
ColumnDefinition column(const char* name, char id, std::uint8_t type, const char* display, const char* input,
                        const char* field, const char* field2) {
  ColumnDefinition c;
  c.width = 120;
  c.name = name;
  c.id = static_cast<std::uint8_t>(id);
  c.type = type;
  c.displayFormat = display;
  c.inputFormat = input;
  c.fieldName = field;
  c.fieldName2 = field2;
  return c;
}

}  // namespace

std::string tempDir() {
  // mkdtemp rewrites the X's in place, so the pattern has to be a writable array rather than a
  // literal.
  char pattern[] = "/tmp/vlm-browse-XXXXXX";
  return mkdtemp(pattern);
}

std::string makeBrowseLibrary(const std::string& dir, const std::vector<PhotoSpec>& photos,
                              const std::vector<std::pair<std::string, int>>& integerOptions,
                              const std::vector<std::pair<std::string, std::string>>& stringOptions) {
  std::string path = dir + "/browse.vlm";
  LibraryStore store;
  // EXPECT is used rather than ASSERT throughout, since a fatal gtest assertion can only return
  // from a void function and this one returns the path.
  EXPECT_TRUE(store.VLM_OpenLibrary(path, true)) << store.lastError();
  EXPECT_TRUE(store.VLM_AddColumn(column("Place", 'A', 0, "%1", "%1", "Place", ""), true)) << store.lastError();
  EXPECT_TRUE(store.VLM_AddColumn(column("Taken", 'B', 2, "%m%cm/%d%cd/%Y%s\"%n\"%h%ct:%M%ct:%S %p", "", "Date", "Time"), true)) << store.lastError();
  EXPECT_TRUE(store.VLM_AddColumn(column("People", 'C', 3, "%1%s\", \"", "%1", "Person", ""), true))
      << store.lastError();
  for (const auto& [name, value] : integerOptions) store.VLM_SetIntegerOption(name, static_cast<std::int16_t>(value), true);
  for (const auto& [name, value] : stringOptions) store.VLM_SetStringOption(name, value, true);
  for (const PhotoSpec& spec : photos) {
    DirectoryInfo* photo = store.VLM_CreateEntry(spec.name, false);
    EXPECT_NE(photo, nullptr) << store.lastError();
    if (!spec.place.empty()) store.VLM_SetTextItem(*photo, "$A", spec.place, false, false);
    // A date is written only when some part is non-zero, so an all-zero spec leaves Taken empty.
    if (spec.year || spec.month || spec.day || spec.time) {
      auto value = encodeDateTime(StoredDateTime{spec.year, spec.month, spec.day, spec.time});
      store.VLM_SetItem(*photo, "$B", value.data(), static_cast<std::uint16_t>(value.size()), false, false);
    }
    if (!spec.people.empty()) {
      auto value = encodeTextList(spec.people);
      store.VLM_SetItem(*photo, "$C", value.data(), static_cast<std::uint16_t>(value.size()), false, false);
    }
    EXPECT_TRUE(store.VLM_WriteInformation(*photo));
    // Two pictures of different sizes are stored with the same colour, so whichever one a view
    // draws shows the spec's colour.
    EXPECT_TRUE(store.VLM_PutFile(4, jpegContent(spec.colour, {150, 100}), *photo, 1));
    EXPECT_TRUE(store.VLM_PutFile(3, jpegContent(spec.colour, {400, 300}), *photo, 1));
    if (spec.sound) {
      EXPECT_TRUE(store.VLM_PutFile(5, {2, 0, 0, 0, 104, 105}, *photo, 1));
    }
  }
  return path;
}

BrowseWindow::BrowseWindow() {
  window = std::make_unique<MainWindow>(settings);
  // All three sinks append to one vector, with warnings prefixed, so tests can check what was
  // shown and in what order.
  window->showMessage = [this](const QString& text) { messages.push_back(text); };
  window->showWarning = [this](const QString& text) { messages.push_back("warning: " + text); };
  panes = attachBrowsing(*window);
  panes->showMessage = [this](const QString& text) { messages.push_back(text); };
  window->resize(1200, 800);
}

bool BrowseWindow::open(const std::string& path) { return window->openLibraryByPath(QString::fromStdString(path)); }

std::vector<std::string> BrowseWindow::listedNames() const {
  std::vector<std::string> names;
  for (DirectoryInfo* photo : panes->model().rows()) names.push_back(photo->name);
  return names;
}

QString BrowseWindow::count() const { return window->findChild<QLabel*>("129")->text(); }

}  // namespace vlmtest
