// The counted wait cursor.
#include "ui/PersistentWaitCursor.h"

#include <mutex>

namespace {
// Keeps one count of live instances under one mutex, so overlapping waits on several threads hold
// WaitCursorShown true until the last instance is destroyed.
std::mutex& countLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

int CPersistentWaitCursor::s_nCount = 0;

CPersistentWaitCursor::CPersistentWaitCursor() {
  std::lock_guard<std::mutex> guard(countLock());
  ++s_nCount;
}

CPersistentWaitCursor::~CPersistentWaitCursor() {
  std::lock_guard<std::mutex> guard(countLock());
  --s_nCount;
}

bool CPersistentWaitCursor::WaitCursorShown() {
  std::lock_guard<std::mutex> guard(countLock());
  return s_nCount > 0;
}
