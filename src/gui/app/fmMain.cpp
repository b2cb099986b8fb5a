#include "gui/app/fmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "app/DefaultHistories.h"
#include "app/FirstIdle.h"
#include "core/Format.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "gui/app/EmbeddedHistories.h"
#include "gui/app/IndexPrint.h"
#include "gui/app/IndexTableModel.h"
#include "gui/app/MainActions.h"
#include "gui/app/PickSizeStrip.h"
#include "gui/QtPrinter.h"
#include "gui/WindowHelpers.h"
#include "gui/app/fmAbout.h"
#include "gui/app/frSavedWheels.h"
#include "gui/fmPrintDlg.h"
#include "gui/app/fmSplash.h"
#include "gui/common/uDataGui.h"
#include "history/cvhu.h"
#include "platform/Clock.h"
#include "platform/QtText.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

namespace {

TTavMainForm* gMainForm = nullptr;

TTavMainForm::tConfigFactory& ConfigFactory() {
  static TTavMainForm::tConfigFactory factory;
  return factory;
}

constexpr int kTopPanelHeight = 44;
constexpr int kBottomPanelHeight = 44;

// Closes the splash window on every way out of the creation.
struct tSplashCloser {
  ~tSplashCloser() { CloseSplashWindow(); }
};

class tMainIdle final : public tFirstIdleHost {
 public:
  explicit tMainIdle(TTavMainForm& form) : form_(form) {}
  bool Terminating() const override { return form_.Terminating(); }
  void ShowAboutAsSplash() override { TAboutForm::ShowAbout(ExeVersionText(), true, &form_); }
  void ShowWhatsNew() override {
    // "&See What's New", unasked: without a help file only the log.
    if (tConfigdata* config = Configdata()) config->ShowHelp(10950, "See What's New", false);
  }
  tBaseMainWindow* MainWindow() override { return &form_.MainWindowAdapter(); }

 private:
  TTavMainForm& form_;
};

}  // namespace

TTavMainForm* TavMainForm() { return gMainForm; }

void TTavMainForm::SetConfigFactory(tConfigFactory factory) { ConfigFactory() = std::move(factory); }

TTavMainForm::TTavMainForm(QWidget* parent) : QMainWindow(parent), adapter_(this) {
  setObjectName(QStringLiteral("TavMainForm"));
  gMainForm = this;
  BuildControls();
  BuildMenus();
  if (MainActions().Menus) MainActions().Menus(*this);
  FormCreate();
}

TTavMainForm::~TTavMainForm() {
  qApp->removeEventFilter(this);
  FormDestroy();
  if (gMainForm == this) gMainForm = nullptr;
}

