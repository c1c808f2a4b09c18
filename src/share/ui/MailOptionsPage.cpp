/*
 * Builds the options page that chooses between handing photos to the user's mail program and
 * composing inside the program, with the picture size, sender address, server, blind copy and
 * logging. load copies the settings store into the widgets and then calls refresh, which rewrites
 * the notes and enables the compose-only widgets only while compose is chosen. save writes every
 * widget back and calls mailUsable when the chosen path can work. handOffAvailable and discover
 * are replaceable functions that the constructor fills with defaults, and handOff_ is set only in
 * load, so notes() and save() rely on load having run first.
 */
#include "MailOptionsPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "MailCommand.h"
#include "platform/MailHandOff.h"
#include "platform/SettingsStore.h"
#include "share/MessageSizeEstimate.h"

namespace vlm {

namespace {

// Gives the widget the decimal form of id as its object name and hands it back, so a widget can be
// created and named in one expression.
template <class Widget>
Widget* withId(Widget* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

// Latin-1 in both directions, so a stored byte string comes back as the same bytes after a load
// followed by a save.
QString text(const std::string& bytes) { return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())); }
std::string bytes(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace

MailOptionsPage::MailOptionsPage(SettingsStore& settings, QWidget* parent) : OptionsPage(parent), settings_(settings) {
  auto* layout = new QVBoxLayout(this);
  path_ = new QButtonGroup(this);
  auto* handOff = withId(new QRadioButton("Send selected photos as an attachment\nusing your default E-Mail client"), 1268);
  auto* compose = withId(
      new QRadioButton("Compose your notes within VLM using image drag and drop into attachments and message text"), 1004);
  // Button id 0 is the hand-off path and id 1 is compose; composeChosen tests for id 1.
  path_->addButton(handOff, 0);
  path_->addButton(compose, 1);
  layout->addWidget(handOff);
  layout->addWidget(compose);

  size_ = new QButtonGroup(this);
  auto* sizes = new QHBoxLayout;
  int sizeIds[] = {1113, 1119, 1114, 1115};
  const char* sizeTexts[] = {"320 x 200", "640 x 400", "800 x 600", "1600x1200\n (or lower res. if not available)"};
  for (int i = 0; i < 4; ++i) {
    auto* button = withId(new QRadioButton(sizeTexts[i]), sizeIds[i]);
    // The button ids 0 to 3 follow the display order and are the value that save stores and load
    // reads back.
    size_->addButton(button, i);
    sizes->addWidget(button);
  }
  layout->addLayout(sizes);
  layout->addWidget(new QLabel("Note: Using compose, images may be resized in message"));

  auto* required = new QGroupBox("Required information for compose");
  auto* grid = new QGridLayout(required);
  fromLabel_ = new QLabel("From E-Mail address:");
  serverLabel_ = new QLabel("Outgoing mail server:");
  from_ = withId(new QLineEdit, 1111);
  server_ = withId(new QLineEdit, 1112);
  getDefault_ = withId(new QPushButton("Get default E-Mail address and mail server"), 1118);
  bcc_ = withId(new QCheckBox("Send bcc to sender's E-Mail for reference"), 1135);
  log_ = withId(new QCheckBox("Log E-Mail operations for debugging"), 1134);
  grid->addWidget(fromLabel_, 0, 0);
  grid->addWidget(from_, 0, 1);
  grid->addWidget(serverLabel_, 1, 0);
  grid->addWidget(server_, 1, 1);
  grid->addWidget(getDefault_, 2, 0, 1, 2);
  grid->addWidget(bcc_, 3, 0, 1, 2);
  grid->addWidget(log_, 4, 0, 1, 2);
  layout->addWidget(required);

  auto* important = new QGroupBox("Important notes");
  auto* notesLayout = new QVBoxLayout(important);
  notes_ = withId(new QLabel, 1117);
  notes_->setWordWrap(true);
  notesLayout->addWidget(notes_);
  layout->addWidget(important);
  layout->addStretch();

  // These defaults run each time load or the Get default button calls them; an unset HOME reaches
  // discovery as an empty string.
  handOffAvailable = [] { return mailHandOffAvailable(); };
  discover = [] {
    const char* home = std::getenv("HOME");
    return DiscoverMailAccount(mailtoHandler(), home ? home : "");
  };
  // Choosing hand-off clears both fields, so a later save stores them empty and the next load does
  // not pick compose because of them.
  connect(handOff, &QRadioButton::clicked, this, [this] {
    from_->clear();
    server_->clear();
    refresh();
  });
  connect(compose, &QRadioButton::clicked, this, [this] { refresh(); });
  connect(getDefault_, &QPushButton::clicked, this, [this] { getDefaultAccount(); });
}

bool MailOptionsPage::composeChosen() const { return path_->checkedId() == 1; }

void MailOptionsPage::load() {
  handOff_ = handOffAvailable();
  std::string from = settings_.readString(kSettingsSection, kFromAddressSetting, "");
  std::string server = settings_.readString(kSettingsSection, kServerAddressSetting, "");
  from_->setText(text(from));
  server_->setText(text(server));
  // Compose wins when both stored strings are present, even if the stored primary option is 0; an
  // address "a" with an empty server and option 0 gives hand-off.
  bool compose = (!from.empty() && !server.empty()) || settings_.readInt(kSettingsSection, kPrimaryOptionSetting, 0) != 0;
  path_->button(compose ? 1 : 0)->setChecked(true);
  int size = settings_.readInt(kSettingsSection, kAttachmentSizeSetting, 0);
  // A stored size outside 0..3, such as 7 or -1, selects the first button.
  size_->button(size >= 0 && size <= 3 ? size : 0)->setChecked(true);
  bcc_->setChecked(settings_.readInt(kSettingsSection, kBccSetting, 0) != 0);
  log_->setChecked(settings_.readInt(kSettingsSection, kLogSetting, 0) != 0);
  refresh();
}

QString MailOptionsPage::notes() const {
  // The checks run in order: without hand-off support nothing else is reported, and with compose
  // and both fields empty the two "required" notes are joined.
  if (!handOff_) return kNoHandOffNote;
  if (!composeChosen()) return kHandOffReadyNote;
  if (!from_->text().isEmpty() && !server_->text().isEmpty()) return kComposeReadyNote;
  QString note;
  if (from_->text().isEmpty()) note += kFromRequiredNote;
  if (server_->text().isEmpty()) note += kServerRequiredNote;
  return note;
}

void MailOptionsPage::refresh() {
  notes_->setText(notes());
  bool compose = composeChosen();
  // In hand-off mode the address, server, bcc and log controls are disabled but keep their text.
  for (QWidget* w : std::initializer_list<QWidget*>{from_, server_, fromLabel_, serverLabel_, getDefault_, bcc_, log_})
    w->setEnabled(compose);
}

void MailOptionsPage::getDefaultAccount() {
  // Does nothing on the hand-off path; on the compose path the discovered values replace the
  // fields even when they are empty.
  if (!composeChosen()) return;
  MailAccount account = discover();
  from_->setText(QString::fromUtf8(account.address.c_str()));
  server_->setText(QString::fromUtf8(account.server.c_str()));
  refresh();
}

void MailOptionsPage::save() {
  bool compose = composeChosen();
  settings_.writeInt(kSettingsSection, kPrimaryOptionSetting, compose ? 1 : 0);
  settings_.writeString(kSettingsSection, kFromAddressSetting, bytes(from_->text()));
  settings_.writeString(kSettingsSection, kServerAddressSetting, bytes(server_->text()));
  // checkedId is -1 when no size button is checked, and that is stored as 0.
  settings_.writeInt(kSettingsSection, kAttachmentSizeSetting, std::max(0, size_->checkedId()));
  settings_.writeInt(kSettingsSection, kBccSetting, bcc_->isChecked() ? 1 : 0);
  settings_.writeInt(kSettingsSection, kLogSetting, log_->isChecked() ? 1 : 0);
  // Mail counts as usable only when the hand-off check in load succeeded and, on the compose path,
  // both fields hold text.
  bool usable = handOff_ && (!compose || (!from_->text().isEmpty() && !server_->text().isEmpty()));
  if (usable && mailUsable) mailUsable();
}

OptionsPage* makeMailOptionsPage(SettingsStore& settings, QWidget* parent, std::function<void()> mailUsable) {
  auto* page = new MailOptionsPage(settings, parent);
  // mailUsable is set after construction; an empty function means save never signals.
  page->mailUsable = std::move(mailUsable);
  return page;
}

}  // namespace vlm
