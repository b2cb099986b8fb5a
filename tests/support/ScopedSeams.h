#pragma once
// Guards that install a test's fake in one of the program's seams and put back what was
// there when they go out of scope.
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "settings/uBaseData.h"

namespace tavo::test {

template <class T, T* (*Get)(), void (*Set)(T*)>
class tScopedSeam {
 public:
  explicit tScopedSeam(T* fake) : previous_(Get()) { Set(fake); }
  ~tScopedSeam() { Set(previous_); }
  tScopedSeam(const tScopedSeam&) = delete;
  tScopedSeam& operator=(const tScopedSeam&) = delete;

 private:
  T* previous_;
};

namespace seams {
inline const tClock* GetClock() { return &Clock(); }
inline tRandom* GetRandom() { return &ProgramRandom(); }
}  // namespace seams

using tScopedDialogs = tScopedSeam<tUserDialogs, InstalledUserDialogs, SetUserDialogs>;
using tScopedClock = tScopedSeam<const tClock, seams::GetClock, SetClock>;
using tScopedRandom = tScopedSeam<tRandom, seams::GetRandom, SetProgramRandom>;
using tScopedHintHost = tScopedSeam<tHintHost, HintHost, SetHintHost>;

}  // namespace tavo::test
