// The ini-style information file of an export: one section per photo, "[file name]" and a
// "column = value" line per non-empty information column, an empty line after it. Exporting a
// photo again replaces its section; the sections of other photos stay. The file holds the
// library's texts as they are (ISO-8859-1 bytes), lines end in "\n".
#pragma once

#include <string>
#include <string_view>

namespace vlm {

class ExportFolder;
class LibraryStore;
struct DirectoryInfo;

// A library text on one ini line: CRLF, CR and LF each become one "|", so that a value cannot
// end its line and forge a section or key of its own.
std::string iniLineText(std::string_view text);

// The photo's section, ending with its empty line.
std::string photoInfoSection(const LibraryStore& store, const DirectoryInfo& photo);

// The old file's text without the section headed exactly "[" + sectionName + "]" (up to the next
// line starting with "["). Every kept line ends with "\n".
std::string withoutSection(std::string_view oldText, std::string_view sectionName);

// Rewrites folder/<library name>.ini with the photo's section replaced, through a work file of
// its own and an atomic rename: the old file stays whole when anything fails. An old file that
// cannot be read (a link, not a regular file, over 64 MiB) fails rather than being overwritten.
bool WritePhotoInfoIni(const DirectoryInfo& photo, const LibraryStore& store, ExportFolder& folder, std::string& error);

}  // namespace vlm
