// The send window's settings from the program's settings store (section "Vellumine"), and the
// move of an SMTP logon that earlier versions kept there into the owner-only logon file.
#pragma once

#include "MailSendProgress.h"

namespace vlm {

class SettingsStore;

inline constexpr const char* kEmailLogSetting = "EMail Log";
inline constexpr const char* kEmailBccSetting = "EMail BCC Option";
inline constexpr const char* kEmailAllowClearPasswordSetting = "EMail Allow Clear Password";

// "EMail Log", "EMail BCC Option" and "EMail Allow Clear Password" (all default 0), with
// logonStore for the user and password.
MailSendProgress::Options mailSendOptions(SettingsStore& settings, MailLogonStore& logonStore);

// When the logon file holds no logon but the settings store does ("EMail Logon User" and
// "EMail FormsLayout", the password in the old doubled form or the new one), the values move
// to the logon file and are blanked in the settings store. True when something moved.
bool migrateStoredLogon(SettingsStore& settings, MailLogonStore& logonStore);

// At start-up: a logon left in the settings store moves to the owner-only logon file; when it
// cannot, the settings file itself becomes owner-only while it holds the password.
void keepPasswordPrivate(SettingsStore& settings, MailLogonStore logonStore = MailLogonStore());

}  // namespace vlm
