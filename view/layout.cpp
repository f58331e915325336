#include "view/layout.h"

std::array<TileSizeChoice, 11> tileChoiceByDims{0, 4, 4, 4, 4, 3, 3, 2, 2, 1, 1};
BoardLayout boardLayout;
CellIndex hoveredCell = NO_CELL;
CellCoord hoveredCoord = NoCellCoord();

int32_t TableDepth(int32_t dimCount) { return dimCount <= 4 ? 2 : (dimCount + 1) / 2; }
TileSizeChoice CurrentTileChoice() { return tileChoiceByDims[fieldShape.dimCount]; }
int32_t CurrentTileSize() { return tileSizeTable[CurrentTileChoice()].tileSize; }
int32_t CurrentTileGap() { return tileSizeTable[CurrentTileChoice()].tileGap; }
void ComputeLayout() {}
void ComputeFrames() {}
CellIndex HitTest(int32_t, int32_t) { return NO_CELL; }
