#pragma once
// Fills the Execute entries of the filter kind registry (filterui/FilterKinds.h) with the
// kinds' windows. Called once by the program's start-up and by window tests; a kind's
// window adds one line to it.
namespace tavo {

void RegisterFilterDialogs();

}  // namespace tavo
