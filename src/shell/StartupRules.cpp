/*
 * Pure text rules for start-up, touching no window or setting. They join the arguments into one
 * line, split that line into a library path and switches, and choose a library from the command
 * line, the last run's end and the recent list. They also shorten a library path for the title.
 */
#include "StartupRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vlm {

namespace {

std::string trim(const std::string& text) {
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto first = std::find_if_not(text.begin(), text.end(), isSpace);
  // base() turns the reverse position into the one just past the last non-space; an all-space text
  // leaves first after last and so yields an empty result.
  auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

bool isSwitchStart(const std::string& text, std::size_t at) {
  if (text[at] != '/' || (at > 0 && text[at - 1] != ' ')) return false;
  std::size_t end = text.find(' ', at);
  std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  // The word must start the line or follow a space; "/sx" qualifies, while "/home/me/lib.vlm"
  // holds a second slash and "/" alone is too short.
  return word.size() > 1 && word.find('/', 1) == std::string::npos;
}

}  // namespace

std::string joinCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    // An argument already starting with a quote is left as it is; ["/home/me/My Lib.vlm", "/s"]
    // becomes "/home/me/My Lib.vlm" /s with quotes around the path.
    bool quote = argument.find(' ') != std::string::npos && argument.front() != '"';
    line += quote ? '"' + argument + '"' : argument;
  }
  return line;
}

StartupCommand parseCommandLine(const std::string& commandLine) {
  StartupCommand command;
  std::string line = trim(commandLine);
  std::size_t switchAt = std::string::npos;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (isSwitchStart(line, i)) {
      switchAt = i;
      break;
    }
  if (switchAt == std::string::npos) {
    command.libraryPath = line;
    return command;
  }
  // The path is what stands before the space that precedes the switch.
  command.libraryPath = trim(line.substr(0, switchAt == 0 ? 0 : switchAt - 1));
  std::string switches = line.substr(switchAt);
  // npos is the largest size_t, so the minimum picks whichever case was found.
  std::size_t show = std::min(switches.find("/s"), switches.find("/S"));
  if (show != std::string::npos) {
    command.slideShow = true;
    std::string after = switches.substr(show + 2);
    // Any x or X after the "/s", in this switch or a later one, counts.
    command.endAfterShow = after.find_first_of("xX") != std::string::npos;
  }
  return command;
}

StartupChoice chooseStartupLibrary(const std::string& commandLinePath, bool previousRunEndedCleanly,
                                   bool startupWithLastLibrary, const std::string& mostRecentPath) {
  // The command line wins even after an unclean end; the start-up option and the mark only govern
  // the recent library.
  if (!commandLinePath.empty()) return {commandLinePath, {}};
  if (!startupWithLastLibrary) return {};
  if (!previousRunEndedCleanly) {
    // Nothing would be loaded without a recent library, so there is nothing to warn about.
    if (mostRecentPath.empty()) return {};
    return {{}, "Vellumine did not shutdown properly\n\n" + mostRecentPath +
                    "\nwill not be loaded at startup in case this library is corrupted."};
  }
  return {mostRecentPath, {}};
}

std::string displayPath(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = file.find_last_of('.');
  std::string name = (dot == std::string::npos ? file : file.substr(0, dot)) + ".vlm";
  if (folder.size() + name.size() <= 70) return folder + name;
  // Worked case: the name "photos.vlm" (10 characters) keeps 55 characters of the folder, cut back
  // to its last slash, giving at most 55 + 4 + 10 characters.
  std::size_t keep = name.size() + 5 >= 70 ? 0 : 70 - name.size() - 5;
  std::string cut = folder.substr(0, keep);
  std::size_t lastSlash = cut.find_last_of('/');
  if (lastSlash != std::string::npos) cut.erase(lastSlash + 1);
  return cut + ".../" + name;
}

std::string unquotePath(const std::string& path) {
  if (path.empty() || path.front() != '"') return path;
  std::string inner = path.substr(1);
  if (!inner.empty() && inner.back() == '"') inner.pop_back();
  return inner;
}

}  // namespace vlm

namespace vlm {

bool emailAvailable(bool handOffAvailable, int primaryOption, const std::string& fromAddress,
                    const std::string& serverAddress) {
  if (!handOffAvailable) return false;
  if (primaryOption == 0) return true;
  return !fromAddress.empty() && !serverAddress.empty();
}

}  // namespace vlm
