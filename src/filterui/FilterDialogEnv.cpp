/*
 * Answers the filter dialogs' questions about the program from the fields a caller filled in. Each
 * answer falls back when its field is null: no history gives empty or zero results, and no
 * generator or dialogs gives the program-wide ones. ProgramFilterDialogEnv fills the fields from
 * the program settings object, or from the engine settings when there is no such object.
 */
#include "filterui/FilterDialogEnv.h"

#include <algorithm>

#include "engine/uEngineSettings.h"
#include "history/cvhu.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"

namespace tavo {

bool tFilterDialogEnv::HistoryLoaded() const { return Settings != nullptr && Settings->HistoryLoaded(); }

const tCvh* tFilterDialogEnv::History() const { return HistoryLoaded() ? Settings->History() : nullptr; }

tFilterContext tFilterDialogEnv::Context() const {
  tFilterContext x;
  const tCvh* h = History();
  // Without a history the context keeps its defaults: historyLoaded is false and the draws view is
  // empty.
  if (h == nullptr) return x;
  x.historyLoaded = true;
  x.draws = DrawsOf(*h);
  return x;
}

tRandom& tFilterDialogEnv::Generator() const { return Random != nullptr ? *Random : ProgramRandom(); }

tUserDialogs& tFilterDialogEnv::UserDialogsInForce() const { return Dialogs != nullptr ? *Dialogs : UserDialogs(); }

std::string tFilterDialogEnv::GameName() const {
  const tCvh* h = History();
  return h != nullptr ? h->GameName() : std::string();
}

std::int32_t tFilterDialogEnv::DrawsInRange() const {
  const tCvh* h = History();
  // A negative range count is reported as 0.
  return h != nullptr ? std::max(h->DrawsInRange(), 0) : 0;
}

std::int32_t tFilterDialogEnv::HighRange(int pickSize) const {
  // Clamping the pick size to 3..10 indexes the 8 entries: pick 12 reads entry 7 and pick 2 reads
  // entry 0.
  return HighRanges[static_cast<std::size_t>(std::clamp(pickSize, 3, 10) - 3)];
}

tFilterDialogEnv ProgramFilterDialogEnv() {
  tFilterDialogEnv env;
  if (tConfigdata* config = Configdata()) {
    env.Settings = config;
    env.HighestNumber = config->HighestNumber();
    env.Sums = config->SumsDb();
    env.Help = [config](int context) { config->ShowHelp(context); };
    env.LowRange = config->LowRange();
    for (int pick = 3; pick <= 10; ++pick) env.HighRanges[static_cast<std::size_t>(pick - 3)] = config->HighRange(pick);
  } else {
    env.Settings = &EngineSettings();
    const tCvh* h = env.History();
    // The pool size is clamped to 4..99. It is 49 when there is no history or the pool size is not
    // positive.
    env.HighestNumber = h != nullptr && h->PoolSize() > 0 ? std::clamp(h->PoolSize(), 4, 99) : 49;
  }
  return env;
}

}  // namespace tavo
