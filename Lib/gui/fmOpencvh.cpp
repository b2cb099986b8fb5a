/*
 * Runs the modal dialog that picks a history file: a tree of regions, states and files over
 * TCvhTreeModel, a favourites button row above it and a panel of buttons and search labels below.
 * The data and its decisions sit in controller_; actions, buttons and keys call it and then
 * refresh the model, the selection and the panel. An event filter on the form and its children
 * sends key presses to HandleKey, so typing anywhere drives the incremental search. Execute builds
 * the form, calls Setup, runs exec and returns the controller's result unless it was cancelled.
 */
#include "gui/fmOpencvh.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/QorUtilsText.h"
#include "files/uLogging.h"
#include "gui/CvhTreeModel.h"
#include "gui/QtPrinter.h"
#include "gui/WindowHelpers.h"
#include "gui/uFavMenu.h"
#include "gui/uHintWin.h"
#include "platform/QtText.h"
#include "settings/uBaseData.h"

namespace tavo {

namespace {

constexpr tColorRef kFormColor = 10223615;
constexpr tColorRef kPanelColor = 9699327;
constexpr int kClientWidth = 672;
constexpr int kClientHeight = 402;
constexpr int kPanelHeight = 41;
// Rows above the selected file after a fill, as far as the tree allows.
constexpr int kRowsAboveSelection = 8;

// The form running inside Execute, else nullptr; Active returns it.
TCvhOpenForm* gActive = nullptr;

// A function-local static, so a hook set before any form exists is kept for every later form;
// RunUpdater calls it when set.
std::function<void()>& QuitHook() {
  static std::function<void()> hook;
  return hook;
}

// autoFillBackground is needed for the palette's Window colour to be painted at all.
void Paint(QWidget* w, tColorRef color) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, ColorRefToQColor(color));
  w->setPalette(p);
}

// An underlined label with a hand cursor; eventFilter turns its mouse release into acNewDir.
QLabel* LinkLabel(const QString& text, const char* name, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  QFont f = l->font();
  f.setUnderline(true);
  l->setFont(f);
  l->setCursor(Qt::PointingHandCursor);
  l->adjustSize();
  return l;
}

}  // namespace

bool TCvhOpenForm::Execute(const std::string& currentFile, const std::string& lastState, const std::string& dataDir,
                           const std::string& updaterExe, std::string& result) {
  // Preset to the current file and state, so a cancelled dialog hands back what the caller had.
  result = currentFile + ";" + lastState;
  bool chosen = false;
  {
    TCvhOpenForm form(DialogOwner());
    // Set only while the form lives; cleared before the block ends and the form is destroyed.
    gActive = &form;
    form.Setup(currentFile, lastState, dataDir, updaterExe);
    form.raise();
    form.activateWindow();
    form.exec();
    // What the user did decides, not the window's modal result.
    chosen = !form.controller_.Cancelled();
    if (chosen) result = form.controller_.Result();
    gActive = nullptr;
  }
  return chosen;
}

TCvhOpenForm* TCvhOpenForm::Active() { return gActive; }

void TCvhOpenForm::SetQuitHook(std::function<void()> quit) { QuitHook() = std::move(quit); }

TCvhOpenForm::TCvhOpenForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TCvhOpenForm");
  setWindowTitle("Select History File");
  QFont f = font();
  f.setFamily("Segoe UI");
  setFont(f);
  Paint(this, kFormColor);
  setFixedSize(kClientWidth, kClientHeight);
  // BuildActions runs first: BuildControls takes acAddtoFavorites' text and connects buttons to
  // the actions.
  BuildActions();
  BuildControls();
  model_ = new TCvhTreeModel(controller_, this);
  vst1->setModel(model_);
  // The view's selection model exists only once a model is set, so this connection follows
  // setModel.
  connect(vst1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateOpenButton(); });
}

TCvhOpenForm::~TCvhOpenForm() {
  // The row and the model use the controller: they go before it.
  delete tbFavorites;
  tbFavorites = nullptr;
  // Members such as controller_ are destroyed before the QDialog base deletes its children, hence
  // these explicit deletes; the view lets go of the model before it is deleted.
  vst1->setModel(nullptr);
  delete model_;
  model_ = nullptr;
}

