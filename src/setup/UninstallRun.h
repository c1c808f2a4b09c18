// Removal of an install: exactly what its record lists, file by file, then the folders it made
// when they are empty. Nothing is removed recursively and the prefix itself is never touched.
#pragma once

#include <string>
#include <vector>

#include "InstallRun.h"
#include "Manifest.h"
#include "Placement.h"

namespace vlm::setup {

constexpr char kConfirmText[] = "Confirm removal of Vellumine form your system";
constexpr char kRemovedText[] = "Vellumine has been removed from your system";

enum class UninstallState { Ready, NotInstalled, Damaged };

class UninstallRun {
 public:
  UninstallRun(std::string prefix, DesktopEnvironment env, ProgramRunner run);

  UninstallState state() const { return state_; }
  // The message for a prefix without a readable record; nothing is changed in that case.
  std::string refusalMessage() const;

  void run();
  const std::vector<std::string>& failures() const { return failures_; }
  std::string finalMessage() const;

  // Whether a record entry may be removed: inside the prefix, or one of our own menu, type or
  // database folders where the record placed them outside it.
  static bool mayRemove(const ManifestEntry& entry, const std::string& prefix);

 private:
  std::string prefix_;
  DesktopEnvironment env_;
  ProgramRunner run_;
  UninstallState state_ = UninstallState::NotInstalled;
  std::vector<ManifestEntry> entries_;
  std::vector<std::string> failures_;
};

}  // namespace vlm::setup
