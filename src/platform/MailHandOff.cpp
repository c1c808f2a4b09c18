#include "MailHandOff.h"

#include <QProcess>
#include <QStandardPaths>

namespace vlm {

bool mailHandOffAvailable() {
  if (QStandardPaths::findExecutable("xdg-email").isEmpty()) return false;
  QString mime = QStandardPaths::findExecutable("xdg-mime");
  if (mime.isEmpty()) return false;
  QProcess query;
  query.start(mime, {"query", "default", "x-scheme-handler/mailto"});
  if (!query.waitForFinished(3000)) return false;
  return !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace vlm
