#pragma once
// What the window tables over every window of a kind share (Enter on every button, the
// size of every window with number boxes): the filter dialogs of the kinds' registry over
// a history of their own, recording dialogs and English formats.
#include <gtest/gtest.h>

#include "FilterUiTestSupport.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "engine/uWheel.h"
#include "filterui/FilterKinds.h"
#include "gui/common/WindowSeams.h"
#include "gui/filterui/FilterDialogs.h"
#include "platform/Locale.h"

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

}  // namespace tavo::test
