/*
 * Builds and runs the about box, a tool window that stays on top, laid out in FormCreate on a
 * branded panel and filled in Fill. ShowAbout frees any open box first and records the new one in
 * gAbout, which close, the destructor and FreeAboutForm clear. As a splash, a tAboutFade sets the
 * box's opacity through a fade timer that SetTimerFactory can replace; each tick sets the opacity
 * and rearms the timer until the fade says close. The event filter turns presses on the picture,
 * the folder labels and the web link into opening folders or pages, and underlines folder labels
 * while the pointer is over them.
 */
#include "gui/app/fmAbout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "files/QorUtilsFiles.h"
#include "gui/WindowHelpers.h"
#include "gui/app/fmSplash.h"
#include "platform/QtText.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"
#include "web/uWWW.h"

namespace tavo {

namespace {

// The box now open; AboutForm returns it.
TAboutForm* gAbout = nullptr;

// Forwards the QTimer's timeout to OnTick, but only while OnTick is set.
class tQtFadeTimer final : public tFadeTimer {
 public:
  tQtFadeTimer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (OnTick) OnTick();
    });
  }
  void Start(int intervalMs) override { timer_.start(intervalMs); }
  void Stop() override { timer_.stop(); }
  bool Active() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

// Created on first use; an empty factory means the Qt timer.
TAboutForm::tTimerFactory& TimerFactory() {
  static TAboutForm::tTimerFactory factory;
  return factory;
}

// Resizes the label because bold and underline change its width; callers then centre it again.
void SetLabelStyle(QLabel* label, bool pointed) {
  QFont font = label->font();
  font.setBold(true);
  font.setUnderline(pointed);
  label->setFont(font);
  label->adjustSize();
}

}  // namespace

void TAboutForm::SetTimerFactory(tTimerFactory factory) { TimerFactory() = std::move(factory); }

// Closing deletes the widget (WA_DeleteOnClose).
TAboutForm::TAboutForm() : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("AboutForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  timer_ = TimerFactory() ? TimerFactory()() : std::make_unique<tQtFadeTimer>();
  timer_->OnTick = [this] { Timer1Timer(); };
  FormCreate();
}

TAboutForm::~TAboutForm() {
  // Stops the timer and drops the callback so that no tick reaches a destroyed box.
  timer_->Stop();
  timer_->OnTick = nullptr;
  if (gAbout == this) gAbout = nullptr;
}

void TAboutForm::FormCreate() {
  setFixedSize(469, 394);
  panel_ = new tBrandPanel(this);
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->setGeometry(rect());
  panel_->installEventFilter(this);
  Image1 = AddPicture(panel_, 20, 20);
  Image1->setCursor(Qt::PointingHandCursor);
  Image1->installEventFilter(this);
  AddPlacedLabel(panel_, "lbMaker", QStringLiteral("Corvanta, Inc."), 20, 90, 14, true, Qt::white);
  AddProductName(panel_, 190, 20);
  lbVersion = AddPlacedLabel(panel_, "lbVersion", {}, 190, 126, 13, false, Qt::white);
  lbReleased = AddPlacedLabel(panel_, "lbReleased", {}, 190, 146, 13, false, Qt::white);
  lbCopyright = AddPlacedLabel(panel_, "lbCopyright", {}, 190, 182, 12, false, Qt::white);
  AddPlacedLabel(panel_, "lbRights", QStringLiteral("All rights reserved worldwide."), 190, 200, 12, false, Qt::white);

  const QColor lime(0x00, 0xFF, 0x00);
  // Folder labels are placed at x 0 and centred under the picture in the loop below.
  lbProgFolder = AddPlacedLabel(panel_, "lbProgFolder", QStringLiteral("Program Folder"), 0, 130, 11, true, lime);
  lbProgFolder->setToolTip(ToHintText(ProgramFolderHint(ExeDir())));
  lbData = AddPlacedLabel(panel_, "lbData", QStringLiteral("Data Folder"), 0, 152, 11, true, lime);
  lbCvhDir = AddPlacedLabel(panel_, "lbCvhDir", QStringLiteral("Cvh Files Folder"), 0, 174, 11, true, lime);
  tConfigdata* config = Configdata();
  // Without configuration data the history label is hidden and the data label gets no hint.
  lbCvhDir->setVisible(config != nullptr);
  if (config) {
    lbCvhDir->setToolTip(ToHintText(HistoryFolderHint(config->HistoryDir())));
    lbData->setToolTip(ToHintText(DataFolderHint(config->DataDir())));
  }
  for (QLabel* label : {lbProgFolder, lbData, lbCvhDir}) {
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    CenterUnderPicture(label);
  }

  lbWebLink = AddPlacedLabel(panel_, "lbWebLink", ToQString(MakerSiteHost()), 190, 250, 13, true, Qt::white);
  QFont link = lbWebLink->font();
  link.setUnderline(true);
  lbWebLink->setFont(link);
  lbWebLink->adjustSize();
  lbWebLink->setCursor(Qt::PointingHandCursor);
  lbWebLink->installEventFilter(this);

  BtnOK = new QPushButton(QStringLiteral("OK"), panel_);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnOK->setGeometry(width() - 100, height() - 44, 80, 28);
  connect(BtnOK, &QPushButton::clicked, this, &QWidget::close);
  setWindowTitle(QStringLiteral("About Tavo"));
}