void TTavMainForm::BuildControls() {
  resize(775, 640);
  AdvPageControl1 = new QTabWidget(this);
  AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
  AdvPageControl1->setTabPosition(QTabWidget::West);
  setCentralWidget(AdvPageControl1);

  tabFull_ = new QWidget;
  tabFull_->setObjectName(QStringLiteral("tsFullWheels"));
  auto* page = new QVBoxLayout(tabFull_);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  pnlTop = NewPickSizeStrip(QStringLiteral("pnlTop"), kTopPanelHeight);
  const QFont labelFont = StripLabelFont(*pnlTop);
  lbPickSize = new QLabel(QStringLiteral("Pick Size:"), pnlTop);
  lbPickSize->setObjectName(QStringLiteral("lbPickSize"));
  lbPickSize->setFont(labelFont);
  lbPickSize->adjustSize();
  for (int i = 0; i < 8; ++i) {
    lbNr[i] = NewPickSizeLabel(pnlTop, QString::number(i + 3), QStringLiteral("lbNr%1").arg(i + 3), i + 3, 24);
  }
  lbWheelName = new QLabel(pnlTop);
  lbWheelName->setObjectName(QStringLiteral("lbWheelName"));
  lbWheelName->setFont(labelFont);
  cbxLocked = new QCheckBox(QStringLiteral("Lock"), pnlTop);
  cbxLocked->setObjectName(QStringLiteral("cbxLocked"));
  cbxLocked->setChecked(true);
  QPalette lockPalette = cbxLocked->palette();
  lockPalette.setColor(QPalette::WindowText, Qt::white);
  cbxLocked->setPalette(lockPalette);
  cbxLocked->adjustSize();
  edSelectedCvh = new QLineEdit(pnlTop);
  edSelectedCvh->setObjectName(QStringLiteral("edSelectedCvh"));
  edSelectedCvh->setReadOnly(true);
  edSelectedCvh->setFixedWidth(190);
  edSelectedCvh->setCursor(Qt::PointingHandCursor);
  edSelectedCvh->setToolTip(ToQString(kHistoryBoxHint));
  edSelectedCvh->setContextMenuPolicy(Qt::CustomContextMenu);
  tbCvhRange = new QToolButton(pnlTop);
  tbCvhRange->setObjectName(QStringLiteral("tbCvhRange"));
  tbCvhRange->setText(QStringLiteral("Range"));
  tbCvhRange->setToolTip(QStringLiteral("Change the range of drawings used"));
  BtnSelectCvh = new QToolButton(pnlTop);
  BtnSelectCvh->setObjectName(QStringLiteral("BtnSelectCvh"));
  BtnSelectCvh->setText(QStringLiteral("..."));
  for (QWidget* w : {static_cast<QWidget*>(tbCvhRange), static_cast<QWidget*>(BtnSelectCvh)})
    w->setFixedSize(w->sizeHint().width(), edSelectedCvh->sizeHint().height());
  page->addWidget(pnlTop);

  tavrid = new QTableView;
  tavrid->setObjectName(QStringLiteral("tavrid"));
  // Arrows move within the grid, Tab to the next control.
  tavrid->setTabKeyNavigation(false);
  QFont gridFont = tavrid->font();
  gridFont.setPixelSize(17);
  tavrid->setFont(gridFont);
  tavrid->setAlternatingRowColors(true);
  tavrid->setSelectionMode(QAbstractItemView::SingleSelection);
  tavrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  tavrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tavrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tavrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tavrid->setWordWrap(false);
  tavrid->setCornerButtonEnabled(false);
  tavrid->setContextMenuPolicy(Qt::CustomContextMenu);
  // Headings keep their font when their row or column is selected, so they fit.
  tavrid->horizontalHeader()->setHighlightSections(false);
  tavrid->verticalHeader()->setHighlightSections(false);
  tavrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tavrid->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  tavrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tavrid->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette gridPalette = tavrid->palette();
  gridPalette.setColor(QPalette::Highlight, QColor(0xFF, 0xF2, 0xA8));
  gridPalette.setColor(QPalette::AlternateBase, QColor(0xEE, 0xF2, 0xFA));
  tavrid->setPalette(gridPalette);
  model_ = new tIndexTableModel(index_, this);
  tavrid->setModel(model_);
  tavrid->setItemDelegate(new tIndexDelegate(tavrid));
  if (auto* corner = tavrid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    corner->setToolTip(ToQString(index_.Hint(0, 0)));
    corner->installEventFilter(this);
  }
  page->addWidget(tavrid, 1);

  pnlBottom = new QWidget;
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  pnlBottom->setFixedHeight(kBottomPanelHeight);
  BtnMakeWheel = new QPushButton(QStringLiteral("Make Wheel"), pnlBottom);
  BtnMakeWheel->setObjectName(QStringLiteral("BtnMakeWheel"));
  BtnMakeWheel->setGeometry(12, 8, 110, 28);
  BtnWinInfo = new QPushButton(QStringLiteral("Win Info"), pnlBottom);
  BtnWinInfo->setObjectName(QStringLiteral("BtnWinInfo"));
  BtnWinInfo->setGeometry(134, 8, 110, 28);
  lbVersion = new QLabel(pnlBottom);
  lbVersion->setObjectName(QStringLiteral("lbVersion"));
  page->addWidget(pnlBottom);

  AdvPageControl1->addTab(tabFull_, QStringLiteral("Full Wheels "));
  savedWheelsPage_ = new QWidget;
  savedWheelsPage_->setObjectName(QStringLiteral("tsSavedWheels"));
  auto* saved = new QVBoxLayout(savedWheelsPage_);
  saved->setContentsMargins(0, 0, 0, 0);
  savedWheelList_ = new TSavedWheelList;
  // The tab's wheels go through this window's workflow; the window follows its pick size
  // and prints its list.
  savedWheelList_->Windows().RunWorkflow = [this](tFilteredWheel& wheel, int step) {
    if (MainActions().RunWorkflow) MainActions().RunWorkflow(*this, wheel, step);
  };
  savedWheelList_->Host().SetPickSize = [this](int pick) { SetPickSizeAndHistory(pick); };
  savedWheelList_->Host().Print = [this] { PrintClick(); };
  saved->addWidget(savedWheelList_);
  AdvPageControl1->addTab(savedWheelsPage_, QStringLiteral("Saved Wheels  "));

  connect(cbxLocked, &QCheckBox::clicked, this, [this] { cbxLockedClick(); });
  connect(tbCvhRange, &QToolButton::clicked, this, [this] { RunAction(MainActions().ChangeRange); });
  connect(BtnSelectCvh, &QToolButton::clicked, this, [this] { RunAction(MainActions().SelectHistory); });
  connect(edSelectedCvh, &QLineEdit::customContextMenuRequested, this, &TTavMainForm::ShowHistoryMenu);
  connect(BtnMakeWheel, &QPushButton::clicked, this, [this] { RunAction(MainActions().MakeWheel); });
  connect(BtnWinInfo, &QPushButton::clicked, this, [this] { RunAction(MainActions().WinInfo); });
  connect(tavrid, &QTableView::doubleClicked, this, [this](const QModelIndex& item) {
    if (item.isValid()) RunAction(MainActions().MakeWheel);
  });
  connect(tavrid, &QTableView::customContextMenuRequested, this, &TTavMainForm::ShowGridMenu);
  connect(AdvPageControl1, &QTabWidget::currentChanged, this, &TTavMainForm::AdvPageControl1Change);
  edSelectedCvh->installEventFilter(this);
  tavrid->installEventFilter(this);
  pnlTop->installEventFilter(this);
  pnlBottom->installEventFilter(this);
  // The window sees keys before its controls.
  qApp->installEventFilter(this);
}

