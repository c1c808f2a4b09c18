// vlmtool-render: the vlmtool commands that draw with QtGui (edit, whose text records need fonts,
// and print). vlmtool hands these commands over to it unchanged; it can be run on its own too.
#include "RenderCommands.h"

namespace {

using namespace vlmtool;

const Command kCommands[] = {
    {"edit", runEdit, {{"--mask-out"}, {}}},
    {"print", runPrint,
     {{"--pdf", "--type", "--copies", "--photo", "--paper", "--margins", "--dpi"}, {"--cut-lines"}}},
};

}  // namespace

int main(int argc, char** argv) { return dispatchCommand(kCommands, argc, argv); }
