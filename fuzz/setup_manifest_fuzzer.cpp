// The install record as the uninstaller reads it: any bytes, and what it accepts must come back
// the same when written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "setup/Manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<vlm::setup::ManifestEntry> entries;
  if (vlm::setup::parseManifest(bytes, entries) != vlm::setup::ManifestReadResult::Ok) return 0;
  std::string again;
  for (const auto& entry : entries)
    again += (entry.kind == vlm::setup::ManifestKind::Directory ? "dir\t" : "file\t") +
             vlm::setup::escapeManifestPath(entry.path) + "\n";
  std::vector<vlm::setup::ManifestEntry> reread;
  if (vlm::setup::parseManifest(again, reread) != vlm::setup::ManifestReadResult::Ok || reread != entries) std::abort();
  return 0;
}
