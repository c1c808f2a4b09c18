/*
 * Adapts LibraryStore for the browsing panes. Columns, values and display texts come from the
 * store's column definitions, and options are read and written through the store. Pictures load
 * through a StoredPictures the facade owns and are converted to QImage. A ListColumn's position is
 * its index into store_.columns(), and lookups by position give empty results outside that range;
 * dateTime and selectionValues find a photo's item by the name "$" plus the column id.
 */
#include "LibraryFacade.h"

#include "engine/ColumnValues.h"
#include "engine/InformationText.h"
#include "engine/LibraryStore.h"
#include "image/CIDImage.h"
#include "pictures/LibraryOptions.h"
#include "pictures/StoredPictures.h"
#include "platform/QtImage.h"

namespace vlm {

// options_ is initialised before pictures_ because the members are declared in that order, and
// pictures_ is built on *options_; swapping the declarations would hand it an unbuilt object.
LibraryFacade::LibraryFacade(LibraryStore& store)
    : store_(store),
      options_(std::make_unique<LibraryStoreOptions>(store)),
      pictures_(std::make_unique<StoredPictures>(store, *options_, [this](const std::string& text) {
        // memoryWarning is read when a warning arrives, so it may be set after construction; while
        // it is unset, the text is dropped.
        if (memoryWarning) memoryWarning(text);
      })) {}

LibraryFacade::~LibraryFacade() = default;

std::vector<ListColumn> LibraryFacade::columns() const {
  std::vector<ListColumn> columns;
  int position = 0;
  for (const ColumnDefinition& definition : store_.columns()) {
    ListColumn column;
    column.position = position++;
    column.name = definition.name;
    column.id = static_cast<char>(definition.id);
    column.type = definition.type;
    column.width = definition.width;
    columns.push_back(column);
  }
  return columns;
}

std::string LibraryFacade::displayText(const DirectoryInfo& photo, const ListColumn& column) const {
  const auto& definitions = store_.columns();
  if (column.position < 0 || column.position >= static_cast<int>(definitions.size())) return {};
  return columnDisplayValue(photo, definitions[column.position]);
}

DateTimeValue LibraryFacade::dateTime(const DirectoryInfo& photo, const ListColumn& column) const {
  const InfoItem* item = photo.findItem(std::string(1, '$') + column.id);
  // A photo without the item gives all zeros.
  if (!item) return {};
  StoredDateTime value = parseDateTime(item->value);
  return {static_cast<std::int32_t>(value.year), static_cast<std::int32_t>(value.month),
          static_cast<std::int32_t>(value.day), static_cast<std::int32_t>(value.time)};
}

std::vector<std::string> LibraryFacade::selectionValues(const DirectoryInfo& photo, const ListColumn& column) const {
  const InfoItem* item = photo.findItem(std::string(1, '$') + column.id);
  if (!item) return {};
  // Type 3 is a plain text list; any other type is read as field pairs, so ("Red", "Dark") becomes
  // "Red\nDark".
  if (column.type == 3) return parseTextList(item->value);
  std::vector<std::string> values;
  for (const auto& [first, second] : parsePairList(item->value)) values.push_back(first + "\n" + second);
  return values;
}

std::vector<std::pair<std::string, std::string>> LibraryFacade::selectionItems(const ListColumn& column) const {
  const auto& definitions = store_.columns();
  if (column.position < 0 || column.position >= static_cast<int>(definitions.size())) return {};
  const ColumnDefinition& definition = definitions[column.position];
  std::vector<std::pair<std::string, std::string>> items;
  for (const std::string& stored : store_.valueList(static_cast<std::size_t>(column.position))) {
    // The list shows the value through the column's display template.
    DirectoryInfo probe;
    std::vector<std::uint8_t> value;
    if (definition.isTwoFieldSelection()) {
      // This reverses selectionValues' joining: "Red\nDark" splits at the first line feed, and a
      // value without one gets an empty second field.
      std::size_t cut = stored.find('\n');
      value = encodePairList({{stored.substr(0, cut), cut == std::string::npos ? "" : stored.substr(cut + 1)}});
    } else {
      value = encodeTextList({stored});
    }
    // The probe photo holds only this one item, so the template sees just this value.
    probe.items.push_back(InfoItem{definition.itemName(), value});
    items.emplace_back(stored, columnDisplayValue(probe, definition));
  }
  return items;
}

int LibraryFacade::intOption(const std::string& name, int fallback) const {
  // The fallback is narrowed to 16 bits before it reaches the store.
  return store_.VLM_GetIntegerOption(name, static_cast<std::int16_t>(fallback));
}

std::array<std::int16_t, 24> LibraryFacade::arrayOption(const std::string& name, std::int16_t fallback) const {
  return store_.VLM_GetArrayOption(name, fallback);
}

void LibraryFacade::setArrayOption(const std::string& name, const std::array<std::int16_t, 24>& values) const {
  store_.VLM_SetArrayOption(name, values, false);
}

std::string LibraryFacade::stringOption(const std::string& name, const std::string& fallback) const {
  return store_.VLM_GetStringOption(name, fallback);
}

std::vector<int> LibraryFacade::defaultSelection() const { return defaultInformationSelection(store_.columns()); }

std::string LibraryFacade::informationText(const DirectoryInfo& photo, const std::vector<int>& selection,
                                           bool fileName, bool labels, const std::string& separator,
                                           const std::vector<int>* columnOrder) const {
  // First the selection becomes the codes to show, with the file-name flag and column order
  // applied; then the text is built from those codes.
  std::vector<int> codes = informationCodes(store_.columns(), selection, fileName, columnOrder);
  return photoInformationText(store_.columns(), photo, codes, labels, separator);
}

QImage LibraryFacade::thumbnail(DirectoryInfo& photo) const {
  CIDImage image;
  return pictures_->loadThumbnail(photo, image) ? toQImage(image) : QImage();
}

QImage LibraryFacade::displayPicture(DirectoryInfo& photo, QSize box, bool highQuality) const {
  CIDImage image;
  // The box is set before loading so the decoder may scale down while reading.
  if (!box.isEmpty()) image.setLoadBox(box.width(), box.height());
  if (!pictures_->loadDisplayPicture(photo, image)) return {};
  // Fitting happens only when a side is larger than the box, so small pictures are never enlarged.
  if (!box.isEmpty() && (image.width() > box.width() || image.height() > box.height()))
    image.fit(box.width(), box.height(), highQuality);
  return toQImage(image);
}

QImage LibraryFacade::bestPicture(DirectoryInfo& photo, bool preferOriginal) const {
  CIDImage image;
  if (!pictures_->loadBestPicture(photo, image, preferOriginal)) return {};
  // A picture that cannot be turned (memory) is still shown, as stored.
  image.makeUpright();
  return toQImage(image);
}

}  // namespace vlm
