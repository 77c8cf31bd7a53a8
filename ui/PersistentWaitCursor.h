// CPersistentWaitCursor: a wait cursor whose live instances are counted process-wide, so that
// cursor handlers can keep the busy cursor while any of them lives.
#pragma once

#include "afxui/CommonDialogs.h"

class CPersistentWaitCursor : public CWaitCursor {
 public:
  CPersistentWaitCursor();
  ~CPersistentWaitCursor();
  // Copies would be destroyed without having counted: not allowed.
  CPersistentWaitCursor(const CPersistentWaitCursor&) = delete;
  CPersistentWaitCursor& operator=(const CPersistentWaitCursor&) = delete;

  // True while at least one instance lives (any thread).
  static bool WaitCursorShown();

 private:
  static int s_nCount;
};