void TAboutForm::Fill(const std::string& build, bool asSplash) {
  lbVersion->setText(ToQString(VersionLine(build)));
  lbVersion->adjustSize();
  lbReleased->setText(ToQString(ReleaseLine()));
  lbReleased->adjustSize();
  lbCopyright->setText(ToQString(CopyrightText()));
  lbCopyright->adjustSize();
  splash_ = asSplash;
  // A splash starts its fade at full opacity, with the timer armed for the fade's first interval.
  if (asSplash) {
    fade_.Start();
    setWindowOpacity(1.0);
    timer_->Start(fade_.Interval());
  }
}

TAboutForm* TAboutForm::ShowAbout(const std::string& build, bool asSplash, const QWidget* mainWindow) {
  // Frees any open box first, so at most one exists.
  FreeAboutForm();
  auto* box = new TAboutForm();
  gAbout = box;
  box->Fill(build, asSplash);
  // Centred on the main window or the screen.
  const QRect area = mainWindow && mainWindow->isVisible() ? mainWindow->frameGeometry()
                                                           : box->screen()->availableGeometry();
  box->move(area.center() - QPoint(box->width() / 2, box->height() / 2));
  box->show();
  box->raise();
  // A splash is not activated, so the keyboard stays with the main window.
  if (!asSplash) {
    // Keys (Escape) and hints go to the box, not to the main window under it.
    box->activateWindow();
    box->BtnOK->setFocus();
  }
  return box;
}

void TAboutForm::Timer1Timer() {
  // The fade's opacity runs from 0 to 255 and is scaled to Qt's 0 to 1; for example, 128 gives
  // about 0.5.
  if (fade_.Tick() == tAboutFade::tTick::Close) {
    timer_->Stop();
    close();
    return;
  }
  setWindowOpacity(fade_.Opacity() / 255.0);
  timer_->Start(fade_.Interval());
}

void TAboutForm::StopFade() {
  fade_.Stop();
  timer_->Stop();
}

void TAboutForm::closeEvent(QCloseEvent* event) {
  // Closing frees the box: from now on it is not the about box any more.
  StopFade();
  // Cleared here as well as in the destructor, because the deletion that follows close happens
  // later.
  if (gAbout == this) gAbout = nullptr;
  QWidget::closeEvent(event);
}

void TAboutForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TAboutForm::mousePressEvent(QMouseEvent* event) {
  // A click on the box stops the fade, so the box stays open.
  StopFade();
  QWidget::mousePressEvent(event);
}

void TAboutForm::CenterUnderPicture(QLabel* label) {
  // Keeps the label's y and centres it horizontally on the picture; needed again after each
  // resize.
  label->move(Image1->x() + Image1->width() / 2 - label->width() / 2, label->y());
}

void TAboutForm::FolderClicked(QLabel* label) {
  tConfigdata* config = Configdata();
  if (label == lbProgFolder) {
    UserDialogs().OpenDocument(ExeDir());
  } else if (label == lbData) {
    if (!config) return;
    // The data folder is copied to the clipboard, the hint changes to say so, and then the folder
    // opens.
    const std::string folder = ClipboardFolder(config->DataDir());
    UserDialogs().SetClipboardText(folder);
    label->setToolTip(ToHintText(DataFolderClickedHint(config->DataDir())));
    UserDialogs().OpenDocument(folder);
  } else if (label == lbCvhDir) {
    if (config) UserDialogs().OpenDocument(config->HistoryDir());
  }
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  const bool folder = label && (label == lbProgFolder || label == lbData || label == lbCvhDir);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // A press anywhere on the box keeps it as it is.
      StopFade();
      if (folder) {
        FolderClicked(label);
      } else if (watched == lbWebLink) {
        UserDialogs().OpenDocument(MakerHomePage());
      } else if (watched == Image1) {
        UserDialogs().OpenDocument(ProductPage());
      }
      // Handled presses are consumed so the label does not get them as well; other events go on to
      // QWidget.
      return folder || watched == lbWebLink || watched == Image1;
    case QEvent::Enter:
      if (folder) {
        SetLabelStyle(label, true);
        CenterUnderPicture(label);
      }
      break;
    case QEvent::Leave:
      if (folder) {
        SetLabelStyle(label, false);
        CenterUnderPicture(label);
      }
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

TAboutForm* AboutForm() { return gAbout; }

void FreeAboutForm() {
  if (!gAbout) return;
  TAboutForm* box = gAbout;
  // gAbout is cleared before the delete, so the destructor finds it already cleared.
  gAbout = nullptr;
  delete box;
}

}  // namespace tavo