void TTavMainForm::BuildMenus() {
  menuFile_ = menuBar()->addMenu(QStringLiteral("&File"));
  menuFile_->setObjectName(QStringLiteral("File1"));
  acPrint = menuFile_->addAction(QStringLiteral("&Print Index"));
  acPrint->setObjectName(QStringLiteral("acPrint"));
  acPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(acPrint, &QAction::triggered, this, [this] { PrintClick(); });
  menuFile_->addSeparator();
  acClose = menuFile_->addAction(QStringLiteral("E&xit"));
  acClose->setObjectName(QStringLiteral("acClose"));
  connect(acClose, &QAction::triggered, this, &QWidget::close);
  menuHelp_ = menuBar()->addMenu(QStringLiteral("&Help"));
  menuHelp_->setObjectName(QStringLiteral("Help1"));
  acAbout = menuHelp_->addAction(QStringLiteral("About TAVO"));
  acAbout->setObjectName(QStringLiteral("acAbout"));
  connect(acAbout, &QAction::triggered, this, [this] { TAboutForm::ShowAbout(ExeVersionText(), false, this); });
}

void TTavMainForm::FormCreate() {
  tSplashCloser splash;
  const std::string iniPath = TBaseData::IniFilePath("tavo");
  InitLog(iniPath, true);
  ShowSplashWindow(this);

  // Size limits.
  SetGreatestSize();
  setMinimumHeight(height() / 2);

  historyControlsWidth_ = cbxLocked->width() + edSelectedCvh->width() + tbCvhRange->width() + BtnSelectCvh->width() + 15;
  cbxLocked->setToolTip(ToHintText(kLockedHint));
  setWindowTitle(ToQString("Corvanta " + AppTitle()));
  helpContext_ = 10001;
  acAbout->setText(QStringLiteral("About Tavo"));
  // The program-wide generator was seeded once by the program's seams.
  PreparePickLabels();
  ShowVersion(5, 3);

  try {
    if (ConfigFactory())
      ConfigFactory()(iniPath, &adapter_);
    else
      InitConfig(iniPath, &adapter_);
  } catch (const std::exception& e) {
    LogFmt("InitConfig failed: %s", {e.what()});
    FreeConfigData();
  }
  tConfigdata* config = Configdata();
  if (!config) {
    Log("Unable to create config file -- closing program.");
    InfoBox("Unable to create configuration file. Program cannot proceed.");
    terminating_ = true;
    return;
  }
  Log("InitConfig.done");
  try {
    InstallDefaultHistories(*config, EmbeddedHistories());
  } catch (const std::exception& e) {
    LogFmt("DefaultHistories failed: %s", {e.what()});
  }

  ShowVersion(5, 3);
  cbxLocked->setVisible(!config->HistoryDir().empty());
  SetPickSizeAndHistory(config->PickSize());
  AdvPageControl1->setCurrentIndex(0);
  firstIdlePending_ = !config->FirstRun();
  history_ = config->Getcvh();
  Log("Formcreate done");
}