void TCvhOpenForm::BuildActions() {
  // Each action is added to the form with a window shortcut context, so its key works wherever the
  // focus is, with the menu closed; a null slot leaves the connection to the caller.
  const auto make = [this](QAction*& a, const char* name, const QString& caption, void (TCvhOpenForm::*slot)(),
                           const QKeySequence& key = {}) {
    a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    if (slot) connect(a, &QAction::triggered, this, slot);
  };
  make(acOpen, "acOpen", "Open", &TCvhOpenForm::ChooseFocused);
  make(acAddtoFavorites, "acAddtoFavorites", "Add Favorite", nullptr);
  connect(acAddtoFavorites, &QAction::triggered, this, [this] {
    controller_.AddFavorite(FocusedNode());
    // Only repaints the rows; removing favourites below goes through the model instead.
    vst1->viewport()->update();
  });
  make(acRemoveFavorite, "acRemoveFavorite", "Remove Favorite", nullptr);
  connect(acRemoveFavorite, &QAction::triggered, this, [this] {
    controller_.RemoveFavorite(FocusedNode());
    model_->FavoritesChanged();
  });
  make(acClearAll, "acClearAll", "Remove all favorites", nullptr);
  connect(acClearAll, &QAction::triggered, this, [this] {
    controller_.ClearFavorites();
    model_->FavoritesChanged();
  });
  make(acShowOneNrFiles, "acShowOneNrFiles", "Show One Number Files", nullptr);
  acShowOneNrFiles->setCheckable(true);
  connect(acShowOneNrFiles, &QAction::triggered, this, [this] {
    controller_.ToggleOneNrFiles(FocusedNode());
    // The check mark is set from the controller after Qt's own toggle, so menu and controller
    // agree.
    acShowOneNrFiles->setChecked(controller_.ShowOneNrFiles());
  });
  make(acShowDeadFiles, "acShowDeadFiles", "ShowDeadFiles", nullptr);
  acShowDeadFiles->setCheckable(true);
  connect(acShowDeadFiles, &QAction::triggered, this, [this] {
    controller_.ToggleDeadFiles();
    acShowDeadFiles->setChecked(controller_.ShowDeadFiles());
  });
  make(acRefresh, "acRefresh", "Refresh", &TCvhOpenForm::RefreshTree);
  make(acDeleteFile, "acDeleteFile", "Delete File", nullptr, QKeySequence(Qt::CTRL | Qt::Key_Y));
  connect(acDeleteFile, &QAction::triggered, this, [this] { DeleteFocused(false); });
  make(acNewDir, "acNewDir", "Change Folder ...", &TCvhOpenForm::ChangeFolder);
  make(acRunUpdater, "acRunUpdater", "Run Kestrin", &TCvhOpenForm::RunUpdater, QKeySequence(Qt::CTRL | Qt::Key_L));
  make(acShowHints, "acShowHints", "Show Hiints", nullptr, QKeySequence(Qt::CTRL | Qt::Key_I));
  acShowHints->setCheckable(true);
  connect(acShowHints, &QAction::triggered, this, [this] {
    // Hints are switched program-wide; the check mark follows that state.
    SetHintsEnabled(!HintsEnabled());
    acShowHints->setChecked(HintsEnabled());
  });
  make(acExit, "acExit", "Exit", &TCvhOpenForm::reject);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  // Popup order: open and favourite actions, then list and file actions, then Exit; acRunUpdater
  // and acShowHints are reached only by their keys, and the updater also by BtnUpdater.
  for (QAction* a : {acOpen, acAddtoFavorites, acRemoveFavorite}) PopupMenu1->addAction(a);
  PopupMenu1->addSeparator();
  for (QAction* a : {acClearAll, acShowOneNrFiles, acShowDeadFiles, acRefresh, acDeleteFile, acNewDir})
    PopupMenu1->addAction(a);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(acExit);
}

