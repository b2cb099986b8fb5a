/*
 * Draws the program's two logos in code, hands them out by name, and connects the settings
 * object's hooks to the window side. InstallConfigWindowHooks registers a loader that turns a name
 * into a tQtLogo through LogoPixmap, a printer-name source and the hint host. PrintLogo later
 * reads a logo back through the settings object and needs it to be a tQtLogo.
 */
#include "gui/common/uDataGui.h"

#include <QPainter>

#include "gui/QtPrinter.h"
#include "platform/QtText.h"
#include "gui/uHintWin.h"

namespace tavo {

namespace {

// Static storage, so the address given to SetHintHost stays valid for the whole run.
tQtHintHost gHintHost;

// Our own drawn logo: a ring of six balls around the program's initials.
QPixmap DrawLogo(bool colour) {
  QPixmap pm(120, 60);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = colour ? QColor(0, 0, 128) : Qt::black;
  const QColor balls[] = {QColor(220, 40, 40), QColor(250, 180, 0), QColor(40, 160, 60),
                          QColor(30, 110, 220), QColor(150, 60, 190), QColor(240, 110, 20)};
  // Six balls 19 px apart from x = 12: centres at 12 to 107, radius 7, so the last one ends at
  // 114, inside the 120 px width; in black and white the fills alternate, starting with black at i
  // = 0.
  for (int i = 0; i < 6; ++i) {
    p.setPen(ink);
    p.setBrush(colour ? balls[i] : QColor(i % 2 ? Qt::white : Qt::black));
    p.drawEllipse(QPoint(12 + i * 19, 48), 7, 7);
  }
  QFont f("Sans Serif");
  f.setPixelSize(28);
  f.setBold(true);
  p.setFont(f);
  p.setPen(ink);
  p.drawText(QRect(0, 0, 120, 38), Qt::AlignCenter, "CV");
  return pm;
}

}  // namespace

QPixmap LogoPixmap(const std::string& name) {
  if (name == "CV_Logo") return DrawLogo(true);
  if (name == "CV_LogoBW") return DrawLogo(false);
  return {};
}

QImage PrintLogo(tConfigdata* config, const tPrintSettings& settings) {
  // dynamic_cast gives null for a logo that is not a tQtLogo, so such a logo prints as a null
  // image.
  const auto* logo = config ? dynamic_cast<const tQtLogo*>(config->Logo(!settings.ForceBW)) : nullptr;
  return logo ? logo->Pixmap.toImage() : QImage();
}

void InstallConfigWindowHooks() {
  SetLogoLoader([](const std::string& name) -> std::unique_ptr<tLogoPicture> {
    QPixmap pm = LogoPixmap(name);
    // A name LogoPixmap does not know gives a null pixmap, and the loader then returns null rather
    // than an empty logo.
    if (pm.isNull()) return nullptr;
    return std::make_unique<tQtLogo>(std::move(pm));
  });
  // As the printers were last listed, off the window's thread.
  SetCurrentPrinterNameSource([] { return ListedPrinters().Default; });
  SetHintHost(&gHintHost);
}

}  // namespace tavo
