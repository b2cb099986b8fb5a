#include "web/RtfReader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Random.h"
#include <vector>

namespace tavo {
namespace {

// The runs as "text|flags|size|colour|link" for compact comparisons.
std::vector<std::string> Describe(const tRtfDocument& doc) {
  std::vector<std::string> out;
  for (const auto& r : doc.Runs) {
    // Flags are written in the fixed order b, i, u, and a run with none leaves the field empty.
    std::string flags = std::string(r.Bold ? "b" : "") + (r.Italic ? "i" : "") + (r.Underline ? "u" : "");
    char colour[16] = "";
    // The colour field stays empty unless the run has a colour. Otherwise it holds six upper-case
    // hex digits, red first, so the table's red255 green0 blue0 entry reads FF0000.
    if (r.HasColor) std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(r.Color));
    // HalfPoints shows 0 for text with no size set, and \fs40 shows as 40.
    out.push_back(r.Text + "|" + flags + "|" + std::to_string(r.HalfPoints) + "|" + colour + "|" + r.Link);
  }
  return out;
}

using V = std::vector<std::string>;

// Only the text side is case-folded, so the prefix must be passed in lower case. Text shorter than
// the prefix never matches.
bool SameTextPrefix(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

TEST(RtfReader, TableOfDocuments) {
  const struct {
    const char* name;
    std::string rtf;
    V runs;
    bool truncated;
  } cases[] = {
      {"styles", R"({\rtf1\ansi Plain \b bold\b0  \i it\i0  \ul under\ulnone  \fs40 big\par next})",
       {"Plain ||0||", "bold|b|0||", " ||0||", "it|i|0||", " ||0||", "under|u|0||", " ||0||",
        "big\nnext||40||"},
       false},
      {"groups restore the style", R"({\rtf1 {\b one}two})", {"one|b|0||", "two||0||"}, false},
      {"colour table", R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue128;}\cf1 red\cf2 navy\cf0 auto})",
       {"red||0|FF0000|", "navy||0|000080|", "auto||0||"}, false},
      {"Windows-1252 and unicode", R"({\rtf1 caf\'e9 \'80 \u8364? \u-4064? x\uc0\u233 y})",
       {"caf\xC3\xA9 \xE2\x82\xAC \xE2\x82\xAC \xEF\x80\xA0 x\xC3\xA9y||0||"}, false},
      {"line and tab", R"({\rtf1 a\line b\tab c})", {"a\nb\tc||0||"}, false},
      {"hyperlink field",
       R"({\rtf1 See {\field{\*\fldinst{HYPERLINK "https://corvanta.com/new"}}{\fldrslt{\ul here}}} now})",
       {"See ||0||", "here|u|0||https://corvanta.com/new", " now||0||"}, false},
      {"picture, object and font table skipped",
       R"({\rtf1{\fonttbl{\f0 Tahoma;}}A{\pict\pngblip 89504e47}B{\object{\*\objdata 0102}}C{\*\unknown xyz}D})",
       {"ABCD||0||"}, false},
      {"escaped braces", R"({\rtf1 \{x\}\\})", {"{x}\\||0||"}, false},
      {"truncated file keeps what was read", R"({\rtf1 Hello \b wor)", {"Hello ||0||", "wor|b|0||"}, true},
      {"not rich text", "line one\r\nline two", {"line one\nline two||0||"}, false},
  };
  for (const auto& c : cases) {
    const tRtfDocument doc = ReadRtf(c.rtf);
    EXPECT_EQ(Describe(doc), c.runs) << c.name;
    EXPECT_EQ(doc.Truncated, c.truncated) << c.name;
  }
}

// U+1F600 is written as the pair \u-10179?\u-8704?; a half without its partner stays a
// replacement mark.
TEST(RtfReader, SurrogatePairsAreJoined) {
  const std::string grin = "\xF0\x9F\x98\x80", mark = "\xEF\xBF\xBD";
  // Only a high half followed directly by its low half joins into one character. A lone low half,
  // a low half first, a paragraph break, a group edge or the end of the text leaves a replacement
  // mark instead. A leftover high half does not spoil a pair that follows it.
  const struct {
    const char* rtf;
    std::string text;
  } cases[] = {
      {R"({\rtf1 a\u-10179?\u-8704?b})", "a" + grin + "b"},
      {R"({\rtf1 \uc0\u55357\u56832 \uc2\u55357??\u56832??.})", grin + grin + "."},
      {R"({\rtf1 \u-10179?x})", mark + "x"},
      {R"({\rtf1 \u-8704?x})", mark + "x"},
      {R"({\rtf1 \u-8704?\u-10179?})", mark + mark},
      {R"({\rtf1 \u-10179?\u-10179?\u-8704?})", mark + grin},
      {R"({\rtf1 \u-10179?\par\u-8704?})", mark + "\n" + mark},
      {R"({\rtf1 {\u-10179?}\u-8704?})", mark + mark},
      {R"({\rtf1 \u-10179?})", mark},
      {R"({\rtf1 \u-10179?)", mark},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadRtf(c.rtf).PlainText(), c.text) << c.rtf;
}

