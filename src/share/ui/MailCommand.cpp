/*
 * Implements the e-mail command. attachMail runs once at start-up: it clears stale hand-off
 * folders, keeps the password out of the shared settings, and installs the handler. The handler
 * reports when mail is unavailable. Otherwise it opens the built-in composer when the
 * primary-option setting is nonzero, or hands the selected photos to the mail program.
 * handOffSelectedPhotos writes each photo as a fitted JPEG into a fresh private folder and passes
 * the paths to handOffMail.
 */
#include "MailCommand.h"

#include <QFile>
#include <ctime>
#include <set>

#include "MailComposer.h"
#include "MailSettings.h"
#include "engine/LibraryStore.h"
#include "pictures/LibraryOptions.h"
#include "platform/MailHandOff.h"
#include "platform/SettingsStore.h"
#include "share/LibraryPictureSource.h"
#include "share/MailFolders.h"
#include "share/MessageSizeEstimate.h"
#include "shell/CommandIds.h"
#include "shell/MainWindow.h"

namespace vlm {

bool handOffSelectedPhotos(MainWindow& window, const std::vector<DirectoryInfo*>& selected) {
  std::vector<DirectoryInfo*> photos = selected;
  // Beyond the limit the user is told, and the first kMaxHandOffPhotos in list order are kept;
  // with 25 selected, 20 are written.
  if (photos.size() > static_cast<std::size_t>(kMaxHandOffPhotos)) {
    window.report(kMaximumPhotos);
    photos.resize(kMaxHandOffPhotos);
  }
  AttachmentBox box = attachmentBox(window.settings().readInt(kSettingsSection, kAttachmentSizeSetting, 0));
  std::vector<std::string> files;
  // With no photos, no folder is made, and the mail program still opens with no attachments.
  if (!photos.empty()) {
    // One private folder per send: a photo name is never part of a path outside it, and other
    // users cannot read or replace the pictures before the mail program does.
    std::string folder = makePrivateMailFolder(mailTempRoot());
    if (folder.empty()) {
      window.report(kNoTempFile);
      return false;
    }
    LibraryStoreOptions options(window.store());
    LibraryPictureSource source(window.store(), options,
                                [&window](const std::string& text) { window.report(QString::fromLatin1(text.c_str())); });
    // One set for the whole send, so each file name is chosen against the names already used in
    // this folder.
    std::set<std::string> used;
    for (DirectoryInfo* photo : photos) {
      std::string path = folder + "/" + safeMailFileName(photo->name, used);
      // The first picture that fails to be written ends the send before handOffMail is called.
      if (!source.writeFittedJpeg(photo->name, MailPictureKind::Best, box.width, box.height, path)) {
        window.report(kImageNotSaved);
        return false;
      }
      files.push_back(path);
    }
  }
  handOffMail(kHandOffSubject, kHandOffBody, files, &window, [&window](int status) {
    // The callback may run after this function has returned; any nonzero status is reported.
    if (status != 0) window.report(kSendError);
  });
  return true;
}

namespace {

void emailCommand(MainWindow& window, const MailPlaces& places) {
  if (!window.state().emailAvailable) {
    window.report(kMailNotAvailable);
    return;
  }
  // A nonzero primary option opens the composer even when no photo is current.
  if (window.settings().readInt(kSettingsSection, kPrimaryOptionSetting, 0) != 0) {
    openMailComposer(window, places.picturePane);
    return;
  }
  // A current photo is required, but the photos sent are the selection's.
  if (!window.currentPhoto()) {
    window.report(kPhotoMustBeSelected);
    return;
  }
  handOffSelectedPhotos(window, places.selection());
}

}  // namespace

void attachMail(MainWindow& window, MailPlaces places) {
  removeStaleMailFolders(mailTempRoot(), std::time(nullptr));
  keepPasswordPrivate(window.settings());
  // window is captured by reference and must outlive the handler.
  window.setHandler(cmd::EmailPhoto, [&window, places = std::move(places)] { emailCommand(window, places); });
}

}  // namespace vlm
