// vlmtool: creates, fills, dumps and extracts from library files with the same engine the
// program uses.
#include "ToolSupport.h"

namespace {

using namespace vlmtool;

// Each command names the options it takes, so that a misspelt one is an error, not ignored.
const Command kCommands[] = {
    {"create", runCreate, {}},
    {"add", runAdd,
     {{"--name", "--original", "--high-res", "--full-screen", "--thumbnail", "--sound", "--item", "--time"}, {}}},
    {"dump", runDump, {}},
    {"extract", runExtract, {}},
    {"columns", runColumns,
     {{"--name", "--type", "--id", "--display-format", "--input-format", "--field-name", "--field-name-2",
       "--width"},
      {}}},
    {"options", runOptions, {{"--int", "--string", "--array"}, {}}},
    {"set", runSet, {}},
    {"info", runInfo, {}},
    {"verify", runVerify, {}},
    {"mail", runMail,
     {{"--server", "--from", "--to", "--cc", "--subject", "--body-file", "--inline", "--attach", "--user",
       "--password-file", "--timeout", "--log"},
      {"--print", "--allow-clear-password"}}},
    {"convert", runConvert,
     {{"--type", "--fit", "--fill", "--rotate", "--crop", "--quality"}, {"--mirror", "--hq"}}},
    {"import", runImport, {{"--date-column"}, {}}},
    {"picture", runPicture, {{"--quality"}, {}}},
    {"exif", runExif, {{}, {"--json"}}},
    {"properties", runProperties, {{}, {"--json"}}},
    {"layout", runLayout, {}},
    {"export", runExport,
     {{"--photo", "--size", "--custom", "--on-duplicate"}, {"--original", "--enlarge", "--sound", "--ini", "--xml"}}},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && isRenderCommand(argv[1])) return runInRenderTool(argv);
  return dispatchCommand(kCommands, argc, argv);
}
