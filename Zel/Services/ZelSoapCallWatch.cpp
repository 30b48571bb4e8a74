/*
 * Keeps each thread's watcher in a thread-local pointer that scoped watches set and restore in
 * nesting order.
 */
#include "Zel/Services/ZelSoapCallWatch.h"

namespace {
thread_local IZelSoapCallWatcher* tWatcher = nullptr;
}

TZelSoapCallWatch::TZelSoapCallWatch(IZelSoapCallWatcher& watcher) : mPrevious(tWatcher) { tWatcher = &watcher; }

TZelSoapCallWatch::~TZelSoapCallWatch() { tWatcher = mPrevious; }

IZelSoapCallWatcher* CurrentSoapCallWatcher() { return tWatcher; }
