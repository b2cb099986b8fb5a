/*
 * Converts between the program's 8-bit Windows-1252 strings and Qt strings. Pure ASCII takes a
 * Latin-1 shortcut, since both encodings agree there, and Latin-1 is also the fallback when Qt
 * lacks the Windows-1252 codec. StorableText trims a Qt string to what survives that round trip.
 */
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

QString StorableText(const QString& text) {
  bool ascii = true;
  for (const QChar c : text)
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return text;
  QStringEncoder encode("Windows-1252");
  QStringDecoder decode("Windows-1252");
  if (!encode.isValid() || !decode.isValid()) {
    QString latin;
    for (const QChar c : text)
      if (c.unicode() < 0x100) latin += c;
    return latin;
  }
  QString kept;
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    // One character: a surrogate pair counts as one.
    const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    const QStringView one = QStringView(text).mid(i, n);
    if (one.at(0).unicode() < 0x80) {
      kept += one;
    } else {
      const QByteArray byte = encode(one);
      // A character is kept only if it encodes to a single byte other than the 0x1A substitute and
      // decodes back to itself. A surrogate pair is tested whole and so dropped.
      if (byte.size() == 1 && static_cast<unsigned char>(byte[0]) != 0x1A && QString(decode(byte)) == one) kept += one;
    }
    i += n;
  }
  return kept;
}

QString ToHintText(const std::string& text) {
  QString s = ToQString(text);
  // Pairs go first: "a\r\nb" becomes "a\nb", whereas replacing each lone "\r" first would leave
  // "a\n\nb".
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

}  // namespace tavo
