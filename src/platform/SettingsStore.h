// The per-user settings store: integer and text values by section and name. The program uses the
// INI-backed store in the user's configuration folder; tests use the in-memory one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace vlm {

inline constexpr const char* kSettingsSection = "Vellumine";
inline constexpr const char* kRecentFileSection = "Recent File List";

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual int readInt(const std::string& section, const std::string& name, int fallback) = 0;
  virtual void writeInt(const std::string& section, const std::string& name, int value) = 0;
  // Texts are ISO-8859-1 bytes, as library options are.
  virtual std::string readString(const std::string& section, const std::string& name,
                                 const std::string& fallback) = 0;
  virtual void writeString(const std::string& section, const std::string& name, const std::string& value) = 0;
  virtual void flush() {}
  // Makes the store's file readable and writable by its owner only (it holds a secret).
  virtual void restrictToOwner() {}
};

class MemorySettingsStore final : public SettingsStore {
 public:
  int readInt(const std::string& section, const std::string& name, int fallback) override;
  void writeInt(const std::string& section, const std::string& name, int value) override;
  std::string readString(const std::string& section, const std::string& name, const std::string& fallback) override;
  void writeString(const std::string& section, const std::string& name, const std::string& value) override;
  bool has(const std::string& section, const std::string& name) const;

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

// $XDG_CONFIG_HOME/Vellumine/Vellumine.conf (or ~/.config/...), sections as INI groups.
std::unique_ptr<SettingsStore> openUserSettings();
// The same store over an explicit INI file (tests of the INI form).
std::unique_ptr<SettingsStore> openIniSettings(const std::string& path);

}  // namespace vlm
