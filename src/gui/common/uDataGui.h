#pragma once
// The window side of the program settings object: the two logo pictures, the selected
// printer's name and the application's hints.
#include <QImage>
#include <QPixmap>

#include "settings/uData.h"

namespace tavo {

// A logo picture held as a pixmap.
class tQtLogo final : public tLogoPicture {
 public:
  explicit tQtLogo(QPixmap pixmap) : Pixmap(std::move(pixmap)) {}
  QPixmap Pixmap;
};

// The pixmap of "CV_Logo" (colour) or "CV_LogoBW"; a null pixmap for other names.
QPixmap LogoPixmap(const std::string& name);

// The logo a printout carries: the colour one unless the settings force black and
// white; a null image without a settings object or a logo.
QImage PrintLogo(tConfigdata* config, const tPrintSettings& settings);

// Installs the logo loader, the printer-name source and the hint host. Call once, after
// the application object exists and before the settings object is made.
void InstallConfigWindowHooks();

}  // namespace tavo
