// The few file-system steps setup needs, each reporting why it failed.
#pragma once

#include <string>
#include <vector>

namespace vlm::setup {

// Creates path and every missing parent; the ones it made are appended to created, outermost
// first. An existing directory is success; an existing non-directory is not.
bool makeDirectories(const std::string& path, std::vector<std::string>& created, std::string& error);

// Writes into a temporary name in the destination folder and renames it over the destination, so
// a running program keeps its old file and no reader sees half a file.
bool copyFileReplacing(const std::string& source, const std::string& destination, bool executable,
                       std::string& error);
bool writeFileReplacing(const std::string& destination, const std::string& bytes, std::string& error);

bool isRegularFile(const std::string& path);
// Names of the regular files in a folder, sorted; empty when it cannot be read.
std::vector<std::string> regularFilesIn(const std::string& folder);
bool pathExists(const std::string& path);  // without following a final symbolic link

// Runs a program found on the search path, without a shell, and waits for it. Its output goes to
// this program's standard error.
bool runProgram(const std::vector<std::string>& argv, std::string& error);

std::string parentOf(const std::string& path);

}  // namespace vlm::setup
