// The "e-Mail Photo" command: the selected photos handed to the user's mail program, or the
// program's own composer over the picture pane, as "EMail Primary Option" chooses.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vlm {

class MainWindow;
class SettingsStore;
struct DirectoryInfo;

inline constexpr const char* kPrimaryOptionSetting = "EMail Primary Option";
inline constexpr const char* kFromAddressSetting = "EMailFromAddress";
inline constexpr const char* kServerAddressSetting = "EMailServerAddress";

inline constexpr const char* kMailNotAvailable =
    "E Mail is not available because no default Mail Client has been specified that supports MAPI";
inline constexpr const char* kPhotoMustBeSelected = "Photo must be selected before picture can be sent";
inline constexpr const char* kMaximumPhotos = "Maximum of 20 photos may be sent";
inline constexpr const char* kNoTempFile = "Could not allocate temporary file";
inline constexpr const char* kImageNotSaved = "Could not save image file";
inline constexpr const char* kSendError = "Error occurred trying to send message!";
inline constexpr const char* kHandOffSubject = "Attached Photos";
inline constexpr const char* kHandOffBody = "Hope that you like the attached photos";
inline constexpr int kMaxHandOffPhotos = 20;

struct MailPlaces {
  QWidget* picturePane = nullptr;  // the composer covers it while open
  std::function<std::vector<DirectoryInfo*>()> selection;  // the selected photos, in list order
};

// Sets the command's handler and, at start-up, removes the hand-off folders older than a day and
// keeps any password out of the shared settings file.
void attachMail(MainWindow& window, MailPlaces places);

// The hand-off path alone: pictures into a private folder, then xdg-email, which runs on while the
// program goes on. Messages go through the window. False when the pictures could not be written.
bool handOffSelectedPhotos(MainWindow& window, const std::vector<DirectoryInfo*>& photos);

}  // namespace vlm
