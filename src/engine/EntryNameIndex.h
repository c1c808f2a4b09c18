// Look-up of entries by name in one entry list. Built on the first look-up rather than at open:
// browsing a library never asks for a name, and hashing every name would slow the open down.
// The first entry of a name in list order wins, as a scan of the list would find it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DirectoryInfo.h"

namespace vlm {

class EntryNameIndex {
 public:
  using List = std::vector<std::unique_ptr<DirectoryInfo>>;

  DirectoryInfo* find(std::string_view name, const List& list);
  void added(DirectoryInfo& entry);
  // Call before the entry leaves the list or after its name changed from oldName.
  void forget(const DirectoryInfo& entry, const std::string& oldName, const List& list);
  void clear();

 private:
  bool built_ = false;
  std::unordered_map<std::string, DirectoryInfo*> byName_;
};

}  // namespace vlm
