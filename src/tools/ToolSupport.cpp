/*
 * Holds the shared plumbing that every vlmtool command goes through: dispatchCommand picks the
 * command table entry named by argv[1], parseArguments splits the remaining words into positionals
 * and options according to that entry's OptionSpec, and the command's run function then reads them
 * through Arguments::option and Arguments::all. Errors are reported by printing a line on stderr
 * and returning an exit status, so a command can write `return failure(...)` at any step. File
 * reading and SHA-256 hex digests are small helpers used by several commands.
 */
#include "ToolSupport.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <openssl/evp.h>

#include "JsonWriter.h"

namespace vlmtool {

// Returns the value of the first occurrence only. A flag is stored with an empty value, so its
// presence still gives an engaged optional and tests true.
std::optional<std::string> Arguments::option(const std::string& name) const {
  for (const auto& [key, value] : options)
    if (key == name) return value;
  return std::nullopt;
}

// Collects every occurrence in command-line order, for repeatable options such as --photo.
std::vector<std::string> Arguments::all(const std::string& name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : options)
    if (key == name) values.push_back(value);
  return values;
}

std::optional<Arguments> parseArguments(const std::string& command, int argc, char** argv, const OptionSpec& spec) {
  auto takes = [](const std::vector<std::string>& names, const std::string& word) {
    return std::find(names.begin(), names.end(), word) != names.end();
  };
  Arguments args;
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    std::string word = argv[i];
    // Words shorter than two characters, words that do not start with "--" (including single-dash
    // ones like "-x"), and every word after "--" all become positionals.
    if (optionsEnded || word.size() < 2 || word.rfind("--", 0) != 0) {
      args.positional.push_back(word);
      continue;
    }
    // The "--" marker itself is dropped and is not kept as a positional.
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (takes(spec.flags, word)) {
      args.options.emplace_back(word, "");
      continue;
    }
    if (!takes(spec.valued, word)) {
      std::fprintf(stderr, "vlmtool %s: unknown option %s\n", command.c_str(), word.c_str());
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "vlmtool %s: option %s needs a value\n", command.c_str(), word.c_str());
      return std::nullopt;
    }
    // A valued option takes the next word whatever it is, even one starting with "--": "--name
    // --x" stores "--x" as the value.
    args.options.emplace_back(word, argv[++i]);
  }
  return args;
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "Cannot read " + path;
    return std::nullopt;
  }
  // The bytes are read as raw bytes, so a text file keeps its line endings exactly.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file is normal here; only bad() marks an actual read error.
  if (in.bad()) {
    error = "Cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

std::string sha256Hex(const std::uint8_t* bytes, std::size_t count) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // EVP_Digest sets length to the digest size, which is 32 bytes for SHA-256, and only that many
  // bytes are turned into hex.
  EVP_Digest(bytes, count, digest, &length, EVP_sha256(), nullptr);
  return hexBytes(digest, length);
}

ExitStatus failure(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  return kExitFailure;
}

// A write error on buffered stdout, such as a full disk or a closed pipe, may only show up at this
// flush, so commands that print results end with this call.
ExitStatus flushedOutput() { return std::fflush(stdout) == 0 ? kExitOk : kExitFailure; }

ExitStatus dispatchCommand(std::span<const Command> commands, int argc, char** argv) {
  // argv[0] is the program and argv[1] the command word; a command's own arguments start at
  // argv[2].
  if (argc < 2) return usage();
  for (const Command& command : commands) {
    if (std::strcmp(argv[1], command.name) != 0) continue;
    auto args = parseArguments(command.name, argc - 2, argv + 2, command.options);
    // parseArguments has already printed the reason; the usage text follows it.
    if (!args) return usage();
    return command.run(*args);
  }
  return usage();
}

ExitStatus usage() {
  std::fputs(
      "usage: vlmtool create LIB\n"
      "       vlmtool add LIB --name NAME [--original FILE] [--high-res FILE] [--full-screen FILE]\n"
      "                   [--thumbnail FILE] [--sound FILE] [--item NAME=VALUE ...] [--time SECONDS]\n"
      "       vlmtool dump LIB\n"
      "       vlmtool extract LIB NAME TYPE OUT\n"
      "       vlmtool columns add LIB --name N --type T --id C [--display-format F] [--input-format F]\n"
      "                   [--field-name F] [--field-name-2 F] [--width W]\n"
      "       vlmtool options set LIB (--int NAME V | --string NAME TEXT | --array NAME v1,...,v24)\n"
      "       vlmtool set LIB PHOTO COLUMN VALUE...\n"
      "       vlmtool info LIB\n"
      "       vlmtool verify LIB\n"
      "       vlmtool mail LIB --server HOST[:PORT] --from ADDR --to ADDRS [--cc ADDRS] [--subject S]\n"
      "                   [--body-file F] [--inline PHOTO@POS:WxH ...] [--attach PHOTO:WxH ...]\n"
      "                   [--user U --password-file F [--allow-clear-password]] [--print]\n"
      "                   [--timeout SECONDS] [--log FILE]\n"
      "       vlmtool convert IN OUT [--type CODE] [--fit WxH] [--fill WxH] [--rotate DEG] [--mirror]\n"
      "                   [--crop L,T,R,B] [--quality Q] [--hq]\n"
      "       vlmtool import LIB PATH... [--date-column NAME]\n"
      "       vlmtool picture LIB PHOTO thumbnail|display|best|best-original OUT [--quality Q]\n"
      "       vlmtool edit apply TYPE PARAMS.json IN OUT [--mask-out M.pbm]\n"
      "       vlmtool edit replay HISTORY.json IN OUT\n"
      "       vlmtool exif FILE... [--json]\n"
      "       vlmtool properties LIB PHOTO [--json]\n"
      "       vlmtool layout list LIB | get LIB NAME OUT | put LIB NAME STREAM | dump STREAM\n"
      "       vlmtool layout encode JSON OUT\n"
      "       vlmtool print photos LIB --pdf OUT --type ROW [--copies C] [--photo NAME ...] [--cut-lines]\n"
      "                   [--paper letter|a4] [--margins IN | --margins L,T,R,B] [--dpi D]\n"
      "       vlmtool print report LIB --pdf OUT [--paper letter|a4] [--margins ...] [--dpi D]\n"
      "       vlmtool print layout LIB NAME --pdf OUT [--paper letter|a4] [--margins ...] [--dpi D]\n"
      "       vlmtool export LIB OUTDIR [--photo NAME ...] [--size 0-6] [--custom WxH] [--original]\n"
      "                   [--enlarge] [--sound] [--ini] [--xml] [--on-duplicate replace|add|skip]\n"
      "A \"--\" ends the options: the words after it are taken as they are.\n",
      stderr);
  // This status has the same value as kExitFailure, so scripts see 1 for both.
  return kExitUsage;
}

}  // namespace vlmtool
