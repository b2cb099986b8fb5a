/*
 * Edits N, which is held in the record's xback, for kinds 17 to 19. N changes through the up/down
 * buttons or the typed box and is always clamped to NMin..NMax. After each change it re-runs the
 * back-test when a history is loaded, and otherwise only prepares the record. The updating_ flag
 * marks the dialog's own writes to the box, so TypedChange ignores that echo. empty_ marks a box
 * with no digits and hides the effect lines. The texts turn N into the kept share and the
 * resulting number of combinations.
 */
#include "filterui/CutFilterModel.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "engine/uBacktest.h"
#include "engine/uWheel.h"

namespace tavo {

// At NMin every kind keeps the whole wheel (KeptShare is 100), which is why CombLeftVisible treats
// N == NMin as no effect.
std::int32_t tCutFilterModel::NMin() const { return Working().FilterType == ftKeepEveryNth ? 1 : 0; }

void tCutFilterModel::Init() {
  // A new record (0) starts at the lower bound; a stored N beyond the bounds is cut.
  SetN(std::clamp<std::int32_t>(N(), NMin(), NMax()));
  Refresh();
}

void tCutFilterModel::Up() {
  if (N() < NMax()) SetN(N() + 1);
  Refresh();
}

void tCutFilterModel::Down() {
  if (N() > NMin()) SetN(N() - 1);
  Refresh();
}

void tCutFilterModel::TypedChange(std::string_view text) {
  // A change caused by WriteBox writing N is not user input.
  if (updating_) return;
  // An emptied box is no number yet.
  empty_ = text.find_first_of("0123456789") == std::string_view::npos;
  if (empty_) return;
  const std::int32_t typed = ParseInt(text);
  const std::int32_t n = std::clamp(typed, NMin(), NMax());
  if (n != typed) {
    // Beyond the bounds: N is the nearer bound, which the box then shows.
    SetN(n);
    Refresh();
    return;
  }
  if (n == N()) return;
  SetN(n);
  // The box keeps what the user typed; only the effect follows.
  Update(false);
}

void tCutFilterModel::Refresh() { Update(true); }

void tCutFilterModel::WriteBox() {
  if (!WriteN) return;
  empty_ = false;
  // With the flag set, the TypedChange that WriteN triggers returns at once.
  updating_ = true;
  WriteN();
  updating_ = false;
}

void tCutFilterModel::Update(bool writeBox) {
  // Buttons and bound corrections rewrite the box first. Typed values skip this step so the user's
  // text stays as typed.
  if (writeBox) WriteBox();
  // The back-test prepares the record itself.
  if (HistoryUsable())
    BacktestFilter(Working(), Env().Context());
  else
    PrepareFilter(Working(), Env().Context());
}

std::string tCutFilterModel::TopMsg() const {
  switch (Working().FilterType) {
    case ftKeepEveryNth:
      return "Keep Only combinations at evenly spaced intervals of:";
    case ftOmitEveryNth:
      return "Omit combinations at evenly spaced intervals of:";
    default:
      return "Omit a random percentage of combinations:";
  }
}

std::string tCutFilterModel::Units() const { return Working().FilterType == ftRandomPct ? "percent" : "combinations"; }

double tCutFilterModel::KeptShare() const {
  const double n = N();
  switch (Working().FilterType) {
    case ftKeepEveryNth:
      // With N = 4, kind 17 keeps 25 % and kind 18 keeps 75 %. The n > 0 guard makes kind 18 at N
      // = 0 keep everything instead of dividing by zero.
      return n > 0 ? 100.0 / n : 100.0;
    case ftOmitEveryNth:
      return n > 0 ? (n - 1) * 100.0 / n : 100.0;
    default:
      // Kind 19 omits N percent, so N = 30 keeps 70 %.
      return 100.0 - n;
  }
}

std::string tCutFilterModel::EffectsText() const {
  if (!CombLeftVisible()) return "This setting has no effect.";
  return Format("This will reduce the wheel by %.1n%%.", {100.0 - KeptShare()});
}

std::int32_t tCutFilterModel::StartingSize() const {
  const tFilterRec& w = Working();
  // A WheelSize of 0 means the record does not know the wheel's size, so the owner wheel's current
  // total is used instead.
  if (w.WheelSize == 0 && w.Owner != nullptr) return w.Owner->Total();
  return w.WheelSize;
}

std::string tCutFilterModel::CombLeftText() const {
  // A 10000-combination wheel under keep every 4th shows 2500 here.
  return Format("Resulting combinations: %.0n.", {StartingSize() * KeptShare() / 100.0});
}

std::string tCutFilterModel::EffectOnText() const { return Format("Effect of this filter on %s:", {GameName()}); }

std::string tCutFilterModel::WouldOmitText() const {
  const tFilterRec& w = Working();
  // With no drawings tested there is no percentage, which also avoids dividing by zero.
  if (w.HistTested <= 0) return Format("Would omit n/a (%d/%d) of actual drawings.", {w.HistOmitted, w.HistTested});
  return Format("Would omit %.1n%% (%d/%d) of actual drawings.",
                {w.HistOmitted * 100.0 / w.HistTested, w.HistOmitted, w.HistTested});
}

std::vector<std::string> tCutFilterModel::EffectsWidest() const {
  // The second text uses the greatest possible reduction, 100 %.
  return {"This setting has no effect.", Format("This will reduce the wheel by %.1n%%.", {100.0})};
}

std::string tCutFilterModel::CombLeftWidest() const {
  return Format("Resulting combinations: %.0n.", {static_cast<double>(StartingSize())});
}

std::string tCutFilterModel::WouldOmitWidest() const {
  const std::int32_t tested = Working().HistTested;
  return Format("Would omit %.1n%% (%d/%d) of actual drawings.", {100.0, tested, tested});
}

bool tCutFilterModel::OkKeeps(std::string_view boxText) { return ParseInt(boxText) != 0; }

}  // namespace tavo
