#pragma once
// The dark strip above the full-wheels and saved-wheels grids: its colours, the bold
// white font of its labels, and the pick-size labels that light up under the pointer.
#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace tavo {

inline const QColor kStripColor(0x1C, 0x2C, 0x6C);
inline const QColor kStripPointedColor(0x34, 0x54, 0xC8);
inline const QColor kStripSilver(0xC0, 0xC0, 0xC0);

// A strip of the given height, white text on the strip's colour.
QWidget* NewPickSizeStrip(const QString& objectName, int height);
// The bold 16-pixel font of the strip's labels.
QFont StripLabelFont(const QWidget& strip);
// A centred, pointing label on the strip that carries its pick size as "tag".
QLabel* NewPickSizeLabel(QWidget* strip, const QString& text, const QString& objectName, int pick, int width);
// White when pointed at or current, else silver; a lighter ground while pointed at.
void PaintPickSizeLabel(QLabel* label, bool pointed, bool current);

}  // namespace tavo
