// vlmtool: creates, fills, dumps and extracts from library files with the same engine the
// program uses.
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "ToolSupport.h"

int main(int argc, char** argv) {
  using namespace vlmtool;
  static const std::map<std::string, std::function<int(const Arguments&)>> commands = {
      {"create", runCreate}, {"add", runAdd}, {"dump", runDump}, {"extract", runExtract},
      {"columns", runColumns}, {"options", runOptions}, {"set", runSet}, {"info", runInfo}, {"verify", runVerify},
      {"mail", runMail},
      {"convert", runConvert}, {"import", runImport}, {"picture", runPicture},
      {"exif", runExif}, {"properties", runProperties}};
  if (argc < 2) return usage();
  auto command = commands.find(argv[1]);
  if (command == commands.end()) return usage();
  // Options that stand alone, without a value.
  static const std::vector<std::string> flags = {"--print", "--mirror", "--hq", "--json"};
  auto args = parseArguments(argc - 2, argv + 2, flags);
  if (!args) return usage();
  return command->second(*args);
}
