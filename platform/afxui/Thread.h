// Worker threads started the MFC way: AfxBeginThread runs a thread function with one parameter
// on a new thread. A worker reaches windows only through PostMessage/SendMessage (Wnd.h).
#pragma once

#include "afx/Object.h"
#include "afx/ThreadPriority.h"
#include "afx/Types.h"

typedef UINT (*AFX_THREADPROC)(LPVOID);

// The thread object AfxBeginThread hands back. It deletes itself when the thread function has
// returned (MFC's auto-delete), so a caller may use it only as a token that a thread started.
class CWinThread : public CObject {
 public:
  CWinThread() = default;
  ~CWinThread() override = default;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;
};

// Starts proc(param) on a new thread; null when no thread could be started. Priority, stack size,
// creation flags and security attributes are accepted and ignored.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, void* security = nullptr);
