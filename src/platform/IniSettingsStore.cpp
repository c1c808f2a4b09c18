/*
 * Keeps the program's settings in an INI file through QSettings, addressing each value as
 * section/name. Strings go in and out as Latin-1, and an integer that is missing or does not
 * convert gives the caller's fallback. openUserSettings puts the file in a Vellumine folder under
 * the user's generic configuration directory and creates that folder first.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include "SettingsStore.h"

namespace vlm {

namespace {

class IniSettingsStore final : public SettingsStore {
 public:
  explicit IniSettingsStore(const QString& path) : settings_(path, QSettings::IniFormat) {}

  int readInt(const std::string& section, const std::string& name, int fallback) override {
    bool ok = false;
    // A missing key gives an invalid QVariant, whose toInt sets ok to false, so the fallback is
    // returned.
    int value = settings_.value(key(section, name)).toInt(&ok);
    return ok ? value : fallback;
  }
  void writeInt(const std::string& section, const std::string& name, int value) override {
    settings_.setValue(key(section, name), value);
  }
  std::string readString(const std::string& section, const std::string& name, const std::string& fallback) override {
    QVariant value = settings_.value(key(section, name));
    // Only a missing key gives the fallback; a stored empty string comes back empty.
    return value.isValid() ? value.toString().toLatin1().toStdString() : fallback;
  }
  void writeString(const std::string& section, const std::string& name, const std::string& value) override {
    settings_.setValue(key(section, name), QString::fromLatin1(value.data(), static_cast<qsizetype>(value.size())));
  }
  void flush() override { settings_.sync(); }
  void restrictToOwner() override {
    // The values are synced first, so the file exists and is current before its permissions are
    // set to owner read and write.
    settings_.sync();
    QFile::setPermissions(settings_.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }

 private:
  static QString key(const std::string& section, const std::string& name) {
    // The slash makes QSettings treat the section as an INI group; for example, section "Main" and
    // name "Size" become the key Main/Size.
    return QString::fromLatin1(section.c_str()) + '/' + QString::fromLatin1(name.c_str());
  }
  QSettings settings_;
};

}  // namespace

std::unique_ptr<SettingsStore> openIniSettings(const std::string& path) {
  return std::make_unique<IniSettingsStore>(QString::fromStdString(path));
}

std::unique_ptr<SettingsStore> openUserSettings() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vellumine";
  QDir().mkpath(folder);
  return openIniSettings((folder + "/Vellumine.conf").toStdString());
}

}  // namespace vlm