void TCvhOpenForm::BuildControls() {
  // Tree above panel with no margins or spacing; Setup later inserts the favourites row at index
  // 0, above the tree.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  vst1 = new QTreeView(this);
  vst1->setObjectName("vst1");
  vst1->setToolTip("Double-Click on a filename to open. Right-Click for more options.");
  vst1->setSelectionBehavior(QAbstractItemView::SelectRows);
  vst1->setSelectionMode(QAbstractItemView::SingleSelection);
  vst1->setUniformRowHeights(true);
  vst1->setAllColumnsShowFocus(true);
  vst1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Region and state rows open or close on a double click; the doubleClicked handler below chooses
  // only on file rows.
  vst1->setExpandsOnDoubleClick(true);
  vst1->header()->setSectionsMovable(true);
  vst1->header()->setSectionResizeMode(QHeaderView::Interactive);
  vst1->header()->setStretchLastSection(false);
  vst1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(vst1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The right button selects the row it points at.
    const QModelIndex index = vst1->indexAt(at);
    if (index.isValid()) vst1->setCurrentIndex(index);
    PopupMenu1->popup(vst1->viewport()->mapToGlobal(at));
  });
  connect(vst1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double click on a region or state opens or closes it; on a file it chooses.
    if (controller_.IsFileNode(model_->NodeOf(index))) ChooseFocused();
  });
  // Stretch 1: the tree takes all the height the 41-pixel panel leaves.
  layout->addWidget(vst1, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(kPanelHeight);
  Paint(Panel1, kPanelColor);
  layout->addWidget(Panel1);

  BtnOpen = new QPushButton("Select", Panel1);
  BtnOpen->setObjectName("BtnOpen");
  connect(BtnOpen, &QPushButton::clicked, this, &TCvhOpenForm::ChooseFocused);
  Button1 = new QPushButton(acAddtoFavorites->text(), Panel1);
  Button1->setObjectName("Button1");
  Button1->setToolTip("Click to add selected lotto to your favorite buttons.");
  connect(Button1, &QPushButton::clicked, acAddtoFavorites, &QAction::trigger);
  btnCancel = new QPushButton("Cancel", Panel1);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setToolTip("Click to keep the same history.");
  connect(btnCancel, &QPushButton::clicked, this, &TCvhOpenForm::reject);
  for (QPushButton* b : {BtnOpen, Button1, btnCancel}) {
    // No button becomes the dialog's default, so Enter reaches HandleKey, which presses the
    // focused button or opens the focused history; each button is at least 80 wide and 25 high.
    b->setAutoDefault(false);
    b->resize(std::max(b->sizeHint().width(), 80), 25);
  }

  lbSearch = new QLabel("Type Filename Letters", Panel1);
  lbSearch->setObjectName("lbSearch");
  lbSearch->setToolTip(
      "Type the state or country abbreviations\r\nfollowed by the pick-size to quickly find\r\nthe lottery file you want. Ex: ny6 or frak.");
  lbSrhProgress = new QLabel("Incremental Search Progress", Panel1);
  lbSrhProgress->setObjectName("lbSrhProgress");
  lbSrhProgress->adjustSize();
  // UpdateSearch shows it only while there is search text.
  lbSrhProgress->hide();

  BtnUpdater = new QToolButton(Panel1);
  BtnUpdater->setObjectName("BtnUpdater");
  BtnUpdater->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  BtnUpdater->setAutoRaise(true);
  BtnUpdater->setToolTip("Start Kestrin ( Ctrl + u )");
  BtnUpdater->resize(28, 28);
  connect(BtnUpdater, &QToolButton::clicked, acRunUpdater, &QAction::trigger);

  lbChange = LinkLabel("Change", "lbChange", Panel1);
  lbFolder = LinkLabel("Folder", "lbFolder", Panel1);
  // Filtered so that eventFilter can catch their clicks.
  lbChange->installEventFilter(this);
  lbFolder->installEventFilter(this);
  BtnNewDir = new QToolButton(Panel1);
  BtnNewDir->setObjectName("BtnNewDir");
  BtnNewDir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  BtnNewDir->setAutoRaise(true);
  BtnNewDir->setToolTip("Click to change to a different history folder");
  BtnNewDir->resize(28, 28);
  connect(BtnNewDir, &QToolButton::clicked, acNewDir, &QAction::trigger);

  // The form sees the keys first.
  installEventFilter(this);
  // Covers only the widgets that exist now, so the favourites row added in Setup is not filtered;
  // menus are left out so their keys stay with them.
  for (QWidget* w : findChildren<QWidget*>())
    if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);
}

void TCvhOpenForm::Setup(const std::string& currentFile, const std::string& lastState, const std::string& dataDir,
                         const std::string& updaterExe) {
  Log("fmOpenCvh.Setup");
  // The controller comes first: the favourites row, the check marks and the fill all read from it.
  controller_.Setup(currentFile, lastState, dataDir, updaterExe);
  tbFavorites = new TFavButtonRow(controller_.Menu(), this);
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, tbFavorites);
  // Queued: the slots run after the row's own signal handling has returned.
  connect(tbFavorites, &TFavButtonRow::FavoriteSelected, this, &TCvhOpenForm::FavoriteSelected, Qt::QueuedConnection);
  connect(tbFavorites, &TFavButtonRow::FavoritesChanged, this, &TCvhOpenForm::FavoritesChangedHere, Qt::QueuedConnection);
  acShowOneNrFiles->setChecked(controller_.ShowOneNrFiles());
  acShowDeadFiles->setChecked(controller_.ShowDeadFiles());
  ShowFolderControls(!controller_.FolderChangeHidden());
  controller_.Fill(currentFile, lastState);
  AfterFill();
  // A zero-delay timer runs once exec's loop has started, so the updater starts with the dialog
  // up.
  if (controller_.UpdaterDueAtOnce()) QTimer::singleShot(0, this, [this] { RunUpdater(); });
}

