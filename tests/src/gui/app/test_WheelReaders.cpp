// Every job that reads a wheel runs while the viewer of the same wheel repaints at other
// rows whenever events are handled; each line or ticket the job gives is the combination
// of its number, for a full wheel with and without power numbers and a filtered one. The
// table names the sources each job reads the wheel through: a source file that reads a
// wheel's combinations and is in no row fails the test.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>

#include "CheckTestWheels.h"
#include "GuiTest.h"
#include "PlainTestDrive.h"
#include "PlainWinCheck.h"
#include "WinCheckTestEnv.h"
#include "WorkflowTestSupport.h"
#include "app/WheelTextWriter.h"
#include "core/QorUtilsText.h"
#include "gui/app/fmSave.h"
#include "gui/app/fmViewPrint.h"
#include "gui/check/fmTestDrive.h"
#include "gui/check/fmWinCheck.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

using test::Child;

std::string Text(tFilteredWheel& wheel, std::int64_t i) {
  tCombination c{};
  wheel.GetCombinationAt(c, i);
  return JoinTwoDigits(c.data(), wheel.Definition().PickSize);
}

// What a job gave: the combination text shown under each number.
using tLines = std::vector<std::pair<std::int64_t, std::string>>;

// Each line is the combination of its number.
void ExpectTheirOwnCombinations(tFilteredWheel& wheel, const tLines& lines) {
  int wrong = 0;
  for (const auto& [number, text] : lines)
    if (text != Text(wheel, number) && ++wrong <= 5)
      ADD_FAILURE() << "line " << number << " holds " << text << ", the wheel's " << Text(wheel, number);
  EXPECT_EQ(wrong, 0) << "lines with another combination than their number's, of " << lines.size();
}

// Each combination of the wheel once, under its number.
void ExpectEveryCombination(tFilteredWheel& wheel, const tLines& lines) {
  ExpectTheirOwnCombinations(wheel, lines);
  std::vector<std::int64_t> numbers;
  for (const auto& line : lines) numbers.push_back(line.first);
  std::sort(numbers.begin(), numbers.end());
  std::vector<std::int64_t> all(static_cast<std::size_t>(wheel.CombinationCount()));
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(numbers, all);
}

// Repaints the viewer at another row whenever events are handled (a timer of no
// interval), and checks the rows each paint shows.
class tRepainter {
 public:
  explicit tRepainter(TViewPrint& viewer) : viewer_(viewer) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Repaint(); });
    timer_.start(0);
  }
  ~tRepainter() {
    timer_.stop();
    EXPECT_EQ(wrong_, 0) << "rows the viewer painted with another combination than their number's";
  }
  int Paints() const { return paints_; }

 private:
  void Repaint() {
    auto* bar = Child<QScrollBar>(&viewer_, "sb1");
    position_ = (position_ + 97) % (bar->maximum() + 1);
    bar->setValue(position_);
    // Hidden (Test Drive) it is not painted; its rows are read as a paint reads them.
    if (QWidget* box = viewer_.findChild<QWidget*>("pbComb"); box && box->isVisible()) box->repaint();
    tFilteredWheel& wheel = viewer_.Model().Wheel();
    for (const tViewRow& row : viewer_.Model().PaintRows(bar->value()))
      if (row.Index > 0 && row.Combination != Text(wheel, row.Index)) ++wrong_;
    ++paints_;
  }

  TViewPrint& viewer_;
  QTimer timer_;
  int position_ = 0;
  int paints_ = 0;
  int wrong_ = 0;
};

// The progress window of every job: handles events at each report.
class tEventsProgress final : public tRunProgress {
 public:
  void SetTexts(const std::string&, const std::string&, const std::string&) override {}
  void Start(std::int32_t, std::int32_t) override {}
  void SetLotto(const std::string&) override {}
  bool Progress(std::int32_t) override {
    QCoreApplication::processEvents();
    return false;
  }
  bool Pump() override {
    QCoreApplication::processEvents();
    return false;
  }
  bool Cancelled() const override { return false; }
};

