// The XML description of an export: every selected photo with its information columns.
//
// The library's texts are ISO-8859-1 bytes and the document declares encoding="ISO-8859-1", so
// they are written byte for byte; only what XML 1.0 cannot hold is touched: "& < > \"" are
// escaped outside CDATA, "]]>" inside CDATA is split over two sections, and the control
// characters XML 1.0 forbids (below 0x20 but tab, LF and CR) are dropped.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

class LibraryStore;
struct ColumnDefinition;
struct DirectoryInfo;

// "<![CDATA[" + text + "]]>", every "\r\n" turned into "\n".
std::string CdataText(std::string_view text);
// Text for an attribute value or element content.
std::string xmlEscaped(std::string_view text);
const char* xmlTypeName(int columnType);

// Each returns whether the stream is still good.
bool WriteXmlAttributes(const LibraryStore& store, const DirectoryInfo& photo, const ColumnDefinition& column,
                        std::ostream& out);
bool WriteXmlColumn(const LibraryStore& store, const DirectoryInfo& photo, const ColumnDefinition& column,
                    std::ostream& out);
bool WriteXmlImage(const LibraryStore& store, const DirectoryInfo& photo, std::ostream& out);

// The whole document for the photos, in their order.
std::string xmlDocument(const LibraryStore& store, const std::vector<const DirectoryInfo*>& photos);

}  // namespace vlm
