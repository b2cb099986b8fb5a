#pragma once
// The row of favourite buttons above the history dialog's tree: one tool button per
// button of the model (settings/FavMenuModel.h), in one group that may be all up, each
// with its hint and the pop-up menu "Remove Favorite" / "Change Name on Button".
#include <QWidget>
#include <vector>

#include "settings/FavMenuModel.h"

class QMenu;
class QToolButton;

namespace tavo {

class TFavButtonRow final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 30;

  TFavButtonRow(tFavMenu& menu, QWidget* parent);
  ~TFavButtonRow() override;

  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  QToolButton* Button(int i) const;
  // The pop-up menu as it opens on button i.
  QMenu* PopupFor(int i);
  // Lays the buttons out as the model has them.
  void Relayout();

 signals:
  // A favourite button was clicked (its index).
  void FavoriteSelected(int button);
  // Favourites were added, changed or removed (the index of a removed button, else 0).
  void FavoritesChanged(int button);

 private:
  void Clicked(int i);

  tFavMenu& menu_;
  std::vector<QToolButton*> buttons_;
  QMenu* popup_ = nullptr;
  int popupButton_ = -1;
};

}  // namespace tavo