void TCvhOpenForm::ShowFolderControls(bool on) {
  lbChange->setVisible(on);
  lbFolder->setVisible(on);
  BtnNewDir->setVisible(on);
  acNewDir->setVisible(on);
  acNewDir->setEnabled(on);
  // Panel positions depend on which of these controls are hidden.
  LayoutPanel();
}

void TCvhOpenForm::AfterFill() {
  vst1->expandAll();
  acShowHints->setChecked(HintsEnabled());
  setWindowTitle(ToQString(controller_.Caption()));
  const int selected = controller_.SelectedNode();
  if (selected >= 0) {
    // With scrollDown the selected file is shown with up to eight rows above it.
    Focus(selected, true);
  } else {
    vst1->setCurrentIndex({});
  }
  BtnOpen->setEnabled(true);
  UpdateOpenButton();
  UpdateSearch();
  // Sized once, at the first fill: later refills keep the window's width and position and the
  // user's column widths.
  if (!sized_) {
    sized_ = true;
    SizeColumns();
    lbSearch->setText("Type filename letters");
    LayoutPanel();
  }
}

void TCvhOpenForm::SizeColumns() {
  const QFontMetrics fm = vst1->fontMetrics();
  // The lottery column fits five characters more than the longest display name, measured as 'C's:
  // a 20-character name gives the width of 25 'C's; number columns take ten '#', the date twelve.
  const int lottery = fm.horizontalAdvance(QString(controller_.LongestDisplayName() + 5, 'C'));
  const int number = fm.horizontalAdvance("##########");
  const int date = fm.horizontalAdvance("##/##/######");
  vst1->setColumnWidth(kColLottery, lottery);
  vst1->setColumnWidth(kColFilename, number);
  vst1->setColumnWidth(kColDrawings, number);
  vst1->setColumnWidth(kColLastDraw, date);
  // The window's width is the four columns plus 24 pixels; it is then centred on the primary
  // screen's available area.
  setFixedWidth(lottery + 2 * number + date + 24);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  LayoutPanel();
}

void TCvhOpenForm::Focus(int node, bool scrollDown) {
  const QModelIndex index = model_->IndexOf(node);
  if (!index.isValid()) return;
  // Makes the row current and selects the whole row, clearing any other selection.
  vst1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (scrollDown) {
    QModelIndex top = index;
    // Walks up at most kRowsAboveSelection rows: in a flat list with the selection at row 30, row
    // 22 goes to the top; near the start the walk stops at the first row.
    for (int i = 0; i < kRowsAboveSelection; ++i) {
      const QModelIndex above = vst1->indexAbove(top);
      if (!above.isValid()) break;
      top = above;
    }
    vst1->scrollTo(top, QAbstractItemView::PositionAtTop);
  }
  // Then makes sure the selected row itself is in view.
  vst1->scrollTo(index);
}

// -1 once the destructor has deleted the model.
int TCvhOpenForm::FocusedNode() const { return model_ ? model_->NodeOf(vst1->currentIndex()) : -1; }

void TCvhOpenForm::UpdateOpenButton() {
  const int n = FocusedNode();
  BtnOpen->setText(ToQString(controller_.OpenCaption(n)));
  BtnOpen->setToolTip(ToQString(controller_.OpenHint(n)));
}

void TCvhOpenForm::UpdateSearch() {
  lbSearch->setText(ToQString(controller_.SearchLabel()));
  lbSrhProgress->setVisible(!controller_.SearchText().empty());
  LayoutPanel();
}

void TCvhOpenForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutPanel();
}

