#pragma once
// A small, bounded reader of the rich text in the maker's messages: text, paragraphs and
// line breaks, tabs, bold, italic, underline, font sizes, the colour table, \'hh in
// Windows-1252, \uN, and HYPERLINK fields. Pictures, objects and other destinations are
// skipped. The result is a list of styled runs for a text view; the text is UTF-8 here
// because \uN may name characters that Windows-1252 lacks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

struct tRtfRun {
  std::string Text;  // UTF-8; "\n" ends a paragraph or a line, "\t" a tab
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  int HalfPoints = 0;        // \fs; 0: the view's own size
  bool HasColor = false;
  std::uint32_t Color = 0;   // RGB, red in the high byte
  std::string Link;          // the link target; empty for plain text
};

struct tRtfDocument {
  std::vector<tRtfRun> Runs;
  // The input ended inside a group or was cut at a limit.
  bool Truncated = false;
  // The plain text of all runs.
  std::string PlainText() const;
};

// Limits that keep a hostile file from costing more than a message may.
inline constexpr std::size_t kMaxRtfInput = 16u * 1024 * 1024;
inline constexpr std::size_t kMaxRtfText = 4u * 1024 * 1024;
inline constexpr int kMaxRtfDepth = 200;

// Reads rich text; text that does not begin with "{\rtf" is taken as plain text.
tRtfDocument ReadRtf(const std::string& rtf);

// Makes the plain http://, https://, www. and mailto: addresses of text runs into links.
void LinkPlainAddresses(tRtfDocument& document);

// The address to open for a link of a message, or empty when it may not be opened: only
// http, https and mailto are opened; "www." addresses get "http://".
std::string AlertLinkTarget(const std::string& link);

}  // namespace tavo
