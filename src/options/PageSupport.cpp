/*
 * Reads and writes the library's options for an options page through the host's store, and gives
 * back the caller's fallback whenever no library is open. Setters do nothing without an open
 * library. Each write asks the store to write through, and only the first failure on this object
 * is reported, with the store's last error text.
 */
#include "PageSupport.h"

#include "engine/LibraryStore.h"
#include "shell/CommandHost.h"

namespace vlm {

// Both the host's state and the store itself must say open; if either says closed, every getter
// returns its fallback.
bool LibraryOptionsAccess::open() const { return host_.state().libraryOpen && host_.store().isOpen(); }

bool LibraryOptionsAccess::writable() const { return open() && !host_.store().isReadOnly(); }

int LibraryOptionsAccess::integer(const std::string& name, int fallback) const {
  if (!open()) return fallback;
  // The fallback is narrowed to 16 bits before it reaches the store, so it has to fit in
  // -32768..32767 to arrive unchanged.
  return host_.store().VLM_GetIntegerOption(name, static_cast<std::int16_t>(fallback));
}

std::string LibraryOptionsAccess::text(const std::string& name, const std::string& fallback) const {
  if (!open()) return fallback;
  return host_.store().VLM_GetStringOption(name, fallback);
}

OptionArray LibraryOptionsAccess::array(const std::string& name, std::int16_t fallback) const {
  if (!open()) {
    OptionArray values;
    values.fill(fallback);
    return values;
  }
  return host_.store().VLM_GetArrayOption(name, fallback);
}

void LibraryOptionsAccess::setInteger(const std::string& name, int value) {
  if (open()) check(host_.store().VLM_SetIntegerOption(name, static_cast<std::int16_t>(value), true));
}

void LibraryOptionsAccess::setText(const std::string& name, const std::string& value) {
  if (open()) check(host_.store().VLM_SetStringOption(name, value, true));
}

void LibraryOptionsAccess::setArray(const std::string& name, const OptionArray& values) {
  if (open()) check(host_.store().VLM_SetArrayOption(name, values, true));
}

void LibraryOptionsAccess::check(bool ok) {
  // reported_ is never cleared, so one object reports at most one failure across all of its
  // setters.
  if (ok || reported_) return;
  reported_ = true;
  host_.report(QString::fromLatin1(host_.store().lastError().c_str()));
}

}  // namespace vlm