void TCvhOpenForm::LayoutPanel() {
  // Nothing to place until BuildControls has made the panel.
  if (!Panel1) return;
  const int w = Panel1->width();
  const int h = kPanelHeight;
  // Labels take their size hints before positions are worked out from their widths.
  for (QLabel* l : {lbChange, lbFolder, lbSearch, lbSrhProgress}) l->resize(l->sizeHint());
  // Vertical centre in the 41-pixel panel: a 25-pixel button gets y 8, a 28-pixel tool button y 6.
  const auto middle = [h](QWidget* c) { return (h - c->height()) / 2; };
  BtnOpen->move(8, middle(BtnOpen));
  Button1->move(BtnOpen->x() + BtnOpen->width() + 6, middle(Button1));
  // Placed right to left: on a 672-pixel panel with an 80-wide Cancel, Cancel goes to x 582 and
  // the 28-wide folder button to x 549.
  btnCancel->move(w - 10 - btnCancel->width(), middle(btnCancel));
  BtnNewDir->move(btnCancel->x() - 5 - BtnNewDir->width(), middle(BtnNewDir));
  const int labels = std::max(lbChange->width(), lbFolder->width());
  // Hidden means hidden by ShowFolderControls, not "not shown yet": the panel is laid out
  // before the dialog shows.
  const int labelsLeft = (!BtnNewDir->isHidden() ? BtnNewDir->x() : btnCancel->x()) - 5 - labels;
  // Change sits above the middle line and Folder below it, both at the same left edge.
  lbChange->move(labelsLeft, h / 2 - lbChange->height());
  lbFolder->move(labelsLeft, h / 2);
  // Without the folder controls the updater button moves next to Cancel.
  const int updaterRight = !lbFolder->isHidden() ? labelsLeft : btnCancel->x();
  BtnUpdater->move(updaterRight - 10 - BtnUpdater->width(), middle(BtnUpdater));
  const bool both = !lbSrhProgress->isHidden();
  // With the progress label shown, the search label moves to the top and progress to the bottom;
  // alone, the search label is centred.
  lbSearch->move((w - lbSearch->width()) / 2, both ? 3 : (h - lbSearch->height()) / 2);
  lbSrhProgress->move((w - lbSrhProgress->width()) / 2, h - 3 - lbSrhProgress->height());
}

// ---- Keys

bool TCvhOpenForm::eventFilter(QObject* watched, QEvent* event) {
  // The panel is among the filtered children, and its width follows the dialog through the layout.
  if (watched == Panel1 && event->type() == QEvent::Resize) LayoutPanel();
  if ((watched == lbChange || watched == lbFolder) && event->type() == QEvent::MouseButtonRelease) {
    acNewDir->trigger();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Plain Delete deletes only in the tree or its viewport; elsewhere it goes on to the focused
    // control.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      if (watched == vst1 || watched == vst1->viewport()) {
        DeleteFocused(true);
        return true;
      }
      return false;
    }
    // Every other key press goes to HandleKey; true consumes it.
    return HandleKey(key);
  }
  return QDialog::eventFilter(watched, event);
}

bool TCvhOpenForm::HandleKey(QKeyEvent* key) {
  // Shift and keypad flags are masked out, so capitals and keypad digits search like the others.
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const int k = key->key();
  if (mods == Qt::ControlModifier) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
      // Ctrl+1 to Ctrl+9 click favourites 0 to 8 and Ctrl+0 the tenth: Ctrl+3 gives
      // ClickButton(2), Ctrl+0 ClickButton(9).
      const int digit = k - Qt::Key_0;
      controller_.Menu().ClickButton(digit == 0 ? 9 : digit - 1);
      return true;
    }
    if (k == Qt::Key_U) {
      // Only reveals hidden folder controls; the key is consumed either way.
      if (controller_.FolderChangeHidden()) ShowFolderControls(true);
      return true;
    }
    return false;
  }
  // Alt or Meta combinations, like other Ctrl keys, go on to the focused control.
  if (mods != Qt::NoModifier) return false;
  switch (k) {
    case Qt::Key_F1:
      // Help shows only when there is current base data; F1 is consumed either way.
      if (TBaseData* data = CurrentBaseData()) data->ShowHelp(HelpContext());
      return true;
    case Qt::Key_Escape:
      reject();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter on a button presses it; elsewhere it opens the focused history.
      if (PressFocusedButton(this, key)) return true;
      // Consumed even while Open is disabled.
      if (BtnOpen->isEnabled()) ChooseFocused();
      return true;
    case Qt::Key_Space:
      // Space starts the search anew; Backspace drops the last typed character.
      controller_.SearchClear();
      UpdateSearch();
      return true;
    case Qt::Key_Backspace:
      controller_.SearchBackspace();
      UpdateSearch();
      return true;
    default: break;
  }
  const QString text = key->text();
  // Only a single ASCII letter or digit searches; anything else goes on to the focused control.
  if (text.size() != 1 || text[0].unicode() > 127) return false;
  const char c = static_cast<char>(text[0].unicode());
  if (!IsAlpha(c) && !IsDigit(c)) return false;
  const int found = controller_.SearchKey(c);
  // A match moves the selection and the keyboard focus to the tree; without one the search label
  // still updates and the key is still consumed.
  if (found >= 0) {
    Focus(found);
    vst1->setFocus();
  }
  UpdateSearch();
  return true;
}