void TTavMainForm::FormDestroy() {
  tConfigdata* config = Configdata();
  if (!config) return;
  // The next log line carries the full date and time.
  LogStartTime = 0;
  config->SetPickSize(PickSize());
  FreeAboutForm();
  history_ = nullptr;
  FreeConfigData();
  Log("FormDestroy Done");
}

void TTavMainForm::ShowVersion(int right, int bottom) {
  const std::string build = ExeVersionText();
  lbVersion->setText(ToQString(build));
  lbVersion->setToolTip(ToQString(VersionHint(AppTitle(), build)));
  lbVersion->adjustSize();
  lbVersion->move(pnlBottom->width() - lbVersion->width() - right, pnlBottom->height() - lbVersion->height() - bottom);
}

void TTavMainForm::PreparePickLabels() {
  for (QLabel* label : lbNr) {
    label->setToolTip(ToQString(PickLabelHint(label->property("tag").toInt())));
    label->installEventFilter(this);
  }
}

void TTavMainForm::PaintPickLabel(QLabel* label, bool pointed) {
  PaintPickSizeLabel(label, pointed, label->property("tag").toInt() == PickSize());
}

int TTavMainForm::PickSize() const { return std::clamp(index_.PickSize(), 3, 10); }

void TTavMainForm::SetPickSize(int k) {
  if (k < 3 || k > 10) return;
  index_.SetPickSize(k);
  for (QLabel* label : lbNr) PaintPickLabel(label, false);
  lbWheelName->setText(ToQString(WheelNameText(k)));
  lbWheelName->adjustSize();
  CenterWheelName();
  BuildIndex();
  tConfigdata* config = Configdata();
  if (cbxLocked->isChecked() && config) {
    config->SetPickSize(k);
    config->OpenPickHistory();
    const tCvh* h = config->History();
    edSelectedCvh->setText(ToQString(h ? h->GameName() : std::string()));
    RefreshIndex();
  }
}

void TTavMainForm::SetPickSizeAndHistory(int k) {
  SetPickSize(k);
  ShowHistoryName();
  const tConfigdata* config = Configdata();
  if (config && config->History() && config->History()->IsLoaded()) ShowHistoryHint();
}

void TTavMainForm::ShowHistoryName() {
  const tConfigdata* config = Configdata();
  const tCvh* h = config ? config->History() : nullptr;
  edSelectedCvh->setText(h && h->IsLoaded() ? ToQString(h->GameName()) : QString::fromLatin1(kNoLottoSelected));
  RefreshIndex();
}

std::string TTavMainForm::HistoryText() const { return FromQString(edSelectedCvh->text()); }

