#include "view/painter.h"

int32_t hoverFlagged = 0;
int32_t hoverClosed = 0;

void PaintWindow(PaintSurface&) {}
void PaintBoard(PaintSurface&) {}
void PaintFrames(PaintSurface&) {}
void PaintStatusLine(PaintSurface&) {}
std::string StatusText() { return {}; }
void UpdateHover() {}
