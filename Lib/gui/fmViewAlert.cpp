/*
 * Shows the saved messages one at a time in a rich-text panel above a footer of buttons. The
 * buttons page through or delete messages in the model, and every change ends in ShowMessageAt,
 * which reloads the text, caption and delete hint and sets which buttons are enabled. Execute
 * builds the dialog on the stack, centres it, runs it modally and then reads the newest message's
 * name from the model.
 */
#include "gui/fmViewAlert.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include "files/uLogging.h"
#include "gui/RichEditURL.h"
#include "gui/WindowHelpers.h"
#include "platform/MessagePump.h"
#include "platform/QtText.h"
#include "platform/UserDialogs.h"
#include "web/RtfReader.h"

namespace tavo {

namespace {
// These give only the starting size. LayOut places every child from the current size, with the
// footer kFooter pixels high at the bottom.
constexpr int kWidth = 626;
constexpr int kHeight = 438;
constexpr int kFooter = 41;
}  // namespace

TViewAlertForm::TViewAlertForm(QWidget* parent, const std::string& programPath)
    : QDialog(parent), model_(programPath) {
  resize(kWidth, kHeight);
  setWindowTitle(ToQString(AppTitle()));
  setAutoFillBackground(true);
  QPalette cream = palette();
  cream.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
  setPalette(cream);

  inner_ = new QWidget(this);
  rtfEdit = new TRichEditURL(inner_);
  rtfEdit->setObjectName("rtfEdit");
  footer_ = new QWidget(this);
  btnPrev = new QPushButton("<", footer_);
  btnPrev->setObjectName("btnPrev");
  btnPrev->setToolTip("View Previous Message");
  BtnNext = new QPushButton(">", footer_);
  BtnNext->setObjectName("BtnNext");
  BtnNext->setToolTip("View Next Message");
  btnDelete = new QPushButton("Delete", footer_);
  btnDelete->setObjectName("btnDelete");
  BtnClose = new QPushButton("Close", footer_);
  BtnClose->setObjectName("BtnClose");
  lbHyperLink = new QLabel(footer_);
  lbHyperLink->setObjectName("lbHyperLink");
  lbHyperLink->setTextFormat(Qt::PlainText);  // the address comes from the message file
  // Shown only while a clicked link is being opened.
  lbHyperLink->hide();

  connect(btnPrev, &QPushButton::clicked, this, [this] {
    model_.Prev();
    ShowMessageAt();
  });
  connect(BtnNext, &QPushButton::clicked, this, [this] {
    model_.Next();
    ShowMessageAt();
  });
  // The view is redrawn only when the model reports that a message was deleted.
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    if (model_.DeleteCurrent()) ShowMessageAt();
  });
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(rtfEdit, &TRichEditURL::OnURLClick, this, &TViewAlertForm::UrlClick);
  // Places the children once now; resizeEvent does it again on every resize.
  LayOut();
}

void TViewAlertForm::Setup(const std::string& name, const std::string& text) {
  model_.Setup(name, text);
  ShowMessageAt();
}

void TViewAlertForm::ShowMessageAt() {
  const tAlertPage page = model_.Page();
  if (page.Found) {
    rtfEdit->LoadRtf(page.Rtf);
    setWindowTitle(ToQString(page.Caption));
    btnDelete->setToolTip(ToQString(page.DeleteHint));
  } else {
    // With no message to show, the panel shows a notice instead of text, and the buttons below
    // still follow the model.
    rtfEdit->ShowNotice(ToQString(kNoSavedMessages), "Tahoma", 20, true, Qt::red, 5);
  }
  btnPrev->setEnabled(model_.PrevEnabled());
  BtnNext->setEnabled(model_.NextEnabled());
  btnDelete->setEnabled(model_.DeleteEnabled());
}

void TViewAlertForm::UrlClick(const QString& url) {
  const std::string link = FromQString(url);
  const std::string target = AlertLinkTarget(link);
  // A link the model gives no target for is logged, and nothing opens.
  if (target.empty()) {
    LogFmt("ViewAlert: link not opened <%s>", {link});
    return;
  }
  lbHyperLink->setText("Opening page: " + url);
  lbHyperLink->adjustSize();
  // Centres the label in the footer: a 200 by 15 label in a 626 by 41 footer lands at (213, 13).
  lbHyperLink->move((footer_->width() - lbHyperLink->width()) / 2, (footer_->height() - lbHyperLink->height()) / 2);
  lbHyperLink->show();
  // Lets the label paint before OpenDocument, which may take a while; the label is hidden again
  // once that call returns.
  ProcessMessages();
  UserDialogs().OpenDocument(target);
  lbHyperLink->hide();
}

void TViewAlertForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

void TViewAlertForm::LayOut() {
  const int w = width(), h = height();
  // At the starting 626 by 438, the panel is 626 by 397 and the text is 616 by 387 at (5, 5). The
  // max keeps both sizes from going negative in a tiny window.
  inner_->setGeometry(0, 0, w, h - kFooter);
  // The text keeps 10 pixels less than the panel each way, centred in it.
  rtfEdit->setGeometry(5, 5, std::max(0, w - 10), std::max(0, h - kFooter - 10));
  footer_->setGeometry(0, h - kFooter, w, kFooter);
  btnPrev->setGeometry(10, 8, 40, 25);
  BtnNext->setGeometry(56, 8, 40, 25);
  // Delete and Close keep their distance from the right edge: at width 626, Delete spans 436 to
  // 516 and Close spans 526 to 616, 10 pixels short of the edge.
  btnDelete->setGeometry(w - 190, 8, 80, 25);
  BtnClose->setGeometry(w - 100, 8, 90, 25);
}

void TViewAlertForm::Execute(const std::string& name, const std::string& text, const std::string& /*dataDir*/,
                             std::string& newest) {
  TViewAlertForm form(DialogOwner());
  form.Setup(name, text);
  // The dialog is centred on its screen's available area when it has a screen; otherwise it keeps
  // Qt's placement.
  if (QScreen* screen = form.screen()) {
    const QRect area = screen->availableGeometry();
    form.move(area.center() - QPoint(form.width() / 2, form.height() / 2));
  }
  form.exec();
  // Read after exec returns, so it reflects the model's state when the dialog closed.
  newest = form.Model().Newest();
}

}  // namespace tavo
