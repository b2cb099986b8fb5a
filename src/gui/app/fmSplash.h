#pragma once
// The splash screen shown while the main window is made, and the red-to-maroon panel it
// shares with the about box.
#include <QWidget>

class QLabel;

namespace tavo {

// A panel painted from red at the top to maroon at the bottom.
class tBrandPanel final : public QWidget {
 public:
  explicit tBrandPanel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The product's name, large, white over a black shadow offset by 3 pixels.
void AddProductName(QWidget* panel, int x, int y);
// The maker's picture.
QLabel* AddPicture(QWidget* panel, int x, int y);

class TSplashForm final : public QWidget {
 public:
  explicit TSplashForm(QWidget* owner);
  ~TSplashForm() override;
};

// Creates the splash window over the main window, shows it and paints it at once.
void ShowSplashWindow(QWidget* mainWindow);
// Closes and frees the splash window when there is one.
void CloseSplashWindow();
// The splash window while it exists, else null.
TSplashForm* SplashForm();

}  // namespace tavo
