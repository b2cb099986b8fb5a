#pragma once
// 8-bit program text (Windows-1252) to and from Qt's strings, used where text crosses
// into Qt (windows, printing, file dialogs).
#include <string>

#include <QString>

namespace tavo {

QString ToQString(const std::string& text);
std::string FromQString(const QString& text);
// The text without the characters that Windows-1252 cannot hold (which the conversion
// would turn into byte 0x1A): what an 8-bit file keeps of it.
QString StorableText(const QString& text);
// A hint's text with its "\r\n" and "\r" line breaks as "\n".
QString ToHintText(const std::string& text);

}  // namespace tavo
