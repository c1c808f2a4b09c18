// Shared pieces of the vlmtool commands: argument reading, whole-file reads, digests, failure.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vlm {
class LibraryStore;
}

namespace vlmtool {

// Exit statuses. Every failure exits 1, usage errors too: scripts test for 0 and nothing else.
enum ExitStatus : int {
  kExitOk = 0,
  // The command failed, or (import, dump) finished with some photos or files failed; the
  // reasons are on stderr.
  kExitFailure = 1,
  // The command line does not fit the command (unknown option, missing value or argument); the
  // usage text or the reason is on stderr.
  kExitUsage = 1,
};

// The options one command takes: those followed by a value, and those that stand alone.
struct OptionSpec {
  std::vector<std::string> valued;
  std::vector<std::string> flags;
};

// Arguments after the command word: positionals in order, "--name value" options (repeatable).
struct Arguments {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> options;

  std::optional<std::string> option(const std::string& name) const;
  std::vector<std::string> all(const std::string& name) const;
};

// Splits argv by the command's options. "--" ends the options: every word after it is
// positional, so that a value may start with "--". Empty optional (and the reason on stderr)
// for an option the command does not take or one that lacks its value.
std::optional<Arguments> parseArguments(const std::string& command, int argc, char** argv, const OptionSpec& spec);

// A command and the options it takes, so that a misspelt one is an error, not ignored.
struct Command {
  const char* name;
  ExitStatus (*run)(const Arguments&);
  OptionSpec options;
};
// Runs the command argv[1] names; the usage text for anything else.
ExitStatus dispatchCommand(std::span<const Command> commands, int argc, char** argv);

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::string& error);
std::string sha256Hex(const std::uint8_t* bytes, std::size_t count);

// Prints text on stderr and returns kExitFailure.
ExitStatus failure(const std::string& text);
// Prints the usage text on stderr and returns kExitUsage.
ExitStatus usage();
// kExitOk when stdout could be flushed, else kExitFailure.
ExitStatus flushedOutput();

ExitStatus runCreate(const Arguments& args);
ExitStatus runAdd(const Arguments& args);
ExitStatus runDump(const Arguments& args);
ExitStatus runExtract(const Arguments& args);
ExitStatus runColumns(const Arguments& args);
ExitStatus runOptions(const Arguments& args);
ExitStatus runSet(const Arguments& args);
ExitStatus runInfo(const Arguments& args);
ExitStatus runVerify(const Arguments& args);
ExitStatus runMail(const Arguments& args);
ExitStatus runConvert(const Arguments& args);
ExitStatus runImport(const Arguments& args);
ExitStatus runPicture(const Arguments& args);
ExitStatus runExif(const Arguments& args);
ExitStatus runProperties(const Arguments& args);
ExitStatus runLayout(const Arguments& args);
ExitStatus runExport(const Arguments& args);

// The commands that draw (edit, for text records, and print) live in vlmtool-render beside this
// program, so that every other command starts without loading the drawing libraries.
bool isRenderCommand(const char* name);
// Replaces this process with vlmtool-render on the same arguments; returns only on failure.
ExitStatus runInRenderTool(char** argv);

}  // namespace vlmtool
