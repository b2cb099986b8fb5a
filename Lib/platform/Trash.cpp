#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

namespace tavo {

namespace {

// The per-user trash ($XDG_DATA_HOME/Trash), made when it is missing; empty when it
// cannot be made.
QString UserTrash() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) return {};
  const QString trash = data + QStringLiteral("/Trash");
  QDir dir;
  if (!dir.mkpath(trash + QStringLiteral("/files")) || !dir.mkpath(trash + QStringLiteral("/info"))) return {};
  return trash;
}

// A path in the "files" folder of a trash: the user's, or a volume's ".Trash/<uid>" or
// ".Trash-<uid>".
bool InTrash(const QString& path, const QString& userTrash) {
  QDir files = QFileInfo(path).absoluteDir();
  if (files.dirName() != QStringLiteral("files") || !files.cdUp()) return false;
  const QString trash = files.absolutePath();
  if (QFileInfo(trash) == QFileInfo(userTrash)) return true;
  if (files.dirName().startsWith(QStringLiteral(".Trash-"))) return true;
  return files.cdUp() && files.dirName() == QStringLiteral(".Trash");
}

}  // namespace

bool MoveToTrash(const std::string& path) {
  if (path.empty()) return false;
  // Without a trash of its own, Qt would make "files" and "info" in the working folder.
  const QString trash = UserTrash();
  if (trash.isEmpty()) return false;
  const QString source = QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
  QString moved;
  if (!QFile::moveToTrash(source, &moved)) return false;
  if (InTrash(moved, trash)) return true;
  // It went elsewhere: back where it was, and not deleted.
  QFile::rename(moved, source);
  return false;
}

}  // namespace tavo
