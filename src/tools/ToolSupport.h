// Shared pieces of the vlmtool commands: argument reading, whole-file reads, digests, failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vlm {
class LibraryStore;
}

namespace vlmtool {

// Arguments after the command word: positionals in order, "--name value" options (repeatable).
struct Arguments {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;

  std::optional<std::string> option(const std::string& name) const;
  std::vector<std::string> all(const std::string& name) const;
};

// Splits argv; options listed in `flags` take no value. Empty optional (and a message on stderr)
// when an option lacks its value.
std::optional<Arguments> parseArguments(int argc, char** argv, const std::vector<std::string>& flags = {});

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::string& error);
std::string sha256Hex(const std::uint8_t* bytes, std::size_t count);

// Prints text on stderr and returns the failing exit status.
int failure(const std::string& text);
int usage();

int runCreate(const Arguments& args);
int runAdd(const Arguments& args);
int runDump(const Arguments& args);
int runExtract(const Arguments& args);
int runColumns(const Arguments& args);
int runOptions(const Arguments& args);
int runSet(const Arguments& args);
int runInfo(const Arguments& args);
int runVerify(const Arguments& args);
int runMail(const Arguments& args);
int runConvert(const Arguments& args);
int runImport(const Arguments& args);
int runPicture(const Arguments& args);
int runExif(const Arguments& args);
int runProperties(const Arguments& args);

}  // namespace vlmtool
