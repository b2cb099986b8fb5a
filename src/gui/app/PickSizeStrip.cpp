/*
 * Creates and paints the pick-size strip's widgets through their palettes. The strip always fills
 * its own background, while each label fills its background only while the pointer is over it.
 */
#include "gui/app/PickSizeStrip.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace tavo {

QWidget* NewPickSizeStrip(const QString& objectName, int height) {
  auto* strip = new QWidget;
  strip->setObjectName(objectName);
  strip->setFixedHeight(height);
  // Without auto-fill the palette's Window colour is not painted, and the strip would not get its
  // colour.
  strip->setAutoFillBackground(true);
  QPalette palette = strip->palette();
  palette.setColor(QPalette::Window, kStripColor);
  palette.setColor(QPalette::WindowText, Qt::white);
  strip->setPalette(palette);
  return strip;
}

QFont StripLabelFont(const QWidget& strip) {
  QFont font = strip.font();
  font.setPixelSize(16);
  font.setBold(true);
  return font;
}

QLabel* NewPickSizeLabel(QWidget* strip, const QString& text, const QString& objectName, int pick, int width) {
  auto* label = new QLabel(text, strip);
  label->setObjectName(objectName);
  // The pick size is kept as a dynamic property, readable later with property("tag").
  label->setProperty("tag", pick);
  label->setFont(StripLabelFont(*strip));
  label->setAlignment(Qt::AlignCenter);
  label->setFixedSize(width, 26);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

void PaintPickSizeLabel(QLabel* label, bool pointed, bool current) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, pointed || current ? QColor(Qt::white) : kStripSilver);
  // The pointed colour is always set, but it is painted only while autoFillBackground is on, that
  // is, while the label is pointed at.
  palette.setColor(QPalette::Window, kStripPointedColor);
  label->setPalette(palette);
  label->setAutoFillBackground(pointed);
}

}  // namespace tavo
