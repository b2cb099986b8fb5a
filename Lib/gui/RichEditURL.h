#pragma once
// The rich-text view of the maker's messages: shows the styled runs of the rich-text
// reader, makes plain web and mail addresses into links, and reports a clicked link
// instead of following it.
#include <QTextBrowser>
#include <string>

#include "web/RtfReader.h"

namespace tavo {

class TRichEditURL : public QTextBrowser {
  Q_OBJECT
 public:
  explicit TRichEditURL(QWidget* parent = nullptr);

  // Clears the view and shows the rich text (8-bit, as stored) read-only.
  void LoadRtf(const std::string& rtf);
  // Clears the view and shows the document's runs.
  void ShowDocument(const tRtfDocument& document);
  // Clears the view and shows a plain line, centred below some empty lines.
  void ShowNotice(const QString& text, const QString& family, int pointSize, bool bold, const QColor& color,
                  int emptyLines);

 signals:
  void OnURLClick(const QString& url);
};

}  // namespace tavo
