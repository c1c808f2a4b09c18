/*
 * Holds the fixed tables an install works from, each built once on first call and returned by
 * reference for the rest of the run. The deliverables give each path with whether it is made
 * executable and whether it may be missing. The template lists name the export files to install
 * and the older ones to delete. The menu entries tie each desktop file to the program it runs and
 * the deliverable it needs.
 */
#include "FileMapping.h"

namespace vlm::setup {

// Nine entries, each {path, executable, optional}; only the editor program and its core library
// are optional, and the library is not marked executable.
const std::vector<Deliverable>& deliverables() {
  // The editor pair is optional so that a build without the editor still installs the rest.
  static const std::vector<Deliverable> list = {
      {"bin/vellumine", true, false},
      {"bin/velledit", true, true},
      {"lib/libvelleditcore.so", false, true},
      {"bin/vellumine-uninstall", true, false},
      {"bin/vlmtool", true, false},
      {"bin/vlmtool-render", true, false},
      {"share/doc/vellumine/vellumine-manual.html", false, false},
      {"share/doc/vellumine/ReadMe.txt", false, false},
      {"share/vellumine/Samples.vlm", false, false},
  };
  return list;
}

const std::vector<std::string>& templateFiles() {
  // File names only, relative to kTemplateFolder; each layout's .jpg, .xml and .xsl files share
  // its name, with the shared scripts, pictures and pages listed alongside.
  static const std::vector<std::string> list = {
      "Modern 4 Column.jpg", "Modern 6 Column.jpg", "Contact Sheet Layout.jpg",
      "Tree View #1 (Java Script reqd.).jpg", "Tree View #2 (Java Script reqd.).jpg", "Column Selector.jpg",
      "Modern 4 Column.xml", "Modern 6 Column.xml", "Contact Sheet Layout.xml",
      "Tree View #1 (Java Script reqd.).xml", "Tree View #2 (Java Script reqd.).xml", "Column Selector.xml",
      "next.gif", "previous.gif", "index.gif", "VLM_JavaMenu2.js", "VLMJavaMenu.js", "VLMblank.gif", "VLMdoc.gif",
      "VLMfolderclosed.gif", "VLMfolderopen.gif", "VLMjoin.gif", "VLMjoinbottom.gif", "VLMjointop.gif",
      "VLMline.gif", "VLMminus.gif", "VLMminusonly.gif", "VLMminustop.gif", "VLMminusbottom.gif", "VLMplus.gif",
      "VLMplusonly.gif", "VLMplustop.gif", "VLMplusbottom.gif", "Column Selector Full Screen Pages1.xsl",
      "Column Selector Full Screen Pages2.xsl", "Column Selector Heading Pages.xsl",
      "Column Selector Footing Pages.xsl", "Column Selector Index Page.xsl", "Column Selector Thumbnail Pages.xsl",
      "Contact Sheet Detail Pages.xsl", "Contact Sheet Index.xsl", "Contact Sheet Photos.xsl",
      "Modern Multicolumn Detail Pages.xsl", "Modern Multicolumn Index.xsl", "Modern Multicolumn Photos.xsl",
      "Tree View #1 (Java Script reqd.).xsl", "Tree View #2 (Java Script reqd.).xsl",
      "Tree View Index and Info Arrays.xsl", "Basic VLM Variables.xsl", "CommonJScriptFunctions.xsl",
      "Contact Sheet Header-Footer.xsl", "Modern Multicolumn Header-Footer.xsl", "PhotoIndexDetail.xsl",
      "PhotoInfoDetail.xsl", "VLMmenu.htm", "VLMhome.htm", "VLMmenucntrl.htm", "VLMPhotoList.html", "VLMTitle.html",
      "VLM_Home2.htm", "VLM_Menu2.htm", "VLM_PhotoList2.html",
  };
  return list;
}

const std::vector<std::string>& obsoleteTemplateFiles() {
  // Names relative to the same folder; none of them is also listed in templateFiles.
  static const std::vector<std::string> list = {
      "Column Selector (Java Script reqd.).htm1", "Column Selector (Java Script reqd.).htm2",
      "Column Selector (Java Script reqd.).htm3", "Column Selector (Java Script reqd.).jpg",
      "Column Selector (Java Script reqd.).xml", "CSFrameSet.html", "CSFrameSet_F.html", "CSFrameSet_T.html",
      "Classic 2 column layout.htm1", "Classic 2 column layout.htm2", "Classic 2 column layout.htm3",
      "Classic 2 column layout.jpg", "Contact Sheet Layout.htm1", "Contact Sheet Layout.htm2",
      "Contact Sheet Layout.htm3", "Modern 4 Column.htm1", "Modern 4 Column.htm2", "Modern 4 Column.htm3",
      "Modern 6 Column.htm1", "Modern 6 Column.htm2", "Modern 6 Column.htm3", "Tree View (Java Script reqd.).htm1",
      "Tree View (Java Script reqd.).htm2", "Tree View (Java Script reqd.).htm3",
  };
  return list;
}

// Fields follow MenuEntry: id, name, program, needs, takesFile, registersType, document, packaged.
// Only the main entry registers the library type; the help entry opens the manual with xdg-open;
// the uninstall entry takes no file and is left out of the package.
const std::vector<MenuEntry>& menuEntries() {
  // The viewer entry starts the main program, which opens every library read-only anyway.
  static const std::vector<MenuEntry> list = {
      {"vellumine.desktop", "Vellumine V4", "bin/vellumine", "bin/vellumine", true, true, false, true},
      {"vellumine-velledit.desktop", "Vellumine VellEdit", "bin/velledit", "bin/velledit", true, false, false, true},
      {"vellumine-help.desktop", "Vellumine V4 Help", kManualPath, kManualPath, false, false, true, true},
      {"vellumine-viewer.desktop", "Vellumine V4 Viewer", "bin/vellumine", "bin/vellumine", true, false, false, true},
      {"vellumine-uninstall.desktop", "Vellumine V4 Uninstall", "bin/vellumine-uninstall", "bin/vellumine-uninstall",
       false, false, false, false},
  };
  return list;
}

}  // namespace vlm::setup