void TTavMainForm::ShowHistoryHint() {
  const tConfigdata* config = Configdata();
  edSelectedCvh->setToolTip(ToHintText(HistoryHint(HistoryHintFacts(config ? config->History() : nullptr))));
  BtnSelectCvh->setToolTip(edSelectedCvh->toolTip());
}

void TTavMainForm::RefreshIndex() {
  model_->Refresh();
  tavrid->viewport()->update();
}

void TTavMainForm::BuildIndex() {
  const QModelIndex current = tavrid->currentIndex();
  model_->Rebuild();
  FitIndex();
  const int row = current.isValid() ? std::min(current.row(), model_->rowCount() - 1) : 0;
  const int col = current.isValid() ? std::min(current.column(), model_->columnCount() - 1) : 0;
  tavrid->setCurrentIndex(model_->index(row, col));
  CenterWheelName();
  tavrid->viewport()->update();
}

// The index in its font of 17 pixels, or in a smaller one (down to 11 pixels) when the
// window cannot be as wide as the index: every column then shows within the window's
// greatest width rather than behind a scroll bar.
void TTavMainForm::FitIndex() {
  constexpr int kIndexPixels = 17;
  constexpr int kLeastIndexPixels = 11;
  for (int pixels = kIndexPixels;; --pixels) {
    SizeIndex(pixels);
    FitIndexWidth();
    if (pixels <= kLeastIndexPixels || indexOuter_ + std::max(0, gridChrome_) <= maximumWidth()) break;
  }
}

void TTavMainForm::SizeIndex(int pixels) {
  if (tavrid->font().pixelSize() != pixels) {
    QFont font = tavrid->font();
    font.setPixelSize(pixels);
    tavrid->setFont(font);
  }
  const QFontMetrics fm(tavrid->font());
  QStyle* style = tavrid->style();
  // The delegate's and the header's text margins, and the trailing blank the cells show.
  const int margin = std::max(2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tavrid) + 1),
                              2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, tavrid->horizontalHeader())) +
                     fm.horizontalAdvance(QChar(' '));
  const auto textWidth = [&](const std::string& s) { return fm.horizontalAdvance(ToQString(s)) + margin; };
  const int line = tavrid->showGrid() ? 1 : 0;
  const tIndexWidths w = PlanIndexWidths(PickSize(), textWidth, fm.height(), line);
  tavrid->verticalHeader()->setDefaultSectionSize(w.RowHeight);
  tavrid->verticalHeader()->setMinimumSectionSize(w.RowHeight);
  tavrid->verticalHeader()->setFixedWidth(w.Col0);
  tavrid->horizontalHeader()->setFixedHeight(w.RowHeight);
  for (int c = 0; c < static_cast<int>(w.Cols.size()); ++c) tavrid->setColumnWidth(c, w.Cols[static_cast<std::size_t>(c)] + line);
  indexOuter_ = w.Total + 2 * tavrid->frameWidth() + tavrid->verticalScrollBar()->sizeHint().width();
}

// The greatest size is the screen's less the window's frame: the available width (a panel
// takes the rest) and the screen's height. A window manager's frame is known only once the
// window shows, so this is taken again then.
void TTavMainForm::SetGreatestSize() {
  const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
  const QRect available = this->screen() ? this->screen()->availableGeometry() : screen;
  frameSize_ = frameGeometry().size() - size();
  setMaximumHeight(screen.height() - std::max(0, frameSize_.height()));
  setMaximumWidth(available.width() - std::max(0, frameSize_.width()));
}

// A frame that came (or changed) since the greatest size was taken: the limits, the
// index's width and the place on the screen follow it. The place was restored as the
// client's, so a window stored at the work area's top gets its title bar on the screen
// only now.
void TTavMainForm::FollowFrame() {
  if (frameGeometry().size() - size() == frameSize_) return;
  SetGreatestSize();
  if (indexOuter_ >= 0) FitIndex();
  KeepFrameOnWorkArea(this);
}

