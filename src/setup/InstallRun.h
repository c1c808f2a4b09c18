// The install as a list of small steps, each with the status text shown while it runs; the
// dialog runs one per timer tick, --yes runs them in a loop. A failed item is named and the
// install goes on; only a prefix that cannot be created ends it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Manifest.h"
#include "Placement.h"

namespace vlm::setup {

using ProgramRunner = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;

struct InstallOptions {
  std::string source;  // the distribution folder, laid out like the prefix
  std::string prefix;
  EntryPlacement placement;
  ProgramRunner run;   // update-mime-database, update-desktop-database, xdg-mime
};

constexpr char kInstalledText[] = "Vellumine has been successfully installed";
constexpr char kAbortedText[] = "Installation is being aborted";
constexpr char kPathNotCreatedText[] = "Path could not be created.\nInstallation is being aborted";

class InstallRun {
 public:
  explicit InstallRun(InstallOptions options);

  bool finished() const { return next_ >= steps_.size() || stopped_; }
  // Runs the next step and returns its status text.
  std::string step();
  // Stops before the next step; what is placed stays listed in the record.
  void cancel() { stopped_ = cancelled_ = true; }

  bool cancelled() const { return cancelled_; }
  bool prefixFailed() const { return prefixFailed_; }
  const std::vector<std::string>& failures() const { return failures_; }
  bool succeeded() const { return finished() && !stopped_ && failures_.empty(); }
  std::string finalMessage() const;

 private:
  struct Step {
    std::string status;
    std::function<void()> action;
  };
  void addSteps();
  bool makeFolder(const std::string& path);
  void placeFile(const std::string& source, const std::string& destination, bool executable, const std::string& name);
  void writeFile(const std::string& destination, const std::string& bytes, const std::string& name);
  void runTool(const std::vector<std::string>& argv);
  std::string at(const std::string& relative) const;

  InstallOptions options_;
  ManifestWriter manifest_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool stopped_ = false;
  bool cancelled_ = false;
  bool prefixFailed_ = false;
  std::vector<std::string> failures_;
};

// The menu entries and the type package of the system package, whose programs are on the path.
bool writePackageEntries(const std::string& shareDir, bool withEditor, std::string& error);

}  // namespace vlm::setup
