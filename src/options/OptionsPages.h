// The pages of the Options sheet, each built on OptionsPage. A page reads the library's options
// (or the settings store) in load() and writes them in save(); without an open library the pages
// that hold library options disable their controls and write nothing, and a page writes nothing
// from controls that were disabled.
#pragma once

#include "shell/OptionsPage.h"

namespace vlm {

class CommandHost;

OptionsPage* makeGeneralPage(CommandHost& host, QWidget* parent);         // "General"
OptionsPage* makeFileUsagePage(CommandHost& host, QWidget* parent);       // "File Usage"
OptionsPage* makeQualityPage(CommandHost& host, QWidget* parent);         // "Quality"
OptionsPage* makePictureWindowPage(CommandHost& host, QWidget* parent);   // "Picture Window"
OptionsPage* makeScreenShowPage(CommandHost& host, QWidget* parent);      // "Screen Show"
OptionsPage* makeExternalEditorPage(CommandHost& host, QWidget* parent);  // "External Editor"
OptionsPage* makeInfoFontPage(CommandHost& host, QWidget* parent);        // "Info Font"

// Texts of the pages that tests and other parts name.
inline constexpr const char* kNoSaveOption = "At least one save option must be selected";
inline constexpr const char* kExternalEditorSetting = "External Editor";
inline constexpr const char* kSelectEditorTitle = "Select external editor program";

}  // namespace vlm
