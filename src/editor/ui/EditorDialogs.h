// The editor's welcome dialog, About box and help pages.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;

namespace vlm::editor {

inline constexpr const char* kProductTitle = "Vellumine VellEdit";
inline constexpr const char* kMakerLine = "Vellumine developers";
inline constexpr const char* kHomePage = "https://www.vellumine.example/";
inline constexpr const char* kSupportAddress = "support@vellumine.example";

// The ten tips; the dialog shows tips()[random % 10].
const char* const* welcomeTips();
inline constexpr int kTipCount = 10;

class WelcomeDialog : public QDialog {
  Q_OBJECT
 public:
  // closeAfterMs: the dialog acts as OK after this long (15 s normally; tests shorten it).
  WelcomeDialog(QWidget* parent, int closeAfterMs = 15000);
  QString tip() const;
  QCheckBox* webBox() const { return web_; }

 private:
  QLabel* tip_;
  QCheckBox* web_;
};

// "Version 1 Release level %Y.%m.%d" from the last-write date of the running program's file.
QString releaseLevelLine();
void showAboutBox(QWidget* parent);

// Help pages sit in "velledit-help" beside the editor library: "contents.html" and one page
// per context number ("<number>.html", 0x20000 + the panel number).
QString helpFolder();
QString helpPagePath(int context);  // context 0: the contents
void openHelpPage(int context);

}  // namespace vlm::editor
