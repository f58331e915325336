// The one lock of the game's state. The main thread holds it for the whole
// handling of every event (nested modal loops included), a wake of the
// timer too; any other thread that reads or changes the game takes it for
// each of its steps. Recursive, so a handler may take it again.
#pragma once

#include <mutex>

std::recursive_mutex& DispatchLock();
