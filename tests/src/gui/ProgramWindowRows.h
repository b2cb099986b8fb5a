#pragma once
// Every window of the program, opened as the program opens it, one row each: the tables
// over all windows (Enter on every button, every window on a small screen) run on these
// rows. The window tests' main keeps kEnterKeyWindows complete, and a table checks that
// its rows opened every class named there.
#include <functional>
#include <string>
#include <vector>

#include "ScopedEngineSettings.h"
#include "WindowTableTest.h"

class QWidget;

namespace tavo::test {

// Run on the row's window once it shows; the row closes the window afterwards.
using tAct = std::function<void(QWidget*)>;
using tOpen = std::function<void(const tAct&)>;

struct tProgramWindowRow {
  std::string what;
  tOpen open;
};

class tProgramWindowTableTest : public tWindowTableTest {
 protected:
  std::vector<tProgramWindowRow> ProgramWindowRows();

  tSimpleEngineSettings settings_;
  tScopedEngineSettings engineGuard_{&settings_};
};

}  // namespace tavo::test
