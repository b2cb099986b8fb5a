#pragma once
// How a grid cell's text is aligned, as the models of the grids tell their windows. One
// definition for every model, so that headers of several grids can meet in one source.

namespace tavo {

enum class tCellAlign { Left, Center, Right };

}  // namespace tavo
