// The composer (dialog 174): a captionless window over the picture pane with From, To, Cc,
// Subject, the attachment list, the rich-text body, Send and Cancel. Photos dragged from the
// photo list go into the attachment list or into the body as pictures; Send builds the message
// and sends it in the progress window. Nothing typed is thrown away without asking: only Cancel
// and Escape close, and they ask first when the message holds anything.
#pragma once

#include <QComboBox>
#include <QList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "MailSendProgress.h"

class QLineEdit;
class QPushButton;
class QSplitter;

namespace vlm {

class ComposerBody;
class MainWindow;

inline constexpr const char* kCouldNotCreateWindow = "Could not create E-Mail Window!";
inline constexpr const char* kComposerStatus = "E-Mail message with drag and drop image support";
inline constexpr const char* kNoAddresses =
    "No E-Mail/Network address available, send message not possible\nPlease enter this information in Option Dialog "
    "before proceeding.";
inline constexpr const char* kAddressBookNotAvailable = "Address Book is not available";
inline constexpr const char* kFormattingStatus = "E-Mail message is being formatted for transmission, please be patient.";
inline constexpr const char* kTransmittingStatus = "E-Mail message is being transmitted, please be patient.";
inline constexpr const char* kDiscardQuestion = "Discard this E-Mail message?";
inline constexpr int kComposerListWidth = 172;
inline constexpr int kInlinePictureWidth = 320;
inline constexpr int kInlinePictureHeight = 200;

// The attachment list: takes drops of photos and removes the selected entry on Delete.
class AttachmentList : public QComboBox {
 public:
  explicit AttachmentList(QWidget* parent = nullptr);
  std::function<void(const std::vector<std::string>& names)> photosDropped;
  std::function<void()> deletePressed;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class MailComposer : public QWidget {
 public:
  MailComposer(MainWindow& window, QWidget* picturePane);
  ~MailComposer() override;

  // Fills the addresses (settings, else the discovered account). False when there are none: the
  // message has been shown and the composer closed.
  bool start();

  QLineEdit* fromField() const { return from_; }
  QLineEdit* toField() const { return to_; }
  QLineEdit* ccField() const { return cc_; }
  QLineEdit* subjectField() const { return subject_; }
  QPushButton* sendButton() const { return send_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* toButton() const { return toButton_; }
  QPushButton* ccButton() const { return ccButton_; }
  AttachmentList* attachmentList() const { return attachments_; }
  ComposerBody* body() const { return body_; }
  const std::vector<std::string>& attachmentEntries() const { return entries_; }
  const std::string& serverAddress() const { return server_; }
  bool sizeWarningShown() const { return warned_; }
  bool isClosed() const { return closed_; }

  // What drops do.
  void addAttachments(const std::vector<std::string>& names);
  void removeSelectedAttachment();
  void dropIntoBody(const std::vector<std::string>& names);
  // Updates the status line with the estimate and warns once over one megabyte.
  bool EstimateMessageSize(int extraWidth, int extraHeight);

  void send();
  // Cancel and Escape: asks before discarding a message that holds anything.
  void cancel();
  // Closes without asking (a successful send, another library).
  void closeComposer();

  // Answers the discard question (tests answer here; by default a Yes/No box).
  std::function<bool(const QString&)> askDiscard;
  // Runs the send window (tests set its prompts here); by default exec().
  std::function<int(MailSendProgress&)> runSend;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool holdsMessage() const;
  void layOut();

  MainWindow& window_;
  QWidget* pane_;
  std::string server_;
  std::string address_;
  std::vector<std::string> entries_;
  std::vector<std::string> bodyNames_;
  bool warned_ = false;
  bool closed_ = false;
  // The list column before the composer narrowed it, and the sizes it left.
  int savedListWidth_ = -1;
  int leftClientWidth_ = -1;
  int leftListWidth_ = -1;
  Qt::ScrollBarPolicy savedScrollPolicies_[2] = {Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded};

  QLineEdit* from_;
  QPushButton* send_;
  QPushButton* cancel_;
  QPushButton* toButton_;
  QLineEdit* to_;
  QPushButton* ccButton_;
  QLineEdit* cc_;
  QLineEdit* subject_;
  AttachmentList* attachments_;
  ComposerBody* body_;
};

// The e-Mail command's compose path: the open composer, or a new one. Null when it could not
// start (the reason has been shown).
MailComposer* openMailComposer(MainWindow& window, QWidget* picturePane);

}  // namespace vlm
