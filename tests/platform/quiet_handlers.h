// Main-window handlers that do nothing: for tests of the window and its
// dialogs without a game behind them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace quiet {
inline void Ignore() {}
inline void IgnorePaint(PaintSurface&) {}
inline void IgnoreKey(KeyPress) {}
inline void IgnoreChar(char32_t) {}
inline void IgnoreInt(int) {}
inline void IgnorePoint(int32_t, int32_t) {}
inline void IgnoreButton(MouseButton, int32_t, int32_t) {}
}  // namespace quiet

inline const MainWindowHandlers quietHandlers{
    quiet::Ignore,    quiet::IgnorePaint, quiet::Ignore,       quiet::Ignore,       quiet::IgnoreKey, quiet::IgnoreChar,
    quiet::IgnoreInt, quiet::IgnorePoint, quiet::IgnoreButton, quiet::IgnoreButton, quiet::Ignore,    quiet::Ignore};
