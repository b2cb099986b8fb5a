#pragma once
// The about box: product, version, release and copyright, the program, data and history
// folders, the maker's web site. Shown from the menu, and at the first idle moment as a
// splash that fades out by itself. At most one exists; closing it frees it.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/AboutBox.h"

class QLabel;
class QPushButton;

namespace tavo {

class TAboutForm final : public QWidget {
 public:
  TAboutForm();
  ~TAboutForm() override;

  // Creates the box, fills it, keeps it on top and shows it (not modal), centred on the
  // main window it belongs to (else on the screen); as a splash it fades out after 5
  // seconds, from the menu it takes the keyboard. Returns the box.
  static TAboutForm* ShowAbout(const std::string& build, bool asSplash, const QWidget* mainWindow = nullptr);

  // The fade's timer (a Qt timer unless a test sets another); null restores Qt's.
  using tTimerFactory = std::function<std::unique_ptr<tFadeTimer>()>;
  static void SetTimerFactory(tTimerFactory factory);

  // Shown as the start-up splash (it does not take the keyboard from the main window).
  bool IsSplash() const { return splash_; }
  const tAboutFade& Fade() const { return fade_; }
  tFadeTimer& Timer() { return *timer_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape closes the box (and only the box).
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void Fill(const std::string& build, bool asSplash);
  void Timer1Timer();
  void StopFade();
  void CenterUnderPicture(QLabel* label);
  void FolderClicked(QLabel* label);

  tAboutFade fade_;
  bool splash_ = false;
  std::unique_ptr<tFadeTimer> timer_;
  QWidget* panel_ = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* lbProgFolder = nullptr;
  QLabel* lbData = nullptr;
  QLabel* lbCvhDir = nullptr;
  QLabel* lbWebLink = nullptr;
  QLabel* lbVersion = nullptr;
  QLabel* lbReleased = nullptr;
  QLabel* lbCopyright = nullptr;
  QPushButton* BtnOK = nullptr;
};

// The about box while one is open, else null.
TAboutForm* AboutForm();
// Frees the about box when one is open (the program's end).
void FreeAboutForm();

}  // namespace tavo
