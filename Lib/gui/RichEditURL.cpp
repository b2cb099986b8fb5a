/*
 * Builds a read-only text view from rich-text runs. LoadRtf reads the stored text, turns plain
 * addresses into links and hands the document to ShowDocument. ShowDocument clears the view and
 * writes each run with its own weight, slant, underline, size and colour. Clicked anchors are only
 * re-emitted as OnURLClick, fully encoded, and ShowNotice instead fills the view with a single
 * centred line.
 */
#include "gui/RichEditURL.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QUrl>

namespace tavo {

TRichEditURL::TRichEditURL(QWidget* parent) : QTextBrowser(parent) {
  // Links are reported, never followed by the view.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  QFont f = font();
  f.setPointSize(11);
  setFont(f);
  document()->setDefaultFont(f);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    emit OnURLClick(url.toString(QUrl::FullyEncoded));
  });
}

void TRichEditURL::LoadRtf(const std::string& rtf) {
  tRtfDocument doc = ReadRtf(rtf);
  LinkPlainAddresses(doc);
  ShowDocument(doc);
}

void TRichEditURL::ShowDocument(const tRtfDocument& document) {
  clear();
  QTextCursor cursor(this->document());
  for (const tRtfRun& run : document.Runs) {
    QTextCharFormat format;
    format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.Italic);
    format.setFontUnderline(run.Underline);
    // HalfPoints counts half points, so 24 gives 12 pt; zero or less keeps the constructor's 11
    // pt.
    if (run.HalfPoints > 0) format.setFontPointSize(run.HalfPoints / 2.0);
    // Red sits in bits 16–23, green in 8–15 and blue in 0–7, so 0x336699 gives (0x33, 0x66, 0x99).
    if (run.HasColor)
      format.setForeground(QColor(static_cast<int>(run.Color >> 16 & 0xFF), static_cast<int>(run.Color >> 8 & 0xFF),
                                  static_cast<int>(run.Color & 0xFF)));
    if (!run.Link.empty()) {
      format.setAnchor(true);
      format.setAnchorHref(QString::fromUtf8(run.Link.data(), static_cast<qsizetype>(run.Link.size())));
      // A link with no colour of its own takes the palette's link colour, and every link is
      // underlined.
      if (!run.HasColor) format.setForeground(palette().link());
      format.setFontUnderline(true);
    }
    const QString text = QString::fromUtf8(run.Text.data(), static_cast<qsizetype>(run.Text.size()));
    // Paragraph ends become blocks so that the view wraps and spaces them as paragraphs.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      // Each '\n' starts a new block, so "a\n\nb" leaves an empty paragraph between a and b. A
      // trailing '\n' leaves the cursor in a fresh block for the next run.
      if (i > 0) cursor.insertBlock();
      if (!lines[i].isEmpty()) cursor.insertText(lines[i], format);
    }
  }
  moveCursor(QTextCursor::Start);
  setReadOnly(true);
}

void TRichEditURL::ShowNotice(const QString& text, const QString& family, int pointSize, bool bold,
                              const QColor& color, int emptyLines) {
  clear();
  QTextCursor cursor(document());
  QTextCharFormat format;
  format.setFontFamilies({family});
  format.setFontPointSize(pointSize);
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  format.setForeground(color);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.setBlockFormat(centred);
  cursor.setCharFormat(format);
  // These blocks stay empty, so the text lands centred in the last one.
  for (int i = 0; i < emptyLines; ++i) cursor.insertBlock(centred, format);
  cursor.insertText(text, format);
  setReadOnly(true);
}

}  // namespace tavo
