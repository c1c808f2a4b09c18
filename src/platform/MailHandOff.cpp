/*
 * Decides whether mail hand-off can be offered by finding xdg-email and asking xdg-mime for the
 * default mailto handler, then runs xdg-email asynchronously with the subject, body and
 * attachments. The QProcess is parented to owner and deleted later once it finishes or fails to
 * start. A shared flag makes sure finished runs at most once, even when both signals could report.
 */
#include "MailHandOff.h"

#include <QFile>
#include <QProcess>
#include <memory>
#include <QStandardPaths>

namespace vlm {

std::string mailtoHandler() {
  QString mime = QStandardPaths::findExecutable("xdg-mime");
  if (mime.isEmpty()) return {};
  QProcess query;
  query.start(mime, {"query", "default", "x-scheme-handler/mailto"});
  // Waits at most three seconds; a query that hangs is killed, given one more second to be reaped,
  // and counts as no handler.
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

void handOffMail(const std::string& subject, const std::string& body, const std::vector<std::string>& files,
                 QObject* owner, std::function<void(int status)> finished) {
  QString program = QStandardPaths::findExecutable("xdg-email");
  if (program.isEmpty()) {
    finished(-1);
    return;
  }
  QStringList arguments{"--subject", QString::fromUtf8(subject.c_str()), "--body", QString::fromUtf8(body.c_str())};
  for (const std::string& file : files) arguments << "--attach" << QFile::decodeName(QByteArray::fromStdString(file));
  auto* process = new QProcess(owner);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  // Both signal lambdas share this flag, so only the first of them reports and deletes the
  // process.
  auto done = std::make_shared<bool>(false);
  auto finish = [process, done, finished](int status) {
    if (*done) return;
    *done = true;
    process->deleteLater();
    finished(status);
  };
  // Connected with owner as the context object, so once owner is destroyed the connections drop
  // and finished is never called. A crashed process reports -1 instead of its meaningless exit
  // code.
  QObject::connect(process, &QProcess::finished, owner, [finish](int code, QProcess::ExitStatus exit) {
    finish(exit == QProcess::NormalExit ? code : -1);
  });
  QObject::connect(process, &QProcess::errorOccurred, owner, [finish](QProcess::ProcessError error) {
    // Only a failure to start ends the hand-off here, because then the finished signal never
    // comes; other errors do not end it here.
    if (error == QProcess::FailedToStart) finish(-1);
  });
  process->start(program, arguments);
}

}  // namespace vlm
