#include "platform/QtText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tavo {

QString ToQString(const std::string& text) {
  QStringDecoder decode("Windows-1252");
  if (!decode.isValid()) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  return decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string FromQString(const QString& text) {
  QStringEncoder encode("Windows-1252");
  if (!encode.isValid()) return text.toLatin1().toStdString();
  const QByteArray bytes = encode(text);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString ToHintText(const std::string& text) {
  QString s = ToQString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

}  // namespace tavo
