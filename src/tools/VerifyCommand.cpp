// vlmtool verify LIB
// Runs the verification pass. Prints "Database Verification successful" and exits 0, or prints
// the failure message (what the program shows after "Error Message = ") on stderr and exits 1.
#include <cstdio>

#include "ToolSupport.h"
#include "engine/LibraryStore.h"
#include "engine/Messages.h"

namespace vlmtool {

ExitStatus runVerify(const Arguments& args) {
  if (args.positional.size() != 1 || !args.options.empty()) return usage();
  vlm::LibraryStore store;
  // The failure box of the program is this tool's exit status and message.
  store.setMessageSink([](const std::string&) {});
  if (!store.VLM_OpenLibrary(args.positional[0], false)) return failure(store.lastError());
  if (store.VLM_VerifyDatabase([](const std::string&) { return false; }) == 1) {
    std::printf("%s\n", vlm::msg::kVerifySuccessful);
    return flushedOutput();
  }
  const std::string& reason = store.lastError();
  std::fputs(reason.c_str(), stderr);
  if (reason.empty() || reason.back() != '\n') std::fputc('\n', stderr);
  return kExitFailure;
}

}  // namespace vlmtool
