/*
 * Binds the Options command to a handler that builds a new modal sheet for each use and destroys
 * it when the dialog closes.
 */
#include "Options.h"

#include "OptionsSheet.h"
#include "shell/CommandHost.h"
#include "shell/CommandIds.h"

namespace vlm {

void attachOptions(CommandHost& host, OptionsPageFactory emailPage) {
  host.setHandler(cmd::Options, [&host, emailPage] {
    OptionsPropertySheet sheet(host, standardOptionsTabs(host, emailPage), host.dialogParent());
    sheet.exec();
  });
}

}  // namespace vlm
