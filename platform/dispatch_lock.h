// The one lock of the program. The main thread holds it for the whole
// handling of every event (nested modal loops included); the ticker thread
// for each of its steps. Recursive, so a handler may take it again.
#pragma once

#include <mutex>

std::recursive_mutex& DispatchLock();