// ---- Actions

void TCvhOpenForm::reject() {
  // Esc, Cancel, Exit, the close box (QDialog closes by rejecting) and a hung updater all pass
  // here, so Execute sees them as cancelled.
  controller_.SetCancelled();
  QDialog::reject();
}

void TCvhOpenForm::ChooseFocused() {
  // Execute reads the chosen file from the controller after exec returns.
  controller_.Choose(FocusedNode());
  accept();
}

void TCvhOpenForm::FavoriteSelected() {
  controller_.ChooseFavorite();
  accept();
}

void TCvhOpenForm::FavoritesChangedHere() {
  controller_.FavoritesChanged();
  model_->FavoritesChanged();
}

void TCvhOpenForm::OtherProgramChangedFavorites() {
  Log("fmOpenCvh: favourites changed by another program");
  controller_.OtherProgramChangedFavorites();
  model_->FavoritesChanged();
}

void TCvhOpenForm::DeleteFocused(bool byDeleteKey) {
  const int n = FocusedNode();
  // Only file rows can be deleted.
  if (!controller_.IsFileNode(n)) return;
  // The file name is read before the file goes, to match its other listings below.
  const std::string base = controller_.CellText(n, kColFilename);
  // Nothing changes when the controller does not delete.
  if (!controller_.DeleteFile(n)) return;
  if (byDeleteKey) {
    // The next (else the previous) sibling keeps the focus through the refresh.
    Focus(controller_.NextSibling(n));
    RefreshTree();
    return;
  }
  // Every listing of the file goes; the focus moves to the next sibling left.
  std::vector<int> gone;
  // Collects every file row with the same file name.
  for (int k : controller_.FileNodesInOrder())
    if (controller_.CellText(k, kColFilename) == base) gone.push_back(k);
  const int parent = controller_.Node(n).Parent;
  const std::vector<int> siblings = parent < 0 ? controller_.Roots() : controller_.Node(parent).Children;
  const auto at = std::find(siblings.begin(), siblings.end(), n);
  const auto kept = [&](int s) { return std::find(gone.begin(), gone.end(), s) == gone.end(); };
  int next = -1;
  // Searches forward from n, then backward; n itself is gone and skipped. With siblings a, n, b
  // and b also gone, the focus goes to a.
  for (auto it = at; it != siblings.end() && next < 0; ++it)
    if (kept(*it)) next = *it;
  for (auto it = at; it != siblings.begin() && next < 0;)
    if (kept(*--it)) next = *it;
  // Rows leave the model only after the next focus was found from the controller's structure.
  for (int k : gone) model_->RemoveNode(k);
  if (next >= 0) Focus(next);
  UpdateOpenButton();
}

void TCvhOpenForm::RefreshTree() {
  // The focused node is handed to the controller's refill, and AfterFill then selects what the
  // controller reports.
  controller_.Refresh(FocusedNode());
  AfterFill();
}

void TCvhOpenForm::ChangeFolder() {
  // Refilled only when the controller reports that the folder changed.
  if (controller_.ChangeFolder()) AfterFill();
}

void TCvhOpenForm::RunUpdater() {
  // The wait takes no input but lets the window repaint in its pauses.
  const auto paint = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  const tUpdaterRun run = controller_.RunUpdater(FocusedNode(), paint);
  // A finished run brings new data: the tree is refilled.
  if (run == tUpdaterRun::Done) {
    AfterFill();
    return;
  }
  // Any other result leaves the dialog as it is.
  if (run != tUpdaterRun::Hung) return;
  // The user stopped waiting: the dialog ends as cancelled and the program ends in order,
  // through its main loop, so that its settings are stored.
  reject();
  if (QuitHook()) {
    // A set hook does the quitting; otherwise quit is posted to the application, so it runs from
    // an event loop after this handler returns.
    QuitHook()();
  } else {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }
}

}  // namespace tavo