// The wheels of a job: k of 1..n, the first p numbers power numbers; every `every`-th
// ordinal kept when every > 1.
struct tWheelCase {
  const char* name;
  int k, n, p, every;
};

std::unique_ptr<tFilteredWheel> MakeWheel(const tWheelCase& c) {
  if (c.every <= 1) return test::FullWheel(c.k, test::Range(c.n), c.p);
  std::vector<std::uint32_t> kept;
  const std::int64_t total = Combinations(c.n - c.p, c.k - c.p);
  for (std::int64_t i = c.every; i <= total; i += c.every) kept.push_back(static_cast<std::uint32_t>(i));
  return test::KeptWheel(c.k, test::Range(c.n), kept, c.p);
}

// Runs while the viewer shows the wheel (modally) and repaints.
struct tJobRun {
  TViewPrint& viewer;
  tFilteredWheel& wheel;
  test::tCheckEnv& env;
};

struct tJob {
  const char* name;
  std::set<std::string> sources;  // the files it reads the wheel through
  std::vector<tWheelCase> wheels;
  std::function<void(tJobRun&)> run;
};

// The rows of a printout as pdftotext gives them: number, combination, sum.
tLines PdfLines(const std::string& pdf, int k) {
  const std::string text = test::PdfText(pdf);
  const QRegularExpression row(
      QString(R"((?<![-\d])(\d+)\s+(\d\d(?:-\d\d){%1})(?![-\d])\s+\d+)").arg(k - 1));
  tLines lines;
  for (auto it = row.globalMatch(QString::fromStdString(text)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    lines.emplace_back(m.captured(1).toLongLong(), m.captured(2).toStdString());
  }
  return lines;
}

// The lines of an export with line numbers and blanks between the numbers.
tLines ExportLines(const std::string& text, int k) {
  tLines lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::int64_t number = 0;
    if (!(words >> number)) continue;
    std::vector<std::uint8_t> c;
    int v = 0;
    while (words >> v) c.push_back(static_cast<std::uint8_t>(v));
    if (static_cast<int>(c.size()) == k) lines.emplace_back(number, JoinTwoDigits(c.data(), k));
  }
  return lines;
}

std::string WithoutMarkup(QString text) {
  static const QRegularExpression tag("<[^>]*>");
  return text.remove(tag).toStdString();
}

const std::vector<tWheelCase> kSmall = {
    {"full 6 of 10", 6, 10, 0, 1}, {"6 of 10 with 2 power numbers", 6, 10, 2, 1}, {"6 of 12 filtered", 6, 12, 0, 3}};
// Over the count from which an export reports (twice).
const std::vector<tWheelCase> kExport = {
    {"full 6 of 16", 6, 16, 0, 1}, {"6 of 20 with 2 power numbers", 6, 20, 2, 1}, {"6 of 16 filtered", 6, 16, 0, 2}};
// Over the count from which Win Check shows its progress.
const std::vector<tWheelCase> kWinCheck = {{"full 6 of 33", 6, 33, 0, 1},
                                           {"6 of 45 with 1 power number", 6, 45, 1, 1},
                                           {"6 of 40 filtered", 6, 40, 0, 3}};

