/*
 * Implements the built-in mail composer, a child widget laid over the picture pane, and its
 * attachment list. openMailComposer brings forward an open composer or creates one and calls
 * start. start fills the sender and server from settings or discovery, and closes the composer
 * when either stays empty. While open, the composer narrows the main window's splitter, turns off
 * the pane's scroll bars and follows the pane's size; closeComposer undoes this once and schedules
 * deletion. Drops add attachment entries or inline pictures, each refreshing the size estimate,
 * and send runs a MailSendRequest in a progress dialog.
 */
#include "MailComposer.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <algorithm>
#include <cstdlib>

#include "ComposerBody.h"
#include "MailCommand.h"
#include "MailSettings.h"
#include "engine/LibraryStore.h"
#include "image/CIDImage.h"
#include "pictures/LibraryOptions.h"
#include "pictures/StoredPictures.h"
#include "platform/MailHandOff.h"
#include "platform/QtImage.h"
#include "platform/SettingsStore.h"
#include "share/DropNames.h"
#include "share/LibraryPictureSource.h"
#include "share/MailAccountDiscovery.h"
#include "share/MessageSizeEstimate.h"
#include "share/PictureParts.h"
#include "shell/MainWindow.h"

namespace vlm {

namespace {

constexpr const char* kImageCopyMime = "application/x-vlmimagecopy";

std::vector<std::string> dropNames(const QMimeData* data) {
  // The drag payload under this MIME type is a block of photo names, decoded by readDropNames.
  QByteArray block = data->data(kImageCopyMime);
  return readDropNames(reinterpret_cast<const std::uint8_t*>(block.constData()), static_cast<std::size_t>(block.size()));
}

template <class Widget>
Widget* withId(Widget* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

QString text(const std::string& bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }

// Linear search by exact name; the first match wins, and null means the photo is not in this
// library.
DirectoryInfo* photoNamed(LibraryStore& store, const std::string& name) {
  for (const auto& photo : store.photos())
    if (photo->name == name) return photo.get();
  return nullptr;
}

}  // namespace

AttachmentList::AttachmentList(QWidget* parent) : QComboBox(parent) { setAcceptDrops(true); }

// Only drags carrying photo names are accepted; any other drag is refused here, so it never
// reaches dropEvent.
void AttachmentList::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasFormat(kImageCopyMime)) event->acceptProposedAction();
}

void AttachmentList::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(kImageCopyMime)) event->acceptProposedAction();
}

void AttachmentList::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasFormat(kImageCopyMime)) return;
  event->acceptProposedAction();
  // With no callback set, the drop is accepted but changes nothing.
  if (photosDropped) photosDropped(dropNames(event->mimeData()));
}

