/*
 * Builds and runs the modal notice for a waiting message from the maker. Setup fills in the
 * subject and a priority line whose text, size, style and colour come from NoticePriorityLine. The
 * buttons, check box and close box write into choice_, which Execute reads once exec returns.
 * Execute makes a new form each time, owned by DialogOwner's window and centred on its screen.
 */
#include "gui/fmMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "gui/WindowHelpers.h"
#include "platform/QtText.h"

namespace tavo {

namespace {
constexpr int kWidth = 345;
constexpr int kHeight = 164;

// Splits a 0xRRGGBB value: 0x0000FF gives red 0, green 0, blue 255.
QColor FromRgb(std::uint32_t rgb) {
  return QColor(static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF));
}
}  // namespace

// A tool window with a fixed 345 by 164 client on a cream background filled by the palette.
Tmessageform::Tmessageform(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette cream = palette();
  cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
  setPalette(cream);

  lbSubject = new QLabel(this);
  lbSubject->setObjectName("lbSubject");
  lbSubject->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lbSubject->setWordWrap(true);
  QFont bold = lbSubject->font();
  bold.setBold(true);
  bold.setPointSize(12);
  lbSubject->setFont(bold);
  QPalette red = lbSubject->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  lbSubject->setPalette(red);

  lbPriority = new QLabel(this);
  lbPriority->setObjectName("lbPriority");
  lbPriority->setAlignment(Qt::AlignHCenter);
  // The subject and the priority line come from the maker's message file: shown as they are.
  for (QLabel* label : {lbSubject, lbPriority}) label->setTextFormat(Qt::PlainText);

  BtnOK = new QPushButton("Show Now", this);
  BtnOK->setObjectName("BtnOK");
  BtnOK->setToolTip("Click here to see this message now. It will be marked READ so it won't show again.");
  BtnOK->setDefault(true);
  btnCancel = new QPushButton("Show Later", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setToolTip(
      "Click to leave this message marked NOT READ so it will show the next time you open this program.");
  cbDNS = new QCheckBox("Don't show this message again.", this);
  cbDNS->setObjectName("cbDNS");
  cbDNS->setToolTip(
      "Click to mark this message READ so it will not be shown again.\nYou can click Help then Browse Past Messages "
      "to get back to it.");

  // Buttons 26 high at y 100: Show Now at x 60 and Show Later at x 185; the check box sits 30
  // pixels above the bottom.
  BtnOK->setGeometry(60, kHeight - 64, 100, 26);
  btnCancel->setGeometry(kWidth - 160, kHeight - 64, 100, 26);
  cbDNS->setGeometry(60, kHeight - 30, kWidth - 80, 22);

  connect(BtnOK, &QPushButton::clicked, this, [this] {
    choice_.ShowLater = false;
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    choice_.ShowLater = true;
    reject();
  });
  // The check box is recorded on its own, whichever way the dialog ends.
  connect(cbDNS, &QCheckBox::toggled, this, [this](bool on) { choice_.DontShowAgain = on; });
}

void Tmessageform::Setup(const std::string& windowCaption, const std::string& subject, int priority) {
  setWindowTitle(ToQString(windowCaption));
  lbSubject->setText(ToQString(subject));
  // Both labels are 339 wide at x 3; word wrap lets adjustSize grow the subject's height to fit,
  // and the priority line starts right below it.
  const int width = kWidth - 6;
  lbSubject->setFixedWidth(width);
  lbSubject->adjustSize();
  lbSubject->move((kWidth - width) / 2, 8);

  const tNoticeLine line = NoticePriorityLine(priority);
  lbPriority->setText(ToQString(line.Text));
  QFont f = lbPriority->font();
  f.setPointSize(line.PointSize);
  f.setItalic(line.Italic);
  f.setBold(line.Bold);
  lbPriority->setFont(f);
  QPalette p = lbPriority->palette();
  p.setColor(QPalette::WindowText, FromRgb(line.Rgb));
  lbPriority->setPalette(p);
  lbPriority->setFixedWidth(width);
  lbPriority->adjustSize();
  lbPriority->move((kWidth - width) / 2, lbSubject->y() + lbSubject->height());
  // Reset last, so a form set up again starts from tNoticeChoice's defaults.
  choice_ = tNoticeChoice{};
}

void Tmessageform::closeEvent(QCloseEvent* event) {
  // Recorded before the base handler closes the dialog.
  choice_.ShowLater = true;
  QDialog::closeEvent(event);
}

bool Tmessageform::Execute(const std::string& windowCaption, const std::string& subject, bool& dontShowAgain,
                           int priority) {
  Tmessageform form(DialogOwner());
  form.Setup(windowCaption, subject, priority);
  // Centred on the available area of the form's screen; kWidth and kHeight stand for its size
  // since the size is fixed.
  if (QScreen* screen = form.screen()) {
    const QRect area = screen->availableGeometry();
    form.move(area.center() - QPoint(kWidth / 2, kHeight / 2));
  }
  form.exec();
  // Read from the recorded choice, not from exec's return value.
  dontShowAgain = form.Choice().DontShowAgain;
  return form.Choice().ShowNow();
}

}  // namespace tavo
