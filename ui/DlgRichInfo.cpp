// The information window: its template, context menu, text refresh, save file and the two
// application messages through which worker threads hand it text.
#include "ui/DlgRichInfo.h"

#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/SafeSave.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace {

const afxui::DialogTemplateRegistration registerRichInfo({
    .id = IDD_DLG_RICHINFO,
    .caption = "Information",
    .cx = 266,
    .cy = 284,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {IDC_BTN_RESET, afxui::Control::PushButton, "Reset", 7, 7, 50, 14},
        {IDC_BTN_UPDATE, afxui::Control::PushButton, "Update", 60, 7, 50, 14},
        {IDC_BTN_SAVE, afxui::Control::PushButton, "Save", 113, 7, 50, 14},
        {IDOK, afxui::Control::DefPushButton, "Exit", 166, 7, 50, 14},
        {IDC_RICHEDIT_INFO, afxui::Control::RichEdit, "", 7, 25, 252, 252,
         ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    }});

const afxui::MenuTemplateRegistration registerRichInfoMenu({
    .id = IDR_MENU_REDIT,
    .items = {{0, "REdit", {{ID_REDIT_CUT, "Cut", {}}, {ID_REDIT_COPY, "Copy", {}}}}}});

// Texts posted to a window and not yet applied, so that a window destroyed before it got to
// them still frees them (the queued message is dropped for a window that is gone).
struct PendingTexts {
  std::mutex mutex;
  std::map<HWND, std::set<CString*>> byWindow;
};

PendingTexts& pendingTexts() {
  static PendingTexts p;
  return p;
}

// Takes a posted text back from the registry; the caller owns it afterwards.
CString* claimPosted(HWND window, LPARAM address) {
  auto* text = reinterpret_cast<CString*>(address);
  if (!text) return nullptr;
  PendingTexts& p = pendingTexts();
  std::lock_guard<std::mutex> lock(p.mutex);
  auto it = p.byWindow.find(window);
  if (it != p.byWindow.end()) {
    it->second.erase(text);
    if (it->second.empty()) p.byWindow.erase(it);
  }
  return text;
}

void freePending(HWND window) {
  std::set<CString*> texts;
  {
    PendingTexts& p = pendingTexts();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto it = p.byWindow.find(window);
    if (it == p.byWindow.end()) return;
    texts.swap(it->second);
    p.byWindow.erase(it);
  }
  for (CString* t : texts) delete t;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgRichInfoqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgRichInfoqv, CDialog)
  ON_BN_CLICKED(IDC_BTN_RESET, &CDlgRichInfoqv::OnBtnReset)
  ON_BN_CLICKED(IDC_BTN_UPDATE, &CDlgRichInfoqv::OnBtnUpdate)
  ON_BN_CLICKED(IDC_BTN_SAVE, &CDlgRichInfoqv::OnBtnSave)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(ID_REDIT_CUT, &CDlgRichInfoqv::OnReditCut)
  ON_COMMAND(ID_REDIT_COPY, &CDlgRichInfoqv::OnReditCopy)
  ON_WM_SIZE()
END_MESSAGE_MAP()

// The rich-edit control is part of the window layer, so nothing has to be loaded first.
CDlgRichInfoqv::CDlgRichInfoqv(CWnd* parent) : CDialog(IDD, parent) {}

CDlgRichInfoqv::~CDlgRichInfoqv() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgRichInfoqv::DestroyWindow() {
  HWND window = m_hWnd;
  BOOL destroyed = CDialog::DestroyWindow();
  if (window) freePending(window);
  return destroyed;
}

void CDlgRichInfoqv::adoptPostedText(HWND window, CString* text) {
  if (!text) return;
  PendingTexts& p = pendingTexts();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.byWindow[window].insert(text);
}

bool CDlgRichInfoqv::reclaimPostedText(HWND window, CString* text) {
  PendingTexts& p = pendingTexts();
  std::lock_guard<std::mutex> lock(p.mutex);
  auto it = p.byWindow.find(window);
  if (it == p.byWindow.end() || !it->second.erase(text)) return false;
  if (it->second.empty()) p.byWindow.erase(it);
  return true;
}

void CDlgRichInfoqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RICHEDIT_INFO, m_richEdit);
  DDX_Text(pDX, IDC_RICHEDIT_INFO, m_szInfo);
}

BOOL CDlgRichInfoqv::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_ICON_RICHINFO)), TRUE);
  refreshControl();
  return TRUE;
}

void CDlgRichInfoqv::refreshControl() {
  SetWindowText(m_szTitle);
  pushText();
}

