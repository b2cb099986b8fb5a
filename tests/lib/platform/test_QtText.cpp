#include "platform/QtText.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Program text is Windows-1252: plain ASCII and the code page's own letters both ways.
TEST(QtText, WindowsCodePageBothWays) {
  struct {
    std::string bytes;
    QString text;
  } cases[] = {
      {"", QString()},
      {"Lotto 6/49 - Draw #12", QStringLiteral("Lotto 6/49 - Draw #12")},
      {"\r\n\t~", QStringLiteral("\r\n\t~")},
      {"Qu\xE9" "bec", QString::fromUtf8("Québec")},
      {"\x80 5", QString::fromUtf8("€ 5")},
      {"\x9F\xFF", QString::fromUtf8("Ÿÿ")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToQString(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(FromQString(c.text), c.bytes) << c.bytes;
  }
}

// What an 8-bit file keeps of a text: the characters Windows-1252 holds, the others left out.
TEST(QtText, StorableTextLeavesOutWhatWindows1252CannotHold) {
  const struct {
    QString text;
    QString kept;
  } cases[] = {
      {QString(), QString()},
      {QStringLiteral("SW-2 <b>bold</b>"), QStringLiteral("SW-2 <b>bold</b>")},
      {QString::fromUtf8("\u0141\u00f3d\u017a"), QString::fromUtf8("\u00f3d")},
      {QString::fromUtf8("\u2605 \u20ac5 \u0178"), QString::fromUtf8(" \u20ac5 \u0178")},
      {QString::fromUtf8("a\U0001F600b"), QStringLiteral("ab")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StorableText(c.text).toStdString(), c.kept.toStdString());
    EXPECT_EQ(ToQString(FromQString(StorableText(c.text))), StorableText(c.text));
  }
}

}  // namespace
}  // namespace tavo
