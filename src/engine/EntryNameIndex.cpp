/*
 * Keeps a lazily built hash map from name to entry for one list. find builds it from the list on
 * first use. added and forget keep a built map in step with the list, and clear drops the map so
 * the next find rebuilds it.
 */
#include "EntryNameIndex.h"

namespace vlm {

DirectoryInfo* EntryNameIndex::find(std::string_view name, const List& list) {
  if (!built_) {
    byName_.reserve(list.size());
    // try_emplace keeps the first entry of a duplicated name, which matches list order.
    for (const auto& entry : list) byName_.try_emplace(entry->name, entry.get());
    built_ = true;
  }
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

void EntryNameIndex::added(DirectoryInfo& entry) {
  if (!built_) return;
  // When the name is already mapped, the earlier entry stays.
  auto [it, inserted] = byName_.try_emplace(entry.name, &entry);
  (void)it;
  (void)inserted;
}

void EntryNameIndex::forget(const DirectoryInfo& entry, const std::string& oldName, const List& list) {
  if (!built_) return;
  auto it = byName_.find(oldName);
  // Only the entry the map points at is erased. If another entry shares the old name, the first
  // one in list order takes its place.
  if (it == byName_.end() || it->second != &entry) return;
  byName_.erase(it);
  for (const auto& other : list)
    if (other.get() != &entry && other->name == oldName) {
      byName_.emplace(oldName, other.get());
      break;
    }
}

void EntryNameIndex::clear() {
  built_ = false;
  byName_.clear();
}

}  // namespace vlm