void CDlgRichInfoqv::pushText() {
  UpdateData(FALSE);
  m_pushedInfo = m_szInfo;
  if (m_richEdit.GetSafeHwnd()) m_richEdit.GetWindowText(m_shownText);
}

void CDlgRichInfoqv::takeBackTyping() {
  if (!m_richEdit.GetSafeHwnd()) return;
  CString shown;
  m_richEdit.GetWindowText(shown);
  if (shown == m_shownText) return;
  // Text a worker appended while the control was not refreshed is kept after the typing.
  const int pushed = m_pushedInfo.GetLength();
  const CString appended = m_szInfo.Left(pushed) == m_pushedInfo ? m_szInfo.Mid(pushed) : CString();
  UpdateData(TRUE);
  m_szInfo += appended;
  if (appended.IsEmpty()) {
    m_pushedInfo = m_szInfo;
    m_shownText = shown;
  } else {
    pushText();
  }
}

int CDlgRichInfoqv::setInfo(CString text) {
  m_szInfo = text;
  refreshControl();
  return 1;
}

int CDlgRichInfoqv::addResults(CString text) {
  m_szInfo += text;
  refreshControl();
  return 1;
}

int CDlgRichInfoqv::update() {
  if (IsWindowVisible()) refreshControl();
  return 1;
}

void CDlgRichInfoqv::OnOK() { CDialog::OnOK(); }

void CDlgRichInfoqv::OnBtnReset() {
  m_szInfo.Empty();
  pushText();
}

void CDlgRichInfoqv::OnBtnUpdate() { pushText(); }

void CDlgRichInfoqv::OnBtnSave() {
  // What the window shows is saved: a note typed into it (the window's use as a note pad)
  // would otherwise be lost.
  takeBackTyping();
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"), this);
  if (dlg.DoModal() != IDOK) return;
  CString path = dlg.GetPathName();
  if (path.Find(CString(".doc")) < 0 && path.Find(CString(".txt")) < 0) path += ".doc";

  // A count of units (the text and its terminating zero), then the UTF-16LE units. Written
  // beside the target and renamed over it, so a failed save leaves the old file as it was.
  const int64_t count = static_cast<int64_t>(m_szInfo.GetLength()) + 1;
  std::vector<BYTE> bytes;
  bytes.reserve(8 + static_cast<size_t>(count) * 2);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<BYTE>(static_cast<uint64_t>(count) >> (8 * i)));
  const char16_t* units = m_szInfo.GetString();
  for (int i = 0; i < m_szInfo.GetLength(); ++i) {
    bytes.push_back(static_cast<BYTE>(units[i] & 0xFF));
    bytes.push_back(static_cast<BYTE>(units[i] >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);

  // A failed save is said, so the text is not taken for stored; the target is unchanged then.
  const bool saved = afx::saveFile(path, [&](CFile& file) {
    file.Write(bytes.data(), bytes.size());
    return true;
  });
  if (!saved) {
    CString text;
    text.Format("The file %s could not be saved!", path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
}

void CDlgRichInfoqv::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_REDIT)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

void CDlgRichInfoqv::OnReditCut() { m_richEdit.SendMessage(WM_CUT, 0, 0); }

void CDlgRichInfoqv::OnReditCopy() { m_richEdit.SendMessage(WM_COPY, 0, 0); }

void CDlgRichInfoqv::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_richEdit.GetSafeHwnd()) return;
  CRect rect;
  m_richEdit.GetWindowRect(&rect);
  ScreenToClient(&rect);
  rect.right = cx - 10;
  rect.bottom = cy - 10;
  m_richEdit.MoveWindow(&rect, FALSE);
  m_richEdit.Invalidate(FALSE);
}

LRESULT CDlgRichInfoqv::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnWndMsg(message, wParam, lParam, &result)) return result;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgRichInfoqv::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_RICHINFO_ADDTEXT) {
    if (CString* text = claimPosted(m_hWnd, static_cast<LPARAM>(wParam))) {
      m_szInfo += *text;
      delete text;
    }
    *result = 1;
    return TRUE;
  }
  if (message == WM_RICHINFO_SETTEXT) {
    if (CString* text = claimPosted(m_hWnd, static_cast<LPARAM>(wParam))) {
      m_szInfo = *text;
      delete text;
    }
    if (CString* title = claimPosted(m_hWnd, lParam)) {
      if (!title->IsEmpty()) m_szTitle = *title;
      delete title;
    }
    *result = 1;
    return TRUE;
  }
  return FALSE;
}
