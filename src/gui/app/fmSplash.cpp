/*
 * Builds and manages a single splash window, a fixed 475 by 306 frameless window whose gradient
 * panel carries a picture and labels at fixed pixel positions. It is centred over its owner, or
 * over the primary screen when the owner is absent or not yet sized. A file-scope pointer tracks
 * the one live splash. Showing a new splash first closes any earlier one. Closing clears the
 * pointer before deleting, and the destructor clears it too when the splash is deleted some other
 * way, such as by its Qt parent.
 */
#include "gui/app/fmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "app/AboutBox.h"
#include "files/QorUtilsFiles.h"
#include "gui/WindowHelpers.h"
#include "gui/common/uDataGui.h"
#include "platform/QtText.h"

namespace tavo {

namespace {

// The splash created by ShowSplashWindow, reset to null by CloseSplashWindow or by the splash's
// destructor.
TSplashForm* gSplash = nullptr;

// Centres a window on another, or on the screen without one.
void CenterOver(QWidget* window, QWidget* over) {
  // An owner narrower than 10 pixels is taken as not yet laid out, so the screen's free area is
  // used instead.
  QRect area = over ? over->frameGeometry() : QRect();
  if (!over || area.width() < 10) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) area = screen->availableGeometry();
  }
  // Moves the window's top-left corner half its size back from the area's centre: for a 475 by 306
  // window and a centre of (960, 520), it moves to (723, 367).
  window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

}  // namespace

tBrandPanel::tBrandPanel(QWidget* parent) : QWidget(parent) {}

void tBrandPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, QColor(0xE0, 0x10, 0x10));
  gradient.setColorAt(1, QColor(0x80, 0x00, 0x00));
  // Fills the whole panel with the vertical gradient on every paint, so a resize needs no extra
  // work.
  p.fillRect(rect(), gradient);
}

void AddProductName(QWidget* panel, int x, int y) {
  // Drawn before the white label, so the white text lies on top of its black copy.
  AddPlacedLabel(panel, "lbProductShadow", QStringLiteral("TAVO"), x + 3, y + 3, 54, true, Qt::black);
  AddPlacedLabel(panel, "lbProduct", QStringLiteral("TAVO"), x, y, 54, true, Qt::white);
  AddPlacedLabel(panel, "lbProductName", QStringLiteral("Tavo"), x + 4, y + 64, 18, true, Qt::white);
}

QLabel* AddPicture(QWidget* panel, int x, int y) {
  auto* picture = new QLabel(panel);
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setPixmap(LogoPixmap("CV_Logo"));
  picture->setFrameShape(QFrame::Box);
  // Sizes the label to its pixmap before placing it, so the picture is not clipped.
  picture->adjustSize();
  picture->move(x, y);
  return picture;
}

TSplashForm::TSplashForm(QWidget* owner) : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("SplashForm"));
  setFixedSize(475, 306);
  auto* panel = new tBrandPanel(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  // The panel covers the whole fixed-size window, so every label placed on it is drawn over the
  // gradient.
  panel->setGeometry(rect());
  AddPicture(panel, 20, 20);
  AddPlacedLabel(panel, "lbMaker", QStringLiteral("Corvanta, Inc."), 20, 90, 14, true, Qt::white);
  AddProductName(panel, 190, 24);
  AddPlacedLabel(panel, "lbVersion", ToQString(VersionLine(ExeVersionText())), 190, 130, 13, false, Qt::white);
  AddPlacedLabel(panel, "lbReleased", ToQString(kSplashReleaseLine), 190, 150, 13, false, Qt::white);
  // The copyright line holds "0000" for the release year.
  AddPlacedLabel(panel, "lbCopyright", ToQString(CopyrightText()), 190, 186, 12, false, Qt::white);
  AddPlacedLabel(panel, "lbRights", QStringLiteral("All rights reserved worldwide."), 190, 204, 12, false, Qt::white);
  AddPlacedLabel(panel, "lbInit", QStringLiteral("Initializing . . ."), 20, 270, 14, true, Qt::white);
  CenterOver(this, owner);
}

TSplashForm::~TSplashForm() {
  // Clears the pointer only when it still names this window, so a splash deleted by its owner does
  // not leave a dangling pointer.
  if (gSplash == this) gSplash = nullptr;
}

void ShowSplashWindow(QWidget* mainWindow) {
  CloseSplashWindow();
  gSplash = new TSplashForm(mainWindow);
  gSplash->show();
  // Without this the new window would be painted only when the event loop next runs, after the
  // work the splash covers.
  QApplication::processEvents();
}

void CloseSplashWindow() {
  if (!gSplash) return;
  // Copies and clears the pointer before close and delete, so the destructor's check and any call
  // made during close find no splash left.
  TSplashForm* splash = gSplash;
  gSplash = nullptr;
  splash->close();
  delete splash;
}

TSplashForm* SplashForm() { return gSplash; }

}  // namespace tavo
