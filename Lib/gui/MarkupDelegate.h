#pragma once
// The grids' markup: "<b>" / "<B>" ... "</b>" / "</B>" for bold and "<font color=...>" ...
// "</font>" for a colour (a colour name with or without "cl", "$BBGGRR" or "#RRGGBB"),
// drawn by one delegate for every grid of the program. Tags toggle states, so the odd
// nesting "<font ...><B>x</font></b>" reads as intended; anything else is text.
#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <optional>
#include <vector>

namespace tavo {

struct tMarkupRun {
  QString Text;
  bool Bold = false;
  std::optional<QColor> Color;  // none: the cell's own colour
  bool operator==(const tMarkupRun&) const = default;
};

// The runs of a text; neighbouring runs of the same style are joined.
std::vector<tMarkupRun> ParseMarkup(const QString& text);
// The text without its tags.
QString StripMarkup(const QString& text);

class TMarkupDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tavo
