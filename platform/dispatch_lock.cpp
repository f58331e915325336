/*
 * Keeps one process-wide recursive mutex, created at the first call.
 */
#include "platform/dispatch_lock.h"

std::recursive_mutex& DispatchLock() {
    static std::recursive_mutex lock;
    return lock;
}
