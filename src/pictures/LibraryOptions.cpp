/*
 * Reads the image layer's options straight from a library store and hands each caller's default to
 * the store's getters.
 */
#include "LibraryOptions.h"

#include <algorithm>
#include <cstdint>

#include "engine/LibraryStore.h"

namespace vlm {

int LibraryStoreOptions::integerOption(std::string_view name, int defaultValue) const {
  // Integer options are 16-bit in the file.
  auto fallback = static_cast<std::int16_t>(std::clamp(defaultValue, int{INT16_MIN}, int{INT16_MAX}));
  return store_.VLM_GetIntegerOption(name, fallback);
}

std::string LibraryStoreOptions::stringOption(std::string_view name, std::string_view defaultValue) const {
  return store_.VLM_GetStringOption(name, defaultValue);
}

}  // namespace vlm
