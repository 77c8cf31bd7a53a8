// The progress indicator and its window's life.
#include "ui/Progress.h"

#include "ui/DlgProgress.h"

#include <atomic>
#include <new>

namespace {
// Owns a progress window that the first showProgress creates and later calls reuse until the
// destructor. setRange and setPosition store values in the window and post a message, leaving the
// bar to the window's thread. A watcher, if set, is told of each accepted call before the window
// is.
std::atomic<CProgressqv::Watcher*> g_watcher{nullptr};
}

void CProgressqv::setWatcher(Watcher* watcher) { g_watcher = watcher; }

CProgressqv::~CProgressqv() { destroyWindow(); }

// Only the state is copied; a shared window pointer would be deleted twice.
CProgressqv::CProgressqv(const CProgressqv& other) : m_nState(other.m_nState) {}

CProgressqv& CProgressqv::operator=(const CProgressqv& other) {
  if (this != &other) m_nState = other.m_nState;
  return *this;
}

void CProgressqv::destroyWindow() {
  if (!m_pWindow) return;
  if (m_pWindow->m_hWnd) {
    m_pWindow->ShowWindow(SW_HIDE);
    m_pWindow->DestroyWindow();
  }
  delete m_pWindow;
  m_pWindow = nullptr;
}

int CProgressqv::showProgress(CString caption) {
  if (!m_pWindow) {
    auto* window = new (std::nothrow) CDlgProgressqv();
    if (!window) return 0;
    // m_pWindow is set only after Create succeeds, so a failed attempt leaves it null and the next
    // call tries again.
    if (!window->Create(IDD_DLG_PROGRESS, nullptr)) {
      delete window;
      return 0;
    }
    m_pWindow = window;
  }
  m_nState = 0;
  if (Watcher* w = g_watcher) w->shown(caption);
  m_pWindow->SetWindowText(caption);
  const BOOL wasVisible = m_pWindow->ShowWindow(SW_SHOW);
  m_pWindow->m_bShown = true;
  return wasVisible ? 1 : 0;
}

int CProgressqv::setRange(int low, int high) {
  if (!m_pWindow) return 0;
  if (Watcher* w = g_watcher) w->range(low, high);
  // Both limits are stored before the post, so the handler finds them in place.
  m_pWindow->m_nRangeLow = low;
  m_pWindow->m_nRangeHigh = high;
  m_pWindow->PostMessage(WM_PROGRESS_SETRANGE, 0, 0);
  return 0;
}

int CProgressqv::setPosition(int position) {
  if (!m_pWindow || !m_pWindow->m_bShown) return 0;
  if (Watcher* w = g_watcher) w->position(position);
  m_pWindow->m_nPosition = position;
  m_pWindow->PostMessage(WM_PROGRESS_SETPOS, 0, 0);
  return 0;
}
