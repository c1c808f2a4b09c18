/*
 * Builds the XML document for an export by nesting writers. xmlDocument writes one Image per
 * photo, and each Image writes one Column per library column that has a display value, plus a
 * closing $Filename column. Each Column writes its Attribute elements according to its column
 * type. Values go through CdataText and names through xmlEscaped, and all writers share one stream
 * and report whether it is still good.
 */
#include "ExportXml.h"

#include <sstream>

#include "engine/ColumnValues.h"
#include "engine/LibraryStore.h"
#include "engine/TemplateFormat.h"

namespace vlm {

namespace {

// Bytes at or above 0x20 pass, including 0x7F and every byte above it.
bool allowedInXml(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }

std::string withoutForbidden(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text)
    if (allowedInXml(c)) out += static_cast<char>(c);
  return out;
}

std::string dateTimeValue(const DirectoryInfo& photo, const ColumnDefinition& column) {
  std::string date = columnDateString(photo, column);
  std::string time = columnTimeString(photo, column);
  // When both parts are empty the result is the empty string; otherwise the two are joined by a
  // space, even when one of them is empty.
  return date.empty() && time.empty() ? date : date + " " + time;
}

void writeAttribute(std::ostream& out, const std::string& display, const std::string& field1,
                    const std::string& field2, bool hasField2) {
  out << "               <Attribute>\n";
  out << "                  <DisplayValue>" << display << "</DisplayValue>\n";
  out << "                  <Field1>" << field1 << "</Field1>\n";
  if (hasField2) out << "                  <Field2>" << field2 << "</Field2>\n";
  out << "               </Attribute>\n";
}

}  // namespace

std::string CdataText(std::string_view text) {
  std::string clean = withoutForbidden(text);
  std::string out = "<![CDATA[";
  out.reserve(clean.size() + 12);
  for (std::size_t i = 0; i < clean.size(); ++i) {
    // Only the CR of a CR-LF pair is skipped; a lone CR is kept.
    if (clean[i] == '\r' && i + 1 < clean.size() && clean[i + 1] == '\n') continue;
    if (clean.compare(i, 3, "]]>") == 0) {
      // Closes the section after "]]" and opens a new one for ">": "a]]>b" becomes
      // "<![CDATA[a]]]]><![CDATA[>b]]>".
      out += "]]]]><![CDATA[>";
      i += 2;
      continue;
    }
    out += clean[i];
  }
  return out + "]]>";
}

std::string xmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (allowedInXml(c)) out += static_cast<char>(c);
    }
  }
  return out;
}

const char* xmlTypeName(int columnType) {
  switch (columnType) {
    case kSingleLineText: return "Single Line Text";
    case kMultiLineText: return "Multi Line Text";
    case kDateTime: return "Date/Time";
    case kSingleSelection: return "Single field selection";
    default: break;
  }
  return columnType >= kFirstTwoFieldSelection && columnType <= kLastTwoFieldSelection ? "Two field selection"
                                                                                        : "Unknown";
}

bool WriteXmlAttributes(const LibraryStore&, const DirectoryInfo& photo, const ColumnDefinition& column,
                        std::ostream& out) {
  const InfoItem* item = photo.findItem(column.itemName());
  // A column with no stored item gets no Attribute elements.
  if (!item) return out.good();
  if (column.isDateTime()) {
    writeAttribute(out, CdataText(dateTimeValue(photo, column)), xmlEscaped(columnDateString(photo, column)),
                   xmlEscaped(columnTimeString(photo, column)), true);
  } else if (column.type == kSingleSelection) {
    for (const std::string& value : parseTextList(item->value)) {
      // The list is read up to its first empty entry; values after it are not written.
      if (value.empty()) break;
      writeAttribute(out, CdataText(value), CdataText(value), {}, false);
    }
  } else if (column.isTwoFieldSelection()) {
    auto pairs = parsePairList(item->value);
    // Each pair gives one Attribute, whose display text is the column's display format filled with
    // both fields.
    for (const auto& [first, second] : pairs)
      writeAttribute(out, CdataText(formatTemplate(column.displayFormat, first, second, false)), CdataText(first),
                     CdataText(second), true);
  }
  return out.good();
}

bool WriteXmlColumn(const LibraryStore& store, const DirectoryInfo& photo, const ColumnDefinition& column,
                    std::ostream& out) {
  std::string value = columnDisplayValue(photo, column);
  // A column without a display value is left out of the Image entirely.
  if (value.empty()) return out.good();
  if (column.isDateTime()) value = dateTimeValue(photo, column);
  out << "         <Column Name=\"" << xmlEscaped(column.name) << "\" Type=\"" << xmlTypeName(column.type) << "\">\n";
  out << "            <DisplayValue>" << CdataText(value) << "</DisplayValue>\n";
  WriteXmlAttributes(store, photo, column, out);
  out << "         </Column>\n";
  return out.good();
}

bool WriteXmlImage(const LibraryStore& store, const DirectoryInfo& photo, std::ostream& out) {
  out << "   <Image DirectoryID=\"" << photo.sequence << "\">\n";
  out << "      <Columns>\n";
  for (const ColumnDefinition& column : store.columns())
    if (!WriteXmlColumn(store, photo, column, out)) break;
  out << "         <Column Name=\"$Filename\" Type=\"Filename\">\n";
  out << "            <DisplayValue>" << CdataText(photo.name) << "</DisplayValue>\n";
  out << "         </Column>\n";
  out << "      </Columns>\n";
  out << "   </Image>\n";
  return out.good();
}

std::string xmlDocument(const LibraryStore& store, const std::vector<const DirectoryInfo*>& photos) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Document>\n   <Images>\n";
  // Photos are written in the vector's order and each pointer is dereferenced, so none may be
  // null.
  for (const DirectoryInfo* photo : photos) WriteXmlImage(store, *photo, out);
  out << "   </Images>\n</Document>\n";
  return out.str();
}

}  // namespace vlm