void TTavMainForm::FitIndexWidth() {
  const int outer = indexOuter_;
  // The window takes the grid's width and what lies around it, but no more than its
  // greatest width (the grid then scrolls across): the layout's least width would otherwise
  // push the window past the screen's edge. A size hint climbs one layout per posted
  // event, so the layout requests are let through once per level up to the window, for
  // its least width to follow the grid now (else a narrower pick size would not shrink it).
  const auto settle = [this] {
    for (QWidget* level = tavrid; level; level = level == this ? nullptr : level->parentWidget())
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  };
  // A hidden index page passes no layout requests up: its least width is then taken from
  // the width around the grid measured when it last showed.
  const bool measurable = gridChrome_ < 0 || tavrid->isVisible();
  tavrid->setMinimumWidth(outer);
  if (measurable) {
    settle();
    gridChrome_ = std::max(0, minimumSizeHint().width() - outer);
  }
  const int full = outer + gridChrome_;
  const int wanted = std::min(full, maximumWidth());
  if (wanted < full) {
    tavrid->setMinimumWidth(std::max(0, outer - (full - wanted)));
    if (measurable) settle();
  }
  const int before = width();
  resize(wanted, height());
  // Behind the saved-wheels page the index keeps the window's least width that of the
  // index it last showed: a width that changed, or could not, is fitted again when the
  // index shows.
  fitWhenShown_ = AdvPageControl1->currentIndex() != 0 && (fitWhenShown_ || width() != before || width() != wanted);
  // A wider window stays on its screen, frame included.
  KeepFrameOnWorkArea(this);
}

int TTavMainForm::CellNumbers() const {
  const QModelIndex current = tavrid->currentIndex();
  return (current.isValid() ? current.row() + 1 : 1) + PickSize();
}

int TTavMainForm::CellPowerNumbers() const {
  const QModelIndex current = tavrid->currentIndex();
  return current.isValid() ? current.column() : 0;
}

std::int64_t TTavMainForm::CellCount(int row, int col) const { return index_.CellCount(row, col); }

void TTavMainForm::CenterWheelName() {
  lbWheelName->move((pnlTop->width() - lbWheelName->width()) / 2, (pnlTop->height() - lbWheelName->height()) / 2);
}

void TTavMainForm::LayoutTopPanel() {
  const int h = pnlTop->height();
  auto middle = [h](QWidget* w) { return (h - w->height()) / 2; };
  lbPickSize->move(10, middle(lbPickSize));
  int x = lbPickSize->x() + lbPickSize->width() + 6;
  for (QLabel* label : lbNr) {
    label->move(x, middle(label));
    x += label->width() + 2;
  }
  BtnSelectCvh->move(pnlTop->width() - 10 - BtnSelectCvh->width(), middle(BtnSelectCvh));
  tbCvhRange->move(BtnSelectCvh->x() - tbCvhRange->width(), middle(tbCvhRange));
  edSelectedCvh->move(tbCvhRange->x() - 2 - edSelectedCvh->width(), middle(edSelectedCvh));
  cbxLocked->move(edSelectedCvh->x() - 2 - cbxLocked->width(), middle(cbxLocked));
  CenterWheelName();
  BtnSelectCvh->setToolTip(edSelectedCvh->toolTip());
  ShowVersion(4, 4);
}

void TTavMainForm::cbxLockedClick() {
  if (cbxLocked->isChecked()) {
    cbxLocked->setToolTip(ToHintText(kLockedHint));
    const tConfigdata* config = Configdata();
    const bool loaded = config && config->HistoryLoaded();
    const int pick = PickSizeOnLock(PickSize(), loaded, loaded ? config->History()->DrawSize() : 0);
    if (pick) SetPickSizeAndHistory(pick);
  } else {
    cbxLocked->setToolTip(ToHintText(kUnlockedHint));
  }
}

void TTavMainForm::AdvPageControl1Change(int tab) {
  helpContext_ = tab == 0 ? 10001 : 10400;
  if (tab == 0 && fitWhenShown_) FitIndex();
  if (MainActions().TabChanged) MainActions().TabChanged(*this, tab);
}

void TTavMainForm::InitSavedWheelList(int pick) {
  tConfigdata* config = Configdata();
  if (!config) return;
  config->OpenSavedWheels();
  savedWheelList_->Init(pick);
}

