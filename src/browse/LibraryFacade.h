// What the browsing panes read from the open library, in one place: the information columns
// with their values and display texts, the library options, and the photos' pictures.
#pragma once

#include <QImage>
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vlm {

class LibraryStore;
struct DirectoryInfo;

struct ListColumn {
  int position = 0;  // index among the library's information columns
  std::string name;
  char id = 0;
  int type = 0;      // 0 single line, 1 multi line, 2 date/time, 3 selection, 4-7 two-field selection
  int width = 100;
};

struct DateTimeValue {
  std::int32_t year = 0, month = 0, day = 0, time = 0;
};

class LibraryFacade {
 public:
  explicit LibraryFacade(LibraryStore& store);
  ~LibraryFacade();
  LibraryStore& store() const { return store_; }

  std::vector<ListColumn> columns() const;
  std::string displayText(const DirectoryInfo& photo, const ListColumn& column) const;
  DateTimeValue dateTime(const DirectoryInfo& photo, const ListColumn& column) const;
  // A selection column's values of one photo; a two-field value is field 1, "\n", field 2.
  std::vector<std::string> selectionValues(const DirectoryInfo& photo, const ListColumn& column) const;
  // Every value defined for a selection column, with the text its display template gives it.
  std::vector<std::pair<std::string, std::string>> selectionItems(const ListColumn& column) const;

  int intOption(const std::string& name, int fallback) const;
  std::array<std::int16_t, 24> arrayOption(const std::string& name, std::int16_t fallback) const;
  std::string stringOption(const std::string& name, const std::string& fallback) const;

  // The photo information text for a selection of output codes (column id, id + 256 for a
  // Date/Time column's time) and the file-name flag, pieces following the list's column order
  // when one is given.
  std::string informationText(const DirectoryInfo& photo, const std::vector<int>& selection, bool fileName,
                              bool labels, const std::string& separator, const std::vector<int>* columnOrder) const;
  // Every column in library order, a Date/Time column's time code after its date.
  std::vector<int> defaultSelection() const;
  void setArrayOption(const std::string& name, const std::array<std::int16_t, 24>& values) const;

  // Pictures, empty on failure. The display picture is made smaller to fit box (never larger)
  // when box is not empty; JPEG decoding may then work at a reduced scale.
  QImage thumbnail(DirectoryInfo& photo) const;
  QImage displayPicture(DirectoryInfo& photo, QSize box = {}, bool highQuality = false) const;
  // The best picture upright, as its Exif orientation asks (an original as a camera stored it).
  QImage bestPicture(DirectoryInfo& photo, bool preferOriginal) const;

  // Where "Insufficient memory to use database..." goes.
  std::function<void(const std::string&)> memoryWarning;

 private:
  LibraryStore& store_;
  std::unique_ptr<class LibraryStoreOptions> options_;
  std::unique_ptr<class StoredPictures> pictures_;
};

}  // namespace vlm
