// vlmtool verify LIB
// Runs the verification pass. Prints "Database Verification successful" and exits 0, or prints
// the failure message (what the program shows after "Error Message = ") on stderr and exits 1.
#include <cstdio>

#include "ToolSupport.h"
#include "engine/LibraryStore.h"
#include "engine/Messages.h"

namespace vlmtool {

int runVerify(const Arguments& args) {
  if (args.positional.size() != 1 || !args.options.empty()) return usage();
  vlm::LibraryStore store;
  // The failure box of the program is this tool's exit status and message.
  store.setMessageSink([](const std::string&) {});
  if (!store.VLM_OpenLibrary(args.positional[0], false)) return failure(store.lastError());
  if (store.VLM_VerifyDatabase([](const std::string&) { return false; }) == 1) {
    std::printf("%s\n", vlm::msg::kVerifySuccessful);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  const std::string& reason = store.lastError();
  std::fputs(reason.c_str(), stderr);
  if (reason.empty() || reason.back() != '\n') std::fputc('\n', stderr);
  return 1;
}

}  // namespace vlmtool
