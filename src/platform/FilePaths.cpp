/*
 * Converts between QString paths and byte paths using Qt's local file-name encoding, the same one
 * QFile uses when it opens files.
 */
#include "FilePaths.h"

#include <QFile>

namespace vlm {

std::string pathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString pathFromBytes(const std::string& bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace vlm