bool TTavMainForm::SavedTabActive() const { return AdvPageControl1->currentIndex() == 1; }

void TTavMainForm::RunAction(const std::function<void(TTavMainForm&)>& action) {
  if (action) action(*this);
}

void TTavMainForm::ShowGridMenu(const QPoint& at) {
  const QModelIndex item = tavrid->indexAt(at);
  if (item.isValid()) tavrid->setCurrentIndex(item);
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("pmGrid"));
  connect(menu.addAction(QStringLiteral("Win Info")), &QAction::triggered, this, [this] { RunAction(MainActions().WinInfo); });
  connect(menu.addAction(QStringLiteral("Make Wheel")), &QAction::triggered, this, [this] { RunAction(MainActions().MakeWheel); });
  menu.addSeparator();
  QAction* print = menu.addAction(QStringLiteral("Print Full Wheel Index"));
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  print->setShortcutContext(Qt::WidgetShortcut);
  connect(print, &QAction::triggered, this, [this] { PrintClick(); });
  menu.exec(tavrid->viewport()->mapToGlobal(at));
}

void TTavMainForm::ShowHistoryMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("pmHistory"));
  connect(menu.addAction(QStringLiteral("Change Range")), &QAction::triggered, this, [this] { RunAction(MainActions().ChangeRange); });
  connect(menu.addAction(QStringLiteral("Select History File")), &QAction::triggered, this,
          [this] { RunAction(MainActions().SelectHistory); });
  menu.exec(edSelectedCvh->mapToGlobal(at));
}

void TTavMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!firstShow_) return;
  firstShow_ = false;
  if (terminating_) {
    QTimer::singleShot(0, this, [this] {
      hide();
      close();
    });
    return;
  }
  tavrid->setFocus();
  // The first resize of the visible window (the window may show at its size).
  if (firstResize_) resizeEvent(nullptr);
  if (firstIdlePending_) QTimer::singleShot(0, this, [this] { FirstIdle(); });
}

void TTavMainForm::resizeEvent(QResizeEvent* event) {
  if (event) QMainWindow::resizeEvent(event);
  if (isVisible() && firstResize_) {
    firstResize_ = false;
    if (const tConfigdata* config = Configdata()) {
      SetPickSizeAndHistory(config->PickSize());
      // A first run has no stored place: the window is centred once the index has given it
      // its width (centred before, a wider window would end at the screen's right edge).
      if (config->FirstRun()) adapter_.CenterOnScreen();
    }
  }
  LayoutTopPanel();
}

void TTavMainForm::FirstIdle() {
  if (!firstIdlePending_) return;
  firstIdlePending_ = false;
  const tConfigdata* config = Configdata();
  if (terminating_ || !config) return;
  tFirstIdleFacts facts;
  facts.FirstRun = config->FirstRun();
  facts.NoSplash = config->NoSplash();
  facts.NewVersion = config->NewVersionInstalled();
  facts.Today = Today();
  tMainIdle host(*this);
  RunFirstIdle(facts, host, StartupChecks());
}

void TTavMainForm::BringToFront() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  showNormal();
  raise();
  activateWindow();
}

bool TTavMainForm::FormKeyPress(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // While the start-up splash shows, the keyboard stays with this window: Esc then
    // means the splash, never the end of the program.
    if (TAboutForm* splash = AboutForm(); splash && splash->IsSplash()) {
      splash->close();
    } else {
      close();
    }
    return true;
  }
  const QString text = event->text();
  if (text.size() != 1 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  const int pick = PickSizeForKey(text.at(0).toLatin1());
  if (pick == 0) return false;
  SetPickSizeAndHistory(pick);
  return true;
}

