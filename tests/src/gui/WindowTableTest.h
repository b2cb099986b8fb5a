#pragma once
// What the window tables over every window of a kind share (Enter on every button, the
// number boxes of every window): the filter dialogs of the kinds' registry over a history
// of their own, recording dialogs and English formats; for the number boxes, a row that
// opens each window that has them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FilterUiTestSupport.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "WinCheckTestEnv.h"
#include "app/ExportRules.h"
#include "engine/uWheel.h"
#include "filterui/FilterKinds.h"
#include "gui/app/fmExport.h"
#include "gui/common/WindowSeams.h"
#include "gui/filterui/FilterDialogs.h"
#include "gui/fmPrintDlg.h"
#include "platform/Locale.h"
#include "store/uwinsets.h"

namespace tavo::test {

class tWindowTableTest : public ::testing::Test {
 protected:
  tWindowTableTest() : wheel_(TwelveOf49()) {
    RegisterFilterDialogs();
    filterEnv_.Dialogs = &dialogs_;
  }
  ~tWindowTableTest() override {
    RestoreFilterKindEntries();
    windows::RestoreDefaults();
  }

  // Shows the kind's dialog for a record that its OK accepts.
  void ExecuteFilterKind(tFiltType kind) {
    tFilterRec f = AcceptedRecord(kind, wheel_);
    FilterKindEntry(kind).Execute(f, filterEnv_);
  }

  ScopedFormatSettings format_{EnglishFormat()};
  tFilteredWheel wheel_;
  tRecordingDialogs dialogs_;
  tScopedDialogs scoped_{&dialogs_};
  tFilterDialogEnv filterEnv_ = EnvWith(Canada649(), 49);
};

// A row of a window table: what it opens, and how (open shows the window modally).
struct tWindowRow {
  std::string what;
  std::function<void()> open;
};

class tNumberBoxTableTest : public tWindowTableTest {
 protected:
  // Every window with number boxes: each filter kind's dialog by the kinds' registry, the
  // windows behind the window seams that hold number boxes, the export layout and the
  // print dialog.
  std::vector<tWindowRow> NumberBoxWindowRows() {
    std::vector<tWindowRow> rows;
    for (int k = ftSums; k <= ftRandomPct; ++k) {
      const auto kind = static_cast<tFiltType>(k);
      rows.push_back({"filter kind " + std::to_string(k), [this, kind] { ExecuteFilterKind(kind); }});
    }
    rows.push_back({"number range", [] {
                      std::int32_t low = 1, high = 49;
                      windows::NumberRange()(low, high, 99, 12);
                    }});
    rows.push_back({"draw range", [this] {
                      std::int32_t start = 1, end = 5;
                      bool hide = false;
                      windows::DrawRange()(checkEnv_.History(), start, end, hide);
                    }});
    rows.push_back({"prize settings", [] {
                      tWinSet set;
                      WinSetFromText(set, "1 (6) (5)");
                      windows::PrizeSettings()(true, set);
                    }});
    rows.push_back({"export", [] {
                      tExportRules rules;
                      ExportRulesFromText(rules, "[MultiColumn,PageHeadings,notepad],Comma,80,0,60");
                      TExportForm::Execute(rules);
                    }});
    // Unequal margins, so that all four margin fields take what is typed.
    rows.push_back({"print dialog", [] {
                      tPrintSettings settings;
                      settings.Margins = {0.5, 0.25, 0.75, 1};
                      static const tPrintout numbers("numbers");
                      TPrintDialogForm::ShowPrintDialog(numbers, 5, 0, "Numbers", settings);
                    }});
    return rows;
  }

  tCvhGame game_ = SmallGame();
  tCheckEnv checkEnv_{&game_};
};

}  // namespace tavo::test
