// The check of the column definitions and option records made before the header record is
// written and by the verification pass.
#include "LibraryStore.h"
#include "MessageFormat.h"
#include "Messages.h"

namespace vlm {

namespace {

constexpr std::size_t kMaxNameLength = 15;
constexpr std::size_t kMaxFormatLength = 49;

bool badName(const std::string& text) { return text.empty() || text.size() > kMaxNameLength; }

// The first reason a column is invalid, or an empty text.
std::string columnProblem(const ColumnDefinition& column, int index) {
  const char* name = column.name.c_str();
  if (badName(column.name)) return formatMessage(msg::kColumnNameInvalid, index);
  if (badName(column.fieldName)) return formatMessage(msg::kFieldNameInvalid, column.fieldName.c_str(), name);
  if (column.inputFormat.size() > kMaxFormatLength || (column.inputFormat.empty() && column.type > kDateTime))
    return formatMessage(msg::kInputFormatInvalid, column.inputFormat.c_str(), name);
  if (column.displayFormat.empty() || column.displayFormat.size() > kMaxFormatLength)
    return formatMessage(msg::kDisplayFormatInvalid, column.displayFormat.c_str(), name);
  if (column.type >= kFirstTwoFieldSelection && badName(column.fieldName2))
    return formatMessage(msg::kFieldName2Invalid, column.fieldName2.c_str(), name);
  if (column.type > kLastTwoFieldSelection) return formatMessage(msg::kColumnTypeInvalid, name);
  return {};
}

// Every text field of a column record keeps its terminating zero. The check above leaves field
// name 2 alone below type 4, and the load accepts 16 characters there; written back that way it
// would run into the next record for any reader that measures it.
std::string unwritableField(const ColumnDefinition& column) {
  if (column.fieldName2.size() > kMaxNameLength)
    return formatMessage(msg::kFieldName2Invalid, column.fieldName2.c_str(), column.name.c_str());
  return {};
}

bool optionIsInvalid(const LibraryOption& option) {
  // In memory a record's length follows from its kind; what can go wrong is the kind itself and
  // names or texts set longer than their fields.
  return option.kind > OptionKind::String || option.name.size() > kOptionNameBytes ||
         option.text.size() > kOptionStringBytes;
}

}  // namespace

bool LibraryStore::findInvalidColumn() {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    std::string problem = columnProblem(columns_[i], static_cast<int>(i));
    if (problem.empty()) continue;
    lastError_ = std::move(problem);
    return true;
  }
  for (const LibraryOption& option : options_) {
    if (!optionIsInvalid(option)) continue;
    lastError_ = msg::kOptionsCorrupted;
    return true;
  }
  return false;
}

bool LibraryStore::findUnwritableColumn() {
  for (const ColumnDefinition& column : columns_) {
    std::string problem = unwritableField(column);
    if (problem.empty()) continue;
    lastError_ = std::move(problem);
    return true;
  }
  return false;
}

}  // namespace vlm
