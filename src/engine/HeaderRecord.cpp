// The header record carried by block 0 and its continuation chain: the column definitions and
// library options. Until its reader lands, block 0 is only checked and read as a record without
// columns and options.
#include "LibraryStore.h"
#include "Messages.h"

namespace vlm {

bool LibraryStore::loadHeaderRecord() {
  Block system;
  if (!VLM_GetBlock(0, system)) return false;
  return hasMagic(system, kSystemMagic);
}

}  // namespace vlm
