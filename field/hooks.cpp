/*
 * Holds the hook table and a tick reading that wraps, so compare readings by unsigned subtraction.
 */
#include "field/hooks.h"

#include <chrono>

GameHooks gameHooks;

uint32_t TickNow() {
    if (gameHooks.tickCount != nullptr) return gameHooks.tickCount();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}