bool TTavMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A window manager's frame is known once the window is exposed.
  if (type == QEvent::Expose && watched == static_cast<QObject*>(windowHandle())) FollowFrame();
  // The window's resize lays the panels out for the width of a page that may be hidden
  // (the saved-wheels tab): they are laid out again for the width they have when they show.
  if ((type == QEvent::Resize || type == QEvent::Show) && (watched == pnlTop || watched == pnlBottom)) {
    LayoutTopPanel();
    return false;
  }
  if (type == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // While a run holds the window (its controls off), its keys are off too.
    if (widget && widget->window() == this && centralWidget()->isEnabled() && !QApplication::activePopupWidget()) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Enter on a button presses it (the saved-wheels tab's buttons too).
      if (PressFocusedButton(this, key)) return true;
      if (watched == tavrid && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        BtnMakeWheel->click();
        return true;
      }
      if (FormKeyPress(key)) return true;
    }
    return false;
  }
  if (auto* label = qobject_cast<QLabel*>(watched); label && label->parent() == pnlTop && label->property("tag").isValid()) {
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          SetPickSizeAndHistory(label->property("tag").toInt());
          return true;
        }
        break;
      case QEvent::Enter: PaintPickLabel(label, true); break;
      case QEvent::Leave: PaintPickLabel(label, false); break;
      default: break;
    }
    return false;
  }
  if (watched == edSelectedCvh && type == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    RunAction(MainActions().SelectHistory);
    return true;
  }
  if (type == QEvent::Paint && qobject_cast<QAbstractButton*>(watched) && watched->parent() == tavrid) {
    // The corner above the heading column shows its heading.
    auto* corner = static_cast<QAbstractButton*>(watched);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.rect = corner->rect();
    option.text = ToQString(index_.Text(0, 0));
    option.textAlignment = Qt::AlignRight | Qt::AlignVCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.state |= QStyle::State_Raised | QStyle::State_Horizontal | QStyle::State_Enabled;
    option.palette = tavrid->horizontalHeader()->palette();
    option.orientation = Qt::Horizontal;
    QPainter painter(corner);
    painter.setFont(tavrid->font());
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TTavMainForm::PrintClick() { RunAction(MainActions().Print); }

void TTavMainForm::PrintFullIndex(const tPrintSettings& settings, const std::string& title, tPrintDevice* device,
                                  tPrintDocument* document) {
  const tIndexPrintGrid grid(index_);
  PrintGrid(grid, false, settings, title, Format("Pick-%d Full Wheel Index", {PickSize()}), device, document);
}

void TTavMainForm::PrintSavedIndex(const tPrintGrid& grid, const tPrintSettings& settings, const std::string& title,
                                   tPrintDevice* device, tPrintDocument* document) {
  // Headed with the pick size the list shows, which may be all of them.
  const bool listed = savedWheelList_ && savedWheelList_->List().Ready();
  const int pick = listed ? savedWheelList_->List().PickSize() : PickSize();
  PrintGrid(grid, true, settings, title, SavedListHeading(pick), device, document);
}

void TTavMainForm::PrintGrid(const tPrintGrid& grid, bool savedList, const tPrintSettings& settings,
                             const std::string& title, const std::string& heading, tPrintDevice* device,
                             tPrintDocument* document) {
  tConfigdata* config = Configdata();
  if (!config) return;
  const tWaitCursor wait(true);
  const std::string jobTitle = config->ProductCodeUpper() + " " + title;
  const QImage logo = PrintLogo(config, settings);
  tPrintDevice& printer = device ? *device : static_cast<tPrintDevice&>(SystemPrinter());
  tPrintSupport job;
  job.BeginPrint(printer, settings, jobTitle, logo.isNull() ? nullptr : &logo, config->PrnHdgFont(), config->PrnTitleFont());
  tSystemPrintDocument systemDocument;
  tIndexPrintTexts texts;
  texts.JobTitle = jobTitle;
  texts.VersionLine = config->ProductCodeUpper() + " Version: " + ExeVersionText();
  texts.PageHeading = heading;
  if (!PrintIndexBands(job, document ? *document : systemDocument, grid,
                       savedList ? tIndexGridKind::SavedList : tIndexGridKind::FullIndex, texts)) {
    ShowPrintingCannotStart(printer.CurrentPrinter());
  }
}

}  // namespace tavo