std::vector<tJob> Jobs() {
  return {
      {"print from the viewer",
       {"src/gui/app/WheelPrinter.cpp"},
       kSmall,
       [](tJobRun& r) {
         windows::SaveWheel() = [](tFilteredWheel&) { return false; };  // asked first, declined
         const std::string pdf = r.env.env.dir.File("wheel.pdf");
         std::filesystem::remove(pdf);
         test::OnNextModal([&](QWidget* f) {
           ASSERT_EQ(f->objectName(), "TPrintDialogForm");
           r.env.env.dialogs.SaveFileAnswers = {pdf};
           Child<QPushButton>(f, "BtnPrint")->click();
         });
         Child<QPushButton>(&r.viewer, "btnPrint")->click();
         ExpectEveryCombination(r.wheel, PdfLines(pdf, r.wheel.Definition().PickSize));
       }},
      {"save from the viewer",
       {"src/store/uWheelStream.cpp"},
       kSmall,
       [](tJobRun& r) {
         test::OnNextModalOf<TSaveWheelForm>([](TSaveWheelForm* f) { Child<QPushButton>(f, "BtnSave")->click(); });
         Child<QPushButton>(&r.viewer, "btnSave")->click();
         ASSERT_TRUE(r.wheel.IsSaved());
         tFilteredWheel stored(tWheelDef{});
         ASSERT_TRUE(r.env.Config().SavedWheels()->LoadWheel(stored, r.wheel.SavedIndex() - 1));
         ASSERT_EQ(stored.CombinationCount(), r.wheel.CombinationCount());
         tLines lines;
         for (std::int64_t i = 1; i <= stored.CombinationCount(); ++i) lines.emplace_back(i, Text(stored, i));
         ExpectEveryCombination(r.wheel, lines);
       }},
      {"text export and its copy on the clipboard",
       {"src/app/WheelTextWriter.cpp"},
       kExport,
       [](tJobRun& r) {
         tExportRules rules;
         rules.Flags = erLineNumbers | erClipboard;
         rules.Separator = esSpace;
         const std::string file = r.env.env.dir.File("wheel.txt");
         ASSERT_EQ(WriteWheelText(r.wheel, rules, file, r.env.env.dialogs, std::make_unique<tEventsProgress>()),
                   tExportResult::Written);
         const int k = r.wheel.Definition().PickSize;
         ExpectEveryCombination(r.wheel, ExportLines(test::ReadFileBytes(file), k));
         ExpectEveryCombination(r.wheel, ExportLines(r.env.env.dialogs.Clipboard, k));
       }},
      {"Win Check",
       {"src/check/TicketMasks.cpp", "src/check/uWinCheck.cpp"},
       kWinCheck,
       [](tJobRun& r) {
         test::OnNextModalOf<TWinCheck>([&](TWinCheck* check) {
           ASSERT_TRUE(test::WaitFor([&] { return check->Model().Ready() && !check->Running(); }, 30000));
           tWinList plain;
           test::PlainWinCheck(r.wheel, check->Model().MainNumbers(), check->Model().BonusNumbers(),
                               check->Model().PrizeSet(), plain);
           EXPECT_GT(plain.Count(), 100);
           EXPECT_EQ(check->Model().List().Items(), plain.Items());
           // The grid: each winner's ticket number and its numbers.
           const QAbstractItemModel* grid = Child<QTableView>(check, "grid")->model();
           tLines lines;
           for (int row = 0; row < grid->rowCount(); ++row) {
             const QString ticket = grid->index(row, 1).data().toString().remove(',');
             if (ticket.isEmpty()) continue;
             lines.emplace_back(ticket.toLongLong(), WithoutMarkup(grid->index(row, 3).data().toString()));
           }
           EXPECT_EQ(static_cast<std::int64_t>(lines.size()), plain.Count());
           ExpectTheirOwnCombinations(r.wheel, lines);
           QTest::mouseClick(Child<QToolButton>(check, "BtnClose"), Qt::LeftButton);
         });
         TWinCheck::Execute(r.wheel, 0);
       }},
      {"Test Drive from the viewer",
       {"src/check/TicketMasks.cpp"},
       kSmall,
       [](tJobRun& r) {
         tConfigdata& config = r.env.Config();
         const tCvh& history = *config.Getcvh();
         tWinSet set;
         config.LoadWinSet(set);
         const tDriveRun plain =
             test::PlainTestDrive(r.wheel, history, history.FirstDraw(), history.LastDraw(), history.BonusUsed(), set);
         bool drove = false;
         test::OnNextModalOf<TTestDriveForm>([&](TTestDriveForm* drive) {
           auto* poll = new QTimer(drive);
           QObject::connect(poll, &QTimer::timeout, drive, [&, drive, poll] {
             if (!drive->Model().ResultsReady() || drive->Running()) return;
             poll->stop();
             EXPECT_EQ(drive->Model().Results().Totals, plain.Totals);
             EXPECT_EQ(drive->Model().Results().Winners, plain.Winners);
             EXPECT_EQ(drive->Model().Results().Texts, plain.Texts);
             drove = true;
             QTest::mouseClick(Child<QToolButton>(drive, "btnOK"), Qt::LeftButton);
           });
           poll->start(5);
         });
         Child<QPushButton>(&r.viewer, "btnTestDrive")->click();
         EXPECT_TRUE(drove);
       }},
  };
}

