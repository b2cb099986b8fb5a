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

}  // namespace
}  // namespace tavo
