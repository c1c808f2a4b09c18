/*
 * Reads the send window's options from the settings store and moves an SMTP logon kept in that
 * store into the logon store, blanking it in the settings afterwards.
 */
#include "MailSettings.h"

#include "platform/SettingsStore.h"
#include "share/StoredPassword.h"

namespace vlm {

MailSendProgress::Options mailSendOptions(SettingsStore& settings, MailLogonStore& logonStore) {
  MailSendProgress::Options options;
  options.logEnabled = settings.readInt(kSettingsSection, kEmailLogSetting, 0) != 0;
  options.settings.bccToSender = settings.readInt(kSettingsSection, kEmailBccSetting, 0) != 0;
  options.settings.allowClearPassword = settings.readInt(kSettingsSection, kEmailAllowClearPasswordSetting, 0) != 0;
  options.settings.logonStore = &logonStore;
  return options;
}

bool migrateStoredLogon(SettingsStore& settings, MailLogonStore& logonStore) {
  MailLogon current = logonStore.load();
  // A logon already in the logon store always wins; nothing is moved over it.
  if (!current.user.empty() || !current.password.empty()) return false;
  std::string user = settings.readString(kSettingsSection, kLogonUserKey, "");
  std::string stored = settings.readString(kSettingsSection, kLogonPasswordKey, "");
  if (user.empty() && stored.empty()) return false;
  // The settings keys are blanked and flushed only after the logon store accepted the values.
  if (!logonStore.save({user, readStoredPassword(stored)})) return false;
  settings.writeString(kSettingsSection, kLogonUserKey, "");
  settings.writeString(kSettingsSection, kLogonPasswordKey, "");
  settings.flush();
  return true;
}

void keepPasswordPrivate(SettingsStore& settings, MailLogonStore logonStore) {
  migrateStoredLogon(settings, logonStore);
  // A password still present means no move happened, whether the logon store already held a logon
  // or saving failed, so the settings file is limited to its owner.
  if (!settings.readString(kSettingsSection, kLogonPasswordKey, "").empty()) settings.restrictToOwner();
}

}  // namespace vlm
