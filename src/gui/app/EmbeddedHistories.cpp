/*
 * Reads each file under the ":/histories" resource folder, in name order, into name and content
 * pairs; a file that cannot be opened is skipped.
 */
#include "gui/app/EmbeddedHistories.h"

#include <QDir>
#include <QFile>

#include "platform/QtText.h"

namespace tavo {

std::vector<tEmbeddedHistory> EmbeddedHistories() {
  std::vector<tEmbeddedHistory> files;
  const QDir folder(QStringLiteral(":/histories"));
  for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = file.readAll();
    files.push_back({FromQString(name), std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))});
  }
  return files;
}

}  // namespace tavo
