// The "E-Mail" page of the Options sheet (dialog 171): which path the e-Mail command takes, the
// picture size, the sender's address and server for the composer, blind copy and logging.
#pragma once

#include <functional>

#include "share/MailAccountDiscovery.h"
#include "shell/OptionsPage.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vlm {

class SettingsStore;

inline constexpr const char* kNoHandOffNote =
    "Simple MAPI support is not installed. You must install MAPI support to use this feature";
inline constexpr const char* kFromRequiredNote = "From address is required.  ";
inline constexpr const char* kServerRequiredNote = "Server address is required.  ";
inline constexpr const char* kComposeReadyNote =
    "From and server addresses are available and MAPI support is installed.   E-mail support should work";
inline constexpr const char* kHandOffReadyNote = "E-Mail Support should be functional";
inline constexpr const char* kBccSetting = "EMail BCC Option";
inline constexpr const char* kLogSetting = "EMail Log";

class MailOptionsPage final : public OptionsPage {
 public:
  MailOptionsPage(SettingsStore& settings, QWidget* parent);
  void load() override;
  void save() override;

  // Whether the mail program can be reached (tests answer; by default xdg-email and a mailto handler).
  std::function<bool()> handOffAvailable;
  // The account of the user's mail program (tests answer; by default DiscoverMailAccount).
  std::function<MailAccount()> discover;
  // Called after OK when mail can be used now (the main window's availability flag).
  std::function<void()> mailUsable;

  void getDefaultAccount();
  QString notes() const;

 private:
  bool composeChosen() const;
  void refresh();

  SettingsStore& settings_;
  bool handOff_ = false;
  QButtonGroup* path_;
  QButtonGroup* size_;
  QLineEdit* from_;
  QLineEdit* server_;
  QLabel* fromLabel_;
  QLabel* serverLabel_;
  QPushButton* getDefault_;
  QCheckBox* bcc_;
  QCheckBox* log_;
  QLabel* notes_;
};

// The page for the Options sheet's factory; mailUsable as above.
OptionsPage* makeMailOptionsPage(SettingsStore& settings, QWidget* parent, std::function<void()> mailUsable = {});

}  // namespace vlm
