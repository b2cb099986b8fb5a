/*
 * Turns the grids' tag markup into styled runs and draws them in item views. ParseMarkup walks the
 * text once, keeping a bold flag and an optional colour that tags switch, and cuts a run at each
 * style change. paint lets the style draw the cell without its text, then draws the runs side by
 * side, shrinking the font until they fit. sizeHint measures the same runs at the cell's own font.
 */
#include "gui/MarkupDelegate.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include "core/QorUtilsColors.h"
#include "gui/QtPrinter.h"
#include "platform/QtText.h"

namespace tavo {

namespace {

// The value after "color=" is taken, with or without quotes. A value starting with '#' is parsed
// by QColor. Any other value has a leading "cl" removed and goes through ColorFromName. For
// example, "clRed" and "Red" both look up "Red". A font tag without a colour gives none.
std::optional<QColor> ColorOfTag(const QString& tag) {
  static const QRegularExpression colorAttr(R"(color\s*=\s*["']?([^"'\s>]+))",
                                            QRegularExpression::CaseInsensitiveOption);
  const auto m = colorAttr.match(tag);
  if (!m.hasMatch()) return std::nullopt;
  QString name = m.captured(1);
  if (name.startsWith('#')) return QColor(name);
  if (name.startsWith("cl", Qt::CaseInsensitive)) name = name.mid(2);
  return ColorRefToQColor(ColorFromName(FromQString(name)));
}

}  // namespace

// flush appends the pending text as a new run, or joins it to the last run when bold and colour
// are unchanged. Because of this, "<b></b>x" and "x" give the same single run.
std::vector<tMarkupRun> ParseMarkup(const QString& text) {
  std::vector<tMarkupRun> runs;
  bool bold = false;
  std::optional<QColor> color;
  QString pending;
  auto flush = [&] {
    if (pending.isEmpty()) return;
    if (!runs.empty() && runs.back().Bold == bold && runs.back().Color == color)
      runs.back().Text += pending;
    else
      runs.push_back({pending, bold, color});
    pending.clear();
  };
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const qsizetype end = text.indexOf('>', i);
      // A '<' with no later '>' is plain text. An unknown tag is kept as text too: its '<' is
      // added to the pending text and scanning goes on with the next character, so the whole tag
      // shows.
      if (end > i) {
        const QString tag = text.mid(i + 1, end - i - 1).trimmed();
        const QString lower = tag.toLower();
        bool known = true;
        if (lower == "b") {
          flush();
          bold = true;
        } else if (lower == "/b") {
          flush();
          bold = false;
        } else if (lower.startsWith("font")) {
          flush();
          color = ColorOfTag(tag);
        } else if (lower == "/font") {
          flush();
          color.reset();
        } else {
          known = false;
        }
        if (known) {
          i = end + 1;
          continue;
        }
      }
    }
    pending += text[i++];
  }
  flush();
  return runs;
}

QString StripMarkup(const QString& text) {
  QString plain;
  for (const auto& run : ParseMarkup(text)) plain += run.Text;
  return plain;
}

// The style draws the background, selection and focus from a copy whose text is emptied. The runs
// are then drawn over it, so the markup never shows as raw tags.
void TMarkupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString text = opt.text;
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  const auto runs = ParseMarkup(text);
  if (runs.empty()) return;
  QFont plainFont = opt.font;
  QFont boldFont = opt.font;
  boldFont.setBold(true);
  auto textWidth = [&] {
    int w = 0;
    for (const auto& run : runs) w += QFontMetrics(run.Bold ? boldFont : plainFont).horizontalAdvance(run.Text);
    return w;
  };
  int width = textWidth();

  // The text area is inset by 2 pixels on each side.
  const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(2, 0, -2, 0);
  // A text wider than its cell is drawn smaller (down to 6 points or 8 pixels) rather than cut.
  while (width > area.width()) {
    // Each pass takes one pixel or half a point off both fonts, then measures again. For example,
    // a 9-point text that is too wide tries 8.5, then 8, and so on. It stops once the text fits,
    // or at 8 pixels or 6 points, where the clip cuts whatever is still too wide.
    if (plainFont.pixelSize() > 0) {
      if (plainFont.pixelSize() <= 8) break;
      plainFont.setPixelSize(plainFont.pixelSize() - 1);
      boldFont.setPixelSize(plainFont.pixelSize());
    } else {
      if (plainFont.pointSizeF() <= 6) break;
      plainFont.setPointSizeF(std::max<qreal>(6, plainFont.pointSizeF() - 0.5));
      boldFont.setPointSizeF(plainFont.pointSizeF());
    }
    width = textWidth();
  }
  int x = area.left();
  // The width is that of the shrunk fonts, so right or centred text starts where the shrunk runs
  // end flush or centred.
  if (opt.displayAlignment & Qt::AlignRight) x = area.right() - width + 1;
  if (opt.displayAlignment & Qt::AlignHCenter) x = area.left() + (area.width() - width) / 2;
  // Runs without a colour use the palette's text colour, or its highlighted-text colour on a
  // selected row.
  const QColor normal = opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);

  painter->save();
  painter->setClipRect(area);
  for (const auto& run : runs) {
    const QFont& font = run.Bold ? boldFont : plainFont;
    painter->setFont(font);
    painter->setPen(run.Color ? *run.Color : normal);
    const int w = QFontMetrics(font).horizontalAdvance(run.Text);
    painter->drawText(QRect(x, area.top(), w, area.height()), int(Qt::AlignVCenter | Qt::AlignLeft) | Qt::TextSingleLine,
                      run.Text);
    x += w;
  }
  painter->restore();
}

// Runs are measured at the unshrunk font, plus 8 pixels. The height is the base delegate's.
QSize TMarkupDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  QFont boldFont = opt.font;
  boldFont.setBold(true);
  int width = 0;
  for (const auto& run : ParseMarkup(opt.text))
    width += QFontMetrics(run.Bold ? boldFont : opt.font).horizontalAdvance(run.Text);
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setWidth(width + 8);
  return size;
}

}  // namespace tavo
