// The commands vlmtool-render runs.
#pragma once

#include "ToolSupport.h"

namespace vlmtool {

ExitStatus runEdit(const Arguments& args);
ExitStatus runPrint(const Arguments& args);

}  // namespace vlmtool
