#pragma once
// The window side of the program settings object: the two logo pictures, the selected
// printer's name, the application's hints and the main window as the settings see it.
#include <QPixmap>

#include "settings/uData.h"

class QWidget;

namespace tavo {

// A logo picture held as a pixmap.
class tQtLogo final : public tLogoPicture {
 public:
  explicit tQtLogo(QPixmap pixmap) : Pixmap(std::move(pixmap)) {}
  QPixmap Pixmap;
};

// The pixmap of "CV_Logo" (colour) or "CV_LogoBW"; a null pixmap for other names.
QPixmap LogoPixmap(const std::string& name);

// Installs the logo loader, the printer-name source and the hint host. Call once, after
// the application object exists and before the settings object is made.
void InstallConfigWindowHooks();

// The main window as the settings objects see it.
class tMainWindowAdapter final : public tBaseMainWindow {
 public:
  explicit tMainWindowAdapter(QWidget* window) : window_(window) {}
  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  bool IsMaximized() const override;
  void SetBounds(int left, int top, int width, int height) override;
  void Maximize() override;
  void CenterOnScreen() override;
  bool IsSizeable() const override;
  int MinWidth() const override;
  int MinHeight() const override;
  void SetWidth(int width) override;
  tWorkArea WorkArea() const override;

 private:
  QWidget* window_;
};

}  // namespace tavo
