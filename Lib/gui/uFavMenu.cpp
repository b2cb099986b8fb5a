/*
 * Mirrors the favourites model as a row of checkable tool buttons. The model works out captions
 * and positions using this widget's font and reports each rebuild through OnRebuilt. Relayout then
 * adds, removes or relabels buttons to match. Clicks and pop-up menu choices go back to the model
 * by button index, and the model's selections and changes come out as this widget's signals.
 */
#include "gui/uFavMenu.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPalette>
#include <QToolButton>

#include "gui/QtPrinter.h"
#include "platform/QtText.h"

namespace tavo {

namespace {
constexpr tColorRef kRowColor = 9699327;
constexpr int kButtonTop = 3;
constexpr int kButtonHeight = 24;
}  // namespace

TFavButtonRow::TFavButtonRow(tFavMenu& menu, QWidget* parent) : QWidget(parent), menu_(menu) {
  setObjectName("tbFavorites");
  setFixedHeight(kRowHeight);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, ColorRefToQColor(kRowColor));
  setPalette(p);
  setToolTip("Right click on a file and choose \"Add Favorite\" to show your lotteries here.");

  // One pop-up serves every button. popupButton_ records which button opened it, and both actions
  // pass that index to the model.
  popup_ = new QMenu(this);
  QAction* remove = popup_->addAction("Remove Favorite");
  QAction* rename = popup_->addAction("Change Name on Button");
  connect(remove, &QAction::triggered, this, [this] { menu_.RemoveButtonFavorite(popupButton_); });
  connect(rename, &QAction::triggered, this, [this] { menu_.ChangeButtonCaption(popupButton_); });

  // The model measures captions in this row's font to work out button widths.
  menu_.SetTextWidth([this](const std::string& text) { return fontMetrics().horizontalAdvance(ToQString(text)); });
  menu_.OnRebuilt = [this] { Relayout(); };
  menu_.OnSelect = [this](int i) { emit FavoriteSelected(i); };
  menu_.OnChanged = [this](int i) { emit FavoritesChanged(i); };
  // The first layout happens here, through OnRebuilt.
  menu_.Rebuild();
}

TFavButtonRow::~TFavButtonRow() {
  // The callbacks capture this, so they are cleared before the row goes and the menu cannot call
  // into a destroyed widget.
  menu_.OnRebuilt = nullptr;
  menu_.OnSelect = nullptr;
  menu_.OnChanged = nullptr;
  menu_.SetTextWidth(nullptr);
}

QToolButton* TFavButtonRow::Button(int i) const {
  return i >= 0 && i < ButtonCount() ? buttons_[static_cast<std::size_t>(i)] : nullptr;
}

QMenu* TFavButtonRow::PopupFor(int i) {
  popupButton_ = i;
  return popup_;
}

void TFavButtonRow::Relayout() {
  const std::vector<tFavButton>& model = menu_.Buttons();
  // Buttons beyond the favourites go; the others are reused.
  while (buttons_.size() > model.size()) {
    QToolButton* b = buttons_.back();
    buttons_.pop_back();
    b->hide();
    // deleteLater defers deletion to the event loop, so a button removed while its own click is
    // being handled is not destroyed under it.
    b->deleteLater();
  }
  while (buttons_.size() < model.size()) {
    const int i = static_cast<int>(buttons_.size());
    auto* b = new QToolButton(this);
    b->setObjectName(QString("favorite%1").arg(i));
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    // Buttons are reused in order, so the captured index i stays the index of this button's
    // favourite.
    connect(b, &QToolButton::clicked, this, [this, i] { Clicked(i); });
    connect(b, &QWidget::customContextMenuRequested, this,
            [this, i, b](const QPoint& at) { PopupFor(i)->popup(b->mapToGlobal(at)); });
    buttons_.push_back(b);
  }
  for (std::size_t i = 0; i < model.size(); ++i) {
    QToolButton* b = buttons_[i];
    b->setText(ToQString(model[i].Caption));
    b->setToolTip(ToQString(model[i].Hint));
    // A top of 3 and a height of 24 leave 3 pixels above and below the buttons in the 30-pixel
    // row.
    b->setGeometry(model[i].Left, kButtonTop, model[i].Width, kButtonHeight);
    b->setChecked(false);
    b->show();
  }
}

void TFavButtonRow::Clicked(int i) {
  // One group that may be all up: a click puts the others up.
  for (int k = 0; k < ButtonCount(); ++k)
    if (k != i) buttons_[static_cast<std::size_t>(k)]->setChecked(false);
  // Qt has already toggled the clicked button, so a second click on it leaves every button up.
  menu_.ClickButton(i);
}

}  // namespace tavo