// Ten thousand nested groups pass the reader's depth cap: the document is flagged truncated and
// even the x inside is dropped.
TEST(RtfReader, DeepNestingAndHugeTextAreBounded) {
  std::string deep = "{\\rtf1 ";
  for (int i = 0; i < 10000; ++i) deep += "{";
  deep += "x";
  const tRtfDocument d = ReadRtf(deep);
  EXPECT_TRUE(d.Truncated);
  EXPECT_EQ(d.PlainText(), "");

  // A hundred characters beyond kMaxRtfText are cut off, leaving exactly the cap and the truncated
  // flag.
  std::string big = "{\\rtf1 " + std::string(kMaxRtfText + 100, 'a') + "}";
  const tRtfDocument b = ReadRtf(big);
  EXPECT_TRUE(b.Truncated);
  EXPECT_EQ(b.PlainText().size(), kMaxRtfText);
}

TEST(RtfReader, PlainAddressesBecomeLinks) {
  tRtfDocument doc = ReadRtf(
      R"({\rtf1 Visit www.corvanta.com, or https://a.example/x?y=1. Mail mailto:help@corvanta.com! Not xwww.no or http://})");
  LinkPlainAddresses(doc);
  V links;
  for (const auto& r : doc.Runs)
    if (!r.Link.empty()) links.push_back(r.Text + "=" + r.Link);
  EXPECT_EQ(links, (V{"www.corvanta.com=www.corvanta.com", "https://a.example/x?y=1=https://a.example/x?y=1",
                      "mailto:help@corvanta.com=mailto:help@corvanta.com"}));
  // Linking splits runs but must not change a single character of the text.
  EXPECT_EQ(doc.PlainText(),
            "Visit www.corvanta.com, or https://a.example/x?y=1. Mail mailto:help@corvanta.com! Not xwww.no or http://");
}

TEST(RtfReader, OnlyWebAndMailLinksOpen) {
  const struct {
    const char* link;
    const char* target;
  } cases[] = {
      {"https://corvanta.com/a", "https://corvanta.com/a"},
      {"HTTP://corvanta.com", "HTTP://corvanta.com"},
      {"mailto:help@corvanta.com", "mailto:help@corvanta.com"},
      {"www.corvanta.com", "http://www.corvanta.com"},
      {"  https://x.example  ", "https://x.example"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"ftp://corvanta.com/x", ""},
      {"corvanta.com", ""},
      {"https://", ""},
      {"https://a\nb", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AlertLinkTarget(c.link), c.target) << c.link;
}

// Damaged messages: whatever the bytes, reading ends, stays within its limits, and making
// links changes no text.
TEST(RtfReader, MutatedMessagesStayBounded) {
  // A fixed seed makes the edited messages the same on every run, so a failure can be reproduced
  // from the printed input.
  tLcgRandom random(20240115);
  const std::string base =
      R"({\rtf1{\colortbl;\red1\green2\blue3;}{\field{\*\fldinst{HYPERLINK "http://x.example"}}{\fldrslt{a}}})"
      R"(\b b\u300? \'e9{\pict 0011}\cf1 www.corvanta.com\par})";
  for (int i = 0; i < 3000; ++i) {
    std::string s = base;
    // Each message gets one to eight edits, each an insertion, deletion or replacement of one byte
    // at a random spot.
    const int edits = 1 + static_cast<int>(random.NextBelow(8));
    for (int e = 0; e < edits; ++e) {
      // The position may equal the size so that an insertion can append; deletion and replacement
      // are skipped there.
      const std::size_t at = random.NextBelow(static_cast<std::uint32_t>(s.size() + 1));
      const char c = static_cast<char>(random.NextBelow(256));
      switch (random.NextBelow(3)) {
        case 0: s.insert(at, 1, c); break;
        case 1: if (at < s.size()) s.erase(at, 1); break;
        default: if (at < s.size()) s[at] = c; break;
      }
    }
    const tRtfDocument doc = ReadRtf(s);
    ASSERT_LE(doc.PlainText().size(), kMaxRtfText);
    tRtfDocument linked = doc;
    LinkPlainAddresses(linked);
    ASSERT_EQ(linked.PlainText(), doc.PlainText()) << s;
    for (const auto& run : linked.Runs) {
      const std::string target = AlertLinkTarget(run.Link);
      ASSERT_TRUE(target.empty() || SameTextPrefix(target, "http://") || SameTextPrefix(target, "https://") ||
                  SameTextPrefix(target, "mailto:"))
          << target;
    }
  }
}

}  // namespace
}  // namespace tavo
