#include "platform/QtText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tavo {

namespace {
// Plain ASCII is the same in Windows-1252 and Latin-1; making a decoder is far dearer
// than the text most windows show.
bool Ascii(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}
}  // namespace

QString ToQString(const std::string& text) {
  if (Ascii(text.data(), text.size())) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  QStringDecoder decode("Windows-1252");
  if (!decode.isValid()) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  return decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string FromQString(const QString& text) {
  bool ascii = true;
  for (const QChar c : text)
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return text.toLatin1().toStdString();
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
