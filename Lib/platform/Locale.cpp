#include "platform/Locale.h"

#include <QLocale>

namespace tavo {

namespace {
tFormatSettings& Current() {
  static tFormatSettings settings;
  return settings;
}

char FirstLatin1(const QString& s, char fallback) {
  if (s.isEmpty()) return fallback;
  const QChar c = s.at(0);
  return c.unicode() < 256 ? static_cast<char>(c.unicode()) : fallback;
}
}  // namespace

const tFormatSettings& FormatSettings() { return Current(); }

void SetFormatSettings(const tFormatSettings& settings) { Current() = settings; }

tFormatSettings SystemFormatSettings() {
  const QLocale locale = QLocale::system();
  tFormatSettings s;
  const QString group = locale.groupSeparator();
  // Narrow no-break spaces and the like become a plain blank in 8-bit text.
  s.ThousandSeparator = group.isEmpty() ? std::string() : std::string(1, FirstLatin1(group, ' '));
  s.DecimalSeparator = FirstLatin1(locale.decimalPoint(), '.');
  const QString date = locale.dateFormat(QLocale::ShortFormat);
  s.ShortDateFormat = date.toLower().toLatin1().toStdString();  // Qt writes months as "M"
  for (const QChar c : date) {
    if (!c.isLetter()) {
      s.DateSeparator = FirstLatin1(QString(c), '/');
      break;
    }
  }
  return s;
}

ScopedFormatSettings::ScopedFormatSettings(const tFormatSettings& settings) : saved_(FormatSettings()) {
  SetFormatSettings(settings);
}

ScopedFormatSettings::~ScopedFormatSettings() { SetFormatSettings(saved_); }

}  // namespace tavo
