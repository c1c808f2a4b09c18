#include "MailHandOff.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace vlm {

std::string mailtoHandler() {
  QString mime = QStandardPaths::findExecutable("xdg-mime");
  if (mime.isEmpty()) return {};
  QProcess query;
  query.start(mime, {"query", "default", "x-scheme-handler/mailto"});
  if (!query.waitForFinished(3000)) {
    query.kill();
    query.waitForFinished(1000);
    return {};
  }
  return query.readAllStandardOutput().trimmed().toStdString();
}

bool mailHandOffAvailable() {
  if (QStandardPaths::findExecutable("xdg-email").isEmpty()) return false;
  return !mailtoHandler().empty();
}

int handOffMail(const std::string& subject, const std::string& body, const std::vector<std::string>& files) {
  QString program = QStandardPaths::findExecutable("xdg-email");
  if (program.isEmpty()) return -1;
  QStringList arguments{"--subject", QString::fromUtf8(subject.c_str()), "--body", QString::fromUtf8(body.c_str())};
  for (const std::string& file : files) arguments << "--attach" << QFile::decodeName(QByteArray::fromStdString(file));
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) loop.quit();
  });
  process.start(program, arguments);
  // The mail program may keep xdg-email waiting until its compose window closes.
  if (process.state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (process.state() != QProcess::NotRunning) process.waitForFinished(-1);
  if (process.exitStatus() != QProcess::NormalExit || process.error() == QProcess::FailedToStart) return -1;
  return process.exitCode();
}

}  // namespace vlm
