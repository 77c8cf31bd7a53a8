// CRichInfoqv: creates its information window on demand, pushes texts into it, runs the modal
// viewer and hands texts posted by worker threads to the window.
#include "ui/RichInfo.h"

#include "ui/DlgRichInfo.h"

// Keeps one modeless information window, created on demand, and edits its text directly on the
// window's thread. Worker threads go through postMsg2addInfo instead, which uses only the stored
// window handle and hands over heap-allocated strings. Each such string has one owner at a time:
// the poster, then the registry of adopted texts, then the window that applies it.
CRichInfoqv::CRichInfoqv() = default;

CRichInfoqv::~CRichInfoqv() {
  // Cleared before the delete, so a post that starts later finds no window and frees its texts
  // itself.
  m_hWndPost.store(nullptr);
  delete m_pDlg;
}

CRichInfoqv::CRichInfoqv(const CRichInfoqv&) {}

// Assignment keeps this object's own window, since each window is deleted by the one object that
// made it.
CRichInfoqv& CRichInfoqv::operator=(const CRichInfoqv&) { return *this; }

int CRichInfoqv::ensureWindow(int create) {
  if (m_pDlg) return 1;
  if (!create) return 0;
  auto* dlg = new CDlgRichInfoqv(nullptr);
  if (!dlg->Create(CDlgRichInfoqv::IDD, nullptr)) {
    delete dlg;
    return 0;
  }
  m_pDlg = dlg;
  // Published only once the window exists; until then posts fail and their texts are freed.
  m_hWndPost.store(dlg->GetSafeHwnd());
  return 1;
}

int CRichInfoqv::setInfo(CString text, int create) {
  if (!ensureWindow(create)) return 0;
  // A hidden window just stores the text; the control is filled when update() runs after the
  // window is shown.
  if (m_pDlg->IsWindowVisible()) m_pDlg->setInfo(text);
  else m_pDlg->m_szInfo = text;
  return 1;
}

int CRichInfoqv::addResult(CString text, int create) {
  if (!ensureWindow(create)) return 0;
  return m_pDlg->addResults(text);
}

int CRichInfoqv::setInfoTitle(CString text, CString title, int create) {
  if (!ensureWindow(create)) return 0;
  m_pDlg->m_szInfo = text;
  m_pDlg->m_szTitle = title;
  return 1;
}

int CRichInfoqv::showRichInfo(CString text, CString title) {
  // A separate dialog on the stack, so the modeless window and its text stay untouched.
  CDlgRichInfoqv dlg(nullptr);
  dlg.m_szInfo = text;
  dlg.m_szTitle = title;
  return static_cast<int>(dlg.DoModal());
}

int CRichInfoqv::showRichInfo02(CString text, CString title) {
  // An existing window gets the text appended, while a new one has it replace the default text.
  if (m_pDlg) {
    m_pDlg->m_szInfo += text;
  } else {
    if (!ensureWindow(1)) return 0;
    m_pDlg->m_szInfo = text;
  }
  m_pDlg->m_szTitle = title;
  m_pDlg->ShowWindow(SW_SHOW);
  // Must follow ShowWindow, because update() refreshes the control only when the window is
  // visible.
  m_pDlg->update();
  m_pDlg->SetForegroundWindow();
  return 1;
}

int CRichInfoqv::showRichInfo03() {
  if (!ensureWindow(1)) return 0;
  m_pDlg->ShowWindow(SW_SHOWNORMAL);
  m_pDlg->SetForegroundWindow();
  m_pDlg->update();
  return 1;
}

int CRichInfoqv::cleanInfo() {
  if (!m_pDlg) return 0;
  m_pDlg->m_szInfo.Empty();
  return 1;
}

CString CRichInfoqv::getInfo() { return m_pDlg ? m_pDlg->m_szInfo : CString(); }

int CRichInfoqv::postMsg2addInfo(unsigned int message, WPARAM wParam, LPARAM lParam) {
  auto* text = reinterpret_cast<CString*>(wParam);
  auto* title = reinterpret_cast<CString*>(lParam);
  const bool ours = message == WM_RICHINFO_ADDTEXT || message == WM_RICHINFO_SETTEXT;
  HWND window = m_hWndPost.load();
  if (window && ours) {
    // Adopt before posting: the window could otherwise apply and delete the text first, and the
    // late registration would leave a dangling pointer to be freed again.
    CDlgRichInfoqv::adoptPostedText(window, text);
    if (message == WM_RICHINFO_SETTEXT) CDlgRichInfoqv::adoptPostedText(window, title);
  }
  BOOL posted = window ? ::PostMessage(window, message, wParam, lParam) : FALSE;
  if (!posted && ours) {
    // Nobody will apply the texts: free them here, unless a window destroyed meanwhile already
    // freed what it had adopted.
    auto reclaim = [window](CString* p) {
      // Without a window nothing was adopted, so the text is deleted directly. With one,
      // reclaimPostedText succeeds only while the text is still registered, which rules out a
      // second delete.
      if (p && (!window || CDlgRichInfoqv::reclaimPostedText(window, p))) delete p;
    };
    reclaim(text);
    if (message == WM_RICHINFO_SETTEXT) reclaim(title);
  }
  return posted ? 1 : 0;
}

int CRichInfoqv::setReColor(COLORREF background, COLORREF) {
  if (!m_pDlg) return 0;
  m_pDlg->m_richEdit.SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(background));
  return 1;
}

CString CRichInfoqv::byte2Sz4T(float bytes) {
  // Steps are powers of 1024 and the largest unit reached wins: 1536 gives "1.50 KB", 1000 stays
  // "1000.00 Bytes".
  const float kb = 1024.0f, mb = kb * 1024.0f, gb = mb * 1024.0f, tb = gb * 1024.0f;
  CString s;
  if (bytes >= tb) s.Format("%.2f TB", static_cast<double>(bytes / tb));
  else if (bytes >= gb) s.Format("%.2f GB", static_cast<double>(bytes / gb));
  else if (bytes >= mb) s.Format("%.2f MB", static_cast<double>(bytes / mb));
  else if (bytes >= kb) s.Format("%.2f KB", static_cast<double>(bytes / kb));
  else s.Format("%.2f Bytes", static_cast<double>(bytes));
  return s;
}
