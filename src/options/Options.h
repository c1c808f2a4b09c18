// The "&Options" command: the Options sheet over the window's library and settings.
#pragma once

#include "shell/OptionsPage.h"

namespace vlm {

class CommandHost;

// Sets the command's handler; the sheet is made afresh for each use. Without emailPage the
// "E-Mail" tab is there but disabled.
void attachOptions(CommandHost& host, OptionsPageFactory emailPage = {});

}  // namespace vlm
