// What an install consists of: the deliverables, each at the same place below the distribution
// folder and below the install prefix, the template tables and the menu entries.
#pragma once

#include <string>
#include <vector>

namespace vlm::setup {

struct Deliverable {
  const char* path;   // relative to the distribution folder and to the prefix
  bool executable;
  bool optional;      // installed when the distribution holds it, silently left out otherwise
};

const std::vector<Deliverable>& deliverables();

// The export templates, installed from "share/vellumine/HTML Templates" when the distribution has
// that folder, and the names of older templates removed from it.
constexpr char kTemplateFolder[] = "share/vellumine/HTML Templates";
const std::vector<std::string>& templateFiles();
const std::vector<std::string>& obsoleteTemplateFiles();

constexpr char kMimeType[] = "application/x-vellumine-library";
constexpr char kMimeComment[] = "Vellumine Library";
constexpr char kMimePackageName[] = "vellumine.xml";
constexpr char kMainEntryId[] = "vellumine.desktop";
// Every file of this folder goes with the manual (its pictures).
constexpr char kManualPictures[] = "share/doc/vellumine/manual";
constexpr char kManualPath[] = "share/doc/vellumine/vellumine-manual.html";

struct MenuEntry {
  const char* id;          // file name of the desktop entry
  const char* name;        // menu text
  const char* program;     // relative to the prefix; for the help entry, the document
  const char* needs;       // deliverable that must be installed for the entry to be written
  bool takesFile;          // started with the chosen file (%f)
  bool registersType;      // the handler of the library type
  bool document;           // opened with xdg-open rather than run
  bool packaged;           // also part of the package built from the install rules
};

const std::vector<MenuEntry>& menuEntries();

}  // namespace vlm::setup
