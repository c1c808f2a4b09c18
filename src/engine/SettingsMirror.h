// Where the engine copies integer and string library options: the program's per-user settings
// store, handed in from outside so that the engine itself needs no settings back end.
#pragma once

#include <cstdint>
#include <string>

namespace vlm {

class SettingsMirror {
 public:
  virtual ~SettingsMirror() = default;
  virtual void mirrorInteger(const std::string& name, int value) = 0;
  virtual void mirrorString(const std::string& name, const std::string& value) = 0;
};

}  // namespace vlm
