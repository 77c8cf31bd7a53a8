// AfxBeginThread on std::thread.
#include "afxui/Thread.h"

#include <new>
#include <system_error>
#include <thread>

// Runs proc on a detached thread that deletes the token object once proc returns, so the returned
// pointer may be dead before the caller looks at it.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int, UINT, DWORD, void*) {
  if (!proc) return nullptr;
  auto* thread = new (std::nothrow) CWinThread;
  if (!thread) return nullptr;
  try {
    std::thread([proc, param, thread] {
      proc(param);
      delete thread;
    }).detach();
  } catch (const std::system_error&) {
    delete thread;
    return nullptr;
  }
  return thread;
}
