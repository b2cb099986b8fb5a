#pragma once
// The general routines.
#include "core/QorUtilsBytes.h"
#include "core/QorUtilsColors.h"
#include "core/QorUtilsDates.h"
#include "core/QorUtilsText.h"
#include "core/QorUtilsTypes.h"
