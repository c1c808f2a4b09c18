// Library options: named integers, arrays of 24 and strings kept in the header record, read with
// a default at the point of use. Integer and string options are mirrored into the settings store.
#include "LibraryStore.h"
#include "Messages.h"
#include "SettingsMirror.h"

namespace vlm {

// Linear search in which both kind and name must match, so an integer option and a string option
// of the same name are separate records; on duplicates the first one found wins.
LibraryOption* LibraryStore::findOption(std::string_view name, OptionKind kind) {
  for (LibraryOption& option : options_)
    if (option.kind == kind && option.name == name) return &option;
  return nullptr;
}

// The const twin, used by the const getters, which never create an option.
const LibraryOption* LibraryStore::findOption(std::string_view name, OptionKind kind) const {
  for (const LibraryOption& option : options_)
    if (option.kind == kind && option.name == name) return &option;
  return nullptr;
}

std::int16_t LibraryStore::VLM_GetIntegerOption(std::string_view name, std::int16_t fallback) const {
  const LibraryOption* option = findOption(name, OptionKind::Integer);
  return option ? option->integer : fallback;
}

// The created option is appended in memory only, is not mirrored and is not written; push_back may
// reallocate options_, so pointers into options() become invalid. Example: an absent name with
// fallback 3 yields an array filled with 3.
OptionArray LibraryStore::VLM_GetArrayOption(std::string_view name, std::int16_t fallback) {
  if (const LibraryOption* option = findOption(name, OptionKind::Array)) return option->array;
  LibraryOption created;
  created.kind = OptionKind::Array;
  created.name = std::string(name);
  created.array.fill(fallback);
  options_.push_back(created);
  return created.array;
}

std::string LibraryStore::VLM_GetStringOption(std::string_view name, std::string_view fallback) const {
  const LibraryOption* option = findOption(name, OptionKind::String);
  return option ? option->text : std::string(fallback);
}

// The copy in before lets a failed header rewrite put options_ back; the settings mirror, already
// told by applyOption, keeps the new value.
bool LibraryStore::VLM_SetIntegerOption(std::string_view name, std::int16_t value, bool write) {
  std::vector<LibraryOption> before = options_;
  LibraryOption option;
  option.kind = OptionKind::Integer;
  option.name = std::string(name);
  option.integer = value;
  applyOption(option);
  if (rewriteAfterOptionChange(write)) return true;
  options_ = std::move(before);
  return false;
}

bool LibraryStore::VLM_SetArrayOption(std::string_view name, const OptionArray& values, bool write) {
  std::vector<LibraryOption> before = options_;
  LibraryOption option;
  option.kind = OptionKind::Array;
  option.name = std::string(name);
  option.array = values;
  applyOption(option);
  if (rewriteAfterOptionChange(write)) return true;
  options_ = std::move(before);
  return false;
}

bool LibraryStore::VLM_SetStringOption(std::string_view name, std::string_view text, bool write) {
  std::vector<LibraryOption> before = options_;
  LibraryOption option;
  option.kind = OptionKind::String;
  option.name = std::string(name);
  // Cut to kOptionStringKept characters here, and again in applyOption for any other caller.
  option.text = std::string(text.substr(0, kOptionStringKept));
  applyOption(option);
  if (rewriteAfterOptionChange(write)) return true;
  options_ = std::move(before);
  return false;
}

// The set operation without the write flag: update or append, and mirror.
void LibraryStore::applyOption(const LibraryOption& option) {
  // kept points into options_, either at the existing record (overwritten whole, kind and name
  // included) or at the one just appended.
  LibraryOption* kept = findOption(option.name, option.kind);
  if (!kept) {
    options_.push_back(option);
    kept = &options_.back();
  } else {
    *kept = option;
  }
  if (option.kind == OptionKind::String) kept->text.resize(std::min(kept->text.size(), kOptionStringKept));
  if (!settingsMirror_) return;
  if (kept->kind == OptionKind::Integer) settingsMirror_->mirrorInteger(kept->name, kept->integer);
  if (kept->kind == OptionKind::String) settingsMirror_->mirrorString(kept->name, kept->text);
}

bool LibraryStore::rewriteAfterOptionChange(bool write) {
  // A library opened for reading keeps option changes in memory only.
  if (!write || !open_ || readOnly_) return true;
  return VLM_WriteHeaderRecord();
}

// The new column gets its own empty value list, so valueList() returns nothing for it until values
// are added; a refused write pops it again.
bool LibraryStore::VLM_AddColumn(const ColumnDefinition& column, bool write) {
  columns_.push_back(column);
  columns_.back().values = std::make_shared<ValueList>();
  if (!write || VLM_WriteHeaderRecord()) return true;
  columns_.pop_back();
  return false;
}

std::vector<std::string> LibraryStore::valueList(std::size_t column) const {
  // An index past the end, or a column with no list, yields an empty result rather than an error.
  if (column >= columns_.size() || !columns_[column].values) return {};
  return columns_[column].values->values();
}

bool LibraryStore::valueListReaderRunning(std::size_t column) const {
  if (column >= columns_.size() || !columns_[column].values) return false;
  return columns_[column].values->readerRunning();
}

}  // namespace vlm
