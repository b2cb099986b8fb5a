#pragma once
// Installs a test's engine settings and puts back the previous ones.
#include "ScopedSeams.h"
#include "engine/uEngineSettings.h"

namespace tavo::test {

namespace seams {
inline const tEngineSettings* GetEngineSettings() { return &EngineSettings(); }
}  // namespace seams

using tScopedEngineSettings = tScopedSeam<const tEngineSettings, seams::GetEngineSettings, SetEngineSettings>;

}  // namespace tavo::test