void AttachmentList::keyPressEvent(QKeyEvent* event) {
  // Delete is consumed here and never reaches QComboBox.
  if (event->key() == Qt::Key_Delete) {
    if (deletePressed) deletePressed();
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

MailComposer::MailComposer(MainWindow& window, QWidget* picturePane)
    : QWidget(picturePane), window_(window), pane_(picturePane) {
  setObjectName("174");
  setAutoFillBackground(true);
  from_ = withId(new QLineEdit, 1118);
  from_->setReadOnly(true);
  send_ = withId(new QPushButton("Send"), 1);
  cancel_ = withId(new QPushButton("Cancel"), 2);
  toButton_ = withId(new QPushButton("To:"), 1107);
  to_ = withId(new QLineEdit, 1103);
  ccButton_ = withId(new QPushButton("cc:"), 1108);
  cc_ = withId(new QLineEdit, 1104);
  subject_ = withId(new QLineEdit, 1105);
  attachments_ = withId(new AttachmentList, 1109);
  body_ = withId(new ComposerBody, 1117);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(5, 5, 5, 5);
  grid->setHorizontalSpacing(4);
  // With a spacing of 4, column 2 gets 25 - 8 = 17 pixels, so the gap between the fields and the
  // Send/Cancel column totals 25.
  grid->setColumnMinimumWidth(2, 25 - 2 * grid->horizontalSpacing());
  grid->addWidget(new QLabel("From:"), 0, 0);
  grid->addWidget(from_, 0, 1);
  grid->addWidget(send_, 0, 3);
  grid->addWidget(toButton_, 1, 0);
  grid->addWidget(to_, 1, 1);
  grid->addWidget(cancel_, 1, 3);
  grid->addWidget(ccButton_, 2, 0);
  grid->addWidget(cc_, 2, 1);
  grid->addWidget(new QLabel("Subject:"), 3, 0);
  grid->addWidget(subject_, 3, 1);
  grid->addWidget(new QLabel("Attachments:"), 4, 0);
  grid->addWidget(attachments_, 4, 1);
  grid->addWidget(body_, 5, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(5, 1);
  // A fixed vertical size leaves row 5, the body, as the only row that grows.
  for (QWidget* w : std::initializer_list<QWidget*>{from_, send_, cancel_, toButton_, to_, ccButton_, cc_, subject_})
    w->setSizePolicy(w->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  QWidget* order[] = {from_, send_, cancel_, toButton_, to_, ccButton_, cc_, subject_, attachments_, body_};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  // Enter moves on through the address lines; it never sends or closes.
  connect(to_, &QLineEdit::returnPressed, this, [this] { cc_->setFocus(); });
  connect(cc_, &QLineEdit::returnPressed, this, [this] { subject_->setFocus(); });
  connect(subject_, &QLineEdit::returnPressed, this, [this] { body_->setFocus(); });
  connect(send_, &QPushButton::clicked, this, [this] { send(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
  connect(toButton_, &QPushButton::clicked, this, [this] { window_.report(kAddressBookNotAvailable); });
  connect(ccButton_, &QPushButton::clicked, this, [this] { window_.report(kAddressBookNotAvailable); });

  attachments_->photosDropped = [this](const std::vector<std::string>& names) { addAttachments(names); };
  attachments_->deletePressed = [this] { removeSelectedAttachment(); };
  body_->photosDropped = [this](const std::vector<std::string>& names) { dropIntoBody(names); };
  body_->pictureResized = [this](int w, int h) { EstimateMessageSize(w, h); };
  // An empty QImage is returned when the name is not in the library, the picture cannot be loaded,
  // or fit returns nonzero.
  body_->setPictureLoader([this](const std::string& name, int w, int h) {
    LibraryStore& store = window_.store();
    DirectoryInfo* photo = photoNamed(store, name);
    if (!photo) return QImage();
    LibraryStoreOptions options(store);
    StoredPictures pictures(store, options, [this](const std::string& m) { window_.report(text(m)); });
    CIDImage image;
    if (!pictures.loadDisplayPicture(*photo, image) || image.fit(w, h, true) != 0) return QImage();
    return toQImage(image);
  });

  askDiscard = [this](const QString& question) {
    return QMessageBox::question(this, "Vellumine", question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  // The default runs the progress dialog modally; tests replace it to answer without a window.
  runSend = [](MailSendProgress& progress) { return progress.exec(); };

  // The photo list narrows to a column beside the composer; closing gives its width back.
  QSplitter* splitter = window_.outerSplitter();
  QList<int> sizes = splitter->sizes();
  // The splitter is changed only when it has exactly two panes, and savedListWidth_ then keeps the
  // list's width for closeComposer.
  if (sizes.size() == 2) {
    savedListWidth_ = sizes[1];
    // The splitter's handle is not part of its sizes, so their sum is the width to share.
    int client = sizes[0] + sizes[1];
    if (splitter->width() > 400) {
      // Example: sizes 700 and 300 give client 1000; the left side gets max(100, 1000 -
      // kComposerListWidth).
      splitter->setSizes({std::max(100, client - kComposerListWidth), kComposerListWidth});
      leftClientWidth_ = client;
      // The list width is read back because the splitter may not give exactly the requested size;
      // closeComposer compares against this value.
      leftListWidth_ = splitter->sizes()[1];
    }
  }
  // The picture view must not scroll under the composer.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(pane_)) {
    // Both policies are saved so closeComposer can put back whatever the pane had.
    savedScrollPolicies_[0] = area->horizontalScrollBarPolicy();
    savedScrollPolicies_[1] = area->verticalScrollBarPolicy();
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  // The filter lets layOut follow the pane whenever it is resized or moved.
  pane_->installEventFilter(this);
  layOut();
  show();
  raise();
  window_.setEmailWindowOpen(true);
  window_.setStatusMessage(kComposerStatus);
  // Another library's photos are not this message's photos.
  window_.watchLibrary(this, [] {}, [this] { closeComposer(); });
}

MailComposer::~MailComposer() = default;

bool MailComposer::start() {
  SettingsStore& settings = window_.settings();
  // Settings come first. Discovery runs only when one value is missing, and it fills only the
  // empty one.
  address_ = settings.readString(kSettingsSection, kFromAddressSetting, "");
  server_ = settings.readString(kSettingsSection, kServerAddressSetting, "");
  if (address_.empty() || server_.empty()) {
    // Without HOME, discovery gets an empty home path.
    const char* home = std::getenv("HOME");
    MailAccount found = DiscoverMailAccount(mailtoHandler(), home ? home : "");
    if (address_.empty()) address_ = found.address;
    if (server_.empty()) server_ = found.server;
  }
  // When either value is still missing, the composer closes itself; openMailComposer then returns
  // null.
  if (address_.empty() || server_.empty()) {
    window_.report(kNoAddresses);
    closeComposer();
    return false;
  }
  from_->setText(text(address_));
  toButton_->setFocus();
  return true;
}

// The composer covers the pane's whole area.
void MailComposer::layOut() { setGeometry(pane_->rect()); }

void MailComposer::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      event->accept();
      // Escape goes through cancel, so a composer holding text asks before closing.
      cancel();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Keys the fields leave alone stop here: the picture view behind must not act on them.
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

bool MailComposer::eventFilter(QObject* watched, QEvent* event) {
  // The event is never swallowed; the base result is returned, so the pane still handles it.
  if (watched == pane_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) layOut();
  return QWidget::eventFilter(watched, event);
}

// The estimate counts the body text's length, every inline picture, every attachment entry and one
// extra picture of the given size (0 x 0 for none). The warning appears once per composer, and the
// function always returns true.
bool MailComposer::EstimateMessageSize(int extraWidth, int extraHeight) {
  std::vector<std::pair<int, int>> sizes;
  for (const InlinePicture& picture : body_->inlinePictures()) sizes.emplace_back(picture.width, picture.height);
  MessageSizeEstimate estimate = vlm::EstimateMessageSize(static_cast<std::size_t>(body_->toPlainText().size()),
                                                          sizes, entries_, extraWidth, extraHeight);
  window_.setStatusMessage(QString::fromStdString(messageSizeStatus(estimate.size)));
  if (estimate.overLimit && !warned_) {
    warned_ = true;
    window_.report(kMessageSizeWarning);
  }
  return true;
}

void MailComposer::addAttachments(const std::vector<std::string>& names) {
  // The list is rebuilt from entries_ after the new names are merged. An entry string already
  // present is skipped.
  attachments_->clear();
  AttachmentBox box = attachmentBox(window_.settings().readInt(kSettingsSection, kAttachmentSizeSetting, 0));
  for (const std::string& name : names) {
    std::string entry = makeAttachmentEntry(name, box.width, box.height);
    if (std::find(entries_.begin(), entries_.end(), entry) != entries_.end()) continue;
    // The estimate runs before push_back, so the new picture counts once, as the extra size, and
    // not also among entries_.
    EstimateMessageSize(box.width, box.height);
    entries_.push_back(entry);
  }
  for (const std::string& entry : entries_) attachments_->addItem(text(entry));
  if (!entries_.empty()) {
    attachments_->setCurrentIndex(0);
    // The popup opens only while the list is shown.
    if (attachments_->isVisible()) attachments_->showPopup();
  }
}

void MailComposer::removeSelectedAttachment() {
  int index = attachments_->currentIndex();
  if (index < 0) return;
  // Entries are added through fromLatin1, so toLatin1 gives back the same bytes to find in
  // entries_.
  std::string entry = attachments_->itemText(index).toLatin1().toStdString();
  attachments_->removeItem(index);
  auto found = std::find(entries_.begin(), entries_.end(), entry);
  if (found != entries_.end()) entries_.erase(found);
  if (attachments_->count() > 0) attachments_->setCurrentIndex(0);
  attachments_->update();
  // Zero extra size: the estimate now covers only what remains.
  EstimateMessageSize(0, 0);
}

void MailComposer::dropIntoBody(const std::vector<std::string>& names) {
  // The names are kept even when the list is empty; only a non-empty drop changes the body.
  bodyNames_.insert(bodyNames_.end(), names.begin(), names.end());
  if (names.empty()) return;
  body_->textCursor().insertText("\n");
  for (const std::string& name : names) {
    // Each picture is estimated at the inline size before it is inserted, so it counts once as the
    // extra picture.
    EstimateMessageSize(kInlinePictureWidth, kInlinePictureHeight);
    body_->insertPicture(name, kInlinePictureWidth, kInlinePictureHeight);
  }
}

bool MailComposer::holdsMessage() const {
  // The From field is not counted; it is filled by start, not by the user.
  return !to_->text().isEmpty() || !cc_->text().isEmpty() || !subject_->text().isEmpty() ||
         !body_->document()->isEmpty() || !entries_.empty();
}

void MailComposer::cancel() {
  // An empty composer closes without asking.
  if (holdsMessage() && !askDiscard(kDiscardQuestion)) return;
  closeComposer();
}

void MailComposer::closeComposer() {
  // The guard makes restoring run only once, however many of cancel, send, start or the library
  // watch reach it.
  if (closed_) return;
  closed_ = true;
  window_.setEmailWindowOpen(false);
  QSplitter* splitter = window_.outerSplitter();
  QList<int> sizes = splitter->sizes();
  // The user may have moved the splitter meanwhile; then the column stays where it was put.
  if (savedListWidth_ >= 0 && leftClientWidth_ >= 0 && sizes.size() == 2 && sizes[0] + sizes[1] == leftClientWidth_ &&
      sizes[1] == leftListWidth_)
    splitter->setSizes({std::max(0, leftClientWidth_ - savedListWidth_), savedListWidth_});
  if (auto* area = qobject_cast<QAbstractScrollArea*>(pane_)) {
    area->setHorizontalScrollBarPolicy(savedScrollPolicies_[0]);
    area->setVerticalScrollBarPolicy(savedScrollPolicies_[1]);
  }
  pane_->removeEventFilter(this);
  window_.setStatusMessage("Ready");
  hide();
  // deleteLater rather than delete, since this may run inside one of the composer's own slots.
  deleteLater();
}

void MailComposer::send() {
  window_.setStatusMessage(kFormattingStatus);
  // With no server, the composer closes without sending anything.
  if (server_.empty()) {
    closeComposer();
    return;
  }
  MailSendRequest request;
  request.server = server_;
  // The From text came from Latin-1 bytes in start, so toLatin1 restores them.
  request.fields.from = from_->text().toLatin1().toStdString();
  request.fields.to = to_->text().toUtf8().toStdString();
  request.fields.cc = cc_->text().toUtf8().toStdString();
  request.fields.subject = subject_->text().toUtf8().toStdString();
  request.fields.senderAddress = address_;
  request.body = body_->messageText(request.inlinePictures);
  request.attachmentEntries = entries_;
  LibraryStoreOptions options(window_.store());
  LibraryPictureSource source(window_.store(), options, [this](const std::string& m) { window_.report(text(m)); });
  // source lives on this function's stack, so the pointer is valid only while the send runs below.
  request.pictures = &source;
  window_.setStatusMessage(kTransmittingStatus);
  MailLogonStore logonStore;
  MailSendProgress progress(std::move(request), mailSendOptions(window_.settings(), logonStore), this);
  // Only an accepted send closes the composer; otherwise it stays open with its contents.
  if (runSend(progress) == QDialog::Accepted) closeComposer();
}

MailComposer* openMailComposer(MainWindow& window, QWidget* picturePane) {
  if (!picturePane) {
    window.report(kCouldNotCreateWindow);
    return nullptr;
  }
  // The class has no meta-object of its own, so the children are told apart by dynamic_cast.
  for (QObject* child : picturePane->children()) {
    auto* open = dynamic_cast<MailComposer*>(child);
    if (!open || open->isClosed()) continue;
    open->raise();
    open->toButton()->setFocus();
    return open;
  }
  auto* composer = new MailComposer(window, picturePane);
  // A failed start has already reported the problem and closed the composer.
  if (!composer->start()) return nullptr;
  return composer;
}

}  // namespace vlm