class WheelReaders : public ::testing::Test {
 protected:
  ~WheelReaders() override { windows::RestoreDefaults(); }
  test::tCvhGame game_ = test::SmallGame();
  test::tCheckEnv env_{&game_};
};

TEST_F(WheelReaders, EveryJobReadsTheCombinationOfEachNumberWhileTheViewerRepaints) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  for (const tJob& job : Jobs()) {
    for (const tWheelCase& c : job.wheels) {
      SCOPED_TRACE(std::string(job.name) + ", " + c.name);
      windows::RestoreDefaults();
      windows::RunProgress() = [] { return std::make_unique<tEventsProgress>(); };
      auto wheel = MakeWheel(c);
      int paintsBefore = -1, paintsAfter = -1;
      test::OnNextModalOf<TViewPrint>([&](TViewPrint* v) {
        {
          tRepainter repainter(*v);
          QTest::qWait(1);
          paintsBefore = repainter.Paints();
          tJobRun run{*v, *wheel, env_};
          job.run(run);
          paintsAfter = repainter.Paints();
        }
        v->close();
      });
      TViewPrint::Execute(*wheel);
      EXPECT_GT(paintsAfter, paintsBefore) << "the viewer did not repaint while the job ran";
    }
  }
}

// Every source file that reads a wheel's combinations is a reader of the table's jobs
// (or the viewer that repaints meanwhile); the wheel and its filtering engine are the
// wheel itself.
TEST_F(WheelReaders, TheTableHoldsEveryReaderOfAWheel) {
  std::set<std::string> listed = {"src/app/ViewPrintModel.cpp"};
  for (const tJob& job : Jobs()) listed.insert(job.sources.begin(), job.sources.end());
  // The wheel's own reading names, and routines that read a wheel's combinations where a
  // wheel is at hand.
  const QRegularExpression wheelReads(R"(\btWheelReader\b|\b(GetCombination|GetCombinationAt|SeekCombination)\s*\()");
  const QRegularExpression wheel(R"(\btFilteredWheel\b|"engine/uWheel\.h")");
  const QRegularExpression walks(R"((\.|->)\s*Results\s*\(\s*\)|\b(NextCombination|CombinationAt)\s*\()");
  const QRegularExpression comment(R"(//[^\n]*)");
  std::set<std::string> found;
  const QString root = QStringLiteral(TAVO_SOURCE_ROOT);
  for (const char* folder : {"src", "Lib", "runvale"}) {
    QDirIterator it(root + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const std::string relative = QDir(root).relativeFilePath(path).toStdString();
      if (relative.rfind("src/engine/", 0) == 0) continue;
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QString code = QString::fromUtf8(file.readAll()).remove(comment);
      if (code.contains(wheelReads) || (code.contains(wheel) && code.contains(walks))) found.insert(relative);
    }
  }
  EXPECT_FALSE(found.empty());
  for (const std::string& f : found) EXPECT_TRUE(listed.count(f)) << f << " reads a wheel and is in no job";
  for (const std::string& f : listed) EXPECT_TRUE(found.count(f)) << f << " is listed but reads no wheel";
}

}  // namespace
}  // namespace tavo
