#pragma once
// The history files compiled into the program (resource prefix "/histories"); empty when
// the program was built without them.
#include <vector>

#include "app/DefaultHistories.h"

namespace tavo {

std::vector<tEmbeddedHistory> EmbeddedHistories();

}  // namespace tavo
