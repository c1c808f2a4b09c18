/*
 * These are the editor's start-up and information dialogs and its help-page lookup. The welcome
 * dialog shows a title, a logo painted at run time and one tip picked at random, and it closes
 * itself as OK when a timer runs out; ticking its web box closes it and passes the home page to
 * the desktop. The About box shows a release level built from the program file's modification
 * date. Help pages are looked for in a folder beside the loaded object that holds this code, and a
 * missing page falls back to the contents page.
 */
#include "EditorDialogs.h"

#include <dlfcn.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace vlm::editor {

namespace {

// The array is sized by kTipCount, so the welcome dialog's pick can index it directly.
const char* const kTips[kTipCount] = {
    "See Vellumine at our web site for a comprehensive and systematic solution for managing your image  library",
    "Check out Vellumine.   It can easily manage thousands of photos in a systematic way",
    "Did you know that Vellumine makes it easy to send photos via e-mail.   It's as simple as drag and drop.",
    "Did you know that Vellumine makes it easy to customize the information you keep on your photos?",
    "Check out Vellumine web page generation.   Many templates are supported and you can create your own.",
    "Need a way to layout your photos and print them?  Check out Vellumine.  It makes printing easy.",
    "Cannot find those photos you took last month?  Check out Vellumine.  It makes managing photos easy.",
    "Did you know that Vellumine VellEdit is integrated into Vellumine?",
    "Need a way to find all those photos of Aunt Sally? Check out the filtering capabilities of Vellumine.",
    "Want to create slide shows, screen savers, CD's with your photos? Check out Vellumine.",
};

// The 48 x 48 logo in its frame, with a 4-pixel dark grey shadow right and below.
QPixmap logo() {
  // 52 = 48 plus the 4-pixel shadow offset. The transparent fill keeps the two corners outside
  // both squares see-through.
  QPixmap pixmap(52, 52);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // The shadow is painted first, so the gradient square covers all of it except the strips on the
  // right and at the bottom.
  painter.fillRect(4, 4, 48, 48, Qt::darkGray);
  QLinearGradient gradient(0, 0, 48, 48);
  gradient.setColorAt(0, QColor(0x30, 0x50, 0xA0));
  gradient.setColorAt(1, QColor(0xE0, 0xA0, 0x40));
  painter.fillRect(0, 0, 48, 48, gradient);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(26);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, "V");
  return pixmap;
}

QString folderOfThisLibrary() {
  Dl_info info{};
  // dladdr on a function defined here reports the file of the loaded object that contains it, so
  // help is found beside that object rather than beside the executable. When the lookup fails, the
  // folder is an empty string.
  if (dladdr(reinterpret_cast<void*>(&helpFolder), &info) && info.dli_fname)
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
  return {};
}

}  // namespace

const char* const* welcomeTips() { return kTips; }

WelcomeDialog::WelcomeDialog(QWidget* parent, int closeAfterMs) : QDialog(parent) {
  setObjectName("WelcomeDialog");
  setWindowTitle(kProductTitle);
  auto* column = new QVBoxLayout(this);
  auto* title = new QLabel(kProductTitle, this);
  QFont bold = font();
  bold.setPointSize(16);
  bold.setBold(true);
  title->setFont(bold);
  column->addWidget(title);
  column->addWidget(new QLabel(kMakerLine, this));
  column->addWidget(new QLabel("A photo editor for single pictures and for the photos of Vellumine libraries", this));
  auto* picture = new QLabel(this);
  picture->setPixmap(logo());
  column->addWidget(picture);
  // The seed is the current second, so two dialogs opened within the same second show the same
  // tip.
  QRandomGenerator random(static_cast<quint32>(QDateTime::currentSecsSinceEpoch()));
  // generate() % kTipCount gives an index from 0 to 9.
  tip_ = new QLabel(kTips[random.generate() % kTipCount], this);
  tip_->setObjectName("tip");
  tip_->setWordWrap(true);
  column->addWidget(tip_);
  web_ = new QCheckBox("Open Internet connection and view Vellumine web site", this);
  column->addWidget(web_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // The home page opens through the desktop's own handler: no look-up or dialling here.
  connect(web_, &QCheckBox::toggled, this, [this](bool on) {
    // Unticking does nothing. Ticking closes the dialog as OK and then asks the desktop to open
    // the page.
    if (!on) return;
    accept();
    QDesktopServices::openUrl(QUrl(kHomePage));
  });
  // The timer uses the dialog as its context, so if the dialog is destroyed first the call is
  // dropped.
  QTimer::singleShot(closeAfterMs, this, &QDialog::accept);
}

QString WelcomeDialog::tip() const { return tip_->text(); }

QString releaseLevelLine() {
  QFileInfo program("/proc/self/exe");
  // /proc/self/exe is a link to the running program, so the date comes from the file it points to
  // and is formatted as yyyy.MM.dd.
  QDateTime written = QFileInfo(program.symLinkTarget()).lastModified();
  return "Version 1 Release level " + written.toString("yyyy.MM.dd");
}

void showAboutBox(QWidget* parent) {
  // The box is modal and lives on the stack; the widgets parented to it are freed when the
  // function returns.
  QDialog box(parent);
  box.setObjectName("AboutBox");
  box.setWindowTitle("About VellEdit");
  auto* column = new QVBoxLayout(&box);
  auto* icon = new QLabel(&box);
  icon->setPixmap(logo());
  column->addWidget(icon);
  column->addWidget(new QLabel(kProductTitle, &box));
  column->addWidget(new QLabel(kMakerLine, &box));
  column->addWidget(new QLabel(releaseLevelLine(), &box));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  column->addWidget(buttons);
  box.exec();
}

QString helpFolder() { return folderOfThisLibrary() + "/velledit-help"; }

QString helpPagePath(int context) {
  // Context 0 gives contents.html; any other value is written in decimal, so 0x20000 + 1 gives
  // "/131073.html".
  return helpFolder() + (context == 0 ? QString("/contents.html") : QString("/%1.html").arg(context));
}

void openHelpPage(int context) {
  QString page = helpPagePath(context);
  // Only the requested page is checked for existence; the contents page is opened without a check.
  if (!QFileInfo::exists(page)) page = helpPagePath(0);
  QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

}  // namespace vlm::editor
