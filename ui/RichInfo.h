// CRichInfoqv: the owner of the shared result and log text window, through which every library
// reports results, logs and longer messages.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>

class CDlgRichInfoqv;
struct HWND__;

// Keeps at most one modeless CDlgRichInfoqv, created on demand and reused until the owner goes.
// Every member except postMsg2addInfo runs on the thread that created the window.
class CRichInfoqv {
 public:
  CRichInfoqv();
  virtual ~CRichInfoqv();
  // A copy does not share the window: the source keeps it, the copy starts without one.
  CRichInfoqv(const CRichInfoqv& other);
  CRichInfoqv& operator=(const CRichInfoqv& other);

  int setInfo(CString text, int create);
  int addResult(CString text, int create);
  int setInfoTitle(CString text, CString title, int create);
  // Runs a separate dialog modally with the text and title; returns its result (1 for "Exit").
  int showRichInfo(CString text, CString title);
  int showRichInfo02(CString text, CString title);
  int showRichInfo03();
  int cleanInfo();
  CString getInfo();
  // The one member other threads may call: posts WM_APP+600 (wParam: text to append) or
  // WM_APP+620 (wParam: text or 0, lParam: title or 0) to the window. Each text is a
  // `new CString` handed over with the call: the window deletes it after applying it, and when
  // it cannot be posted (no window) it is deleted here. The caller never touches it again.
  int postMsg2addInfo(unsigned int message, WPARAM wParam, LPARAM lParam);
  int setReColor(COLORREF background, COLORREF second);
  CString byte2Sz4T(float bytes);

  // The owned window (null before one is created); lets callers and tests reach it.
  CDlgRichInfoqv* window() const { return m_pDlg; }

 private:
  int ensureWindow(int create);

  CDlgRichInfoqv* m_pDlg = nullptr;
  std::atomic<HWND__*> m_hWndPost{nullptr};  // the window's handle, read by posting threads
};
