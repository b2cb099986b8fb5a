#include "platform/Trash.h"

#include <QFile>
#include <QString>

namespace tavo {

bool MoveToTrash(const std::string& path) {
  if (path.empty()) return false;
  return QFile::moveToTrash(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())));
}

}  // namespace tavo
