// The trigger manager window: class list, point list, renaming, deleting and statistics.
#include "core/markers/DlgTrigManager.h"

#include "afx/MessageBox.h"
#include "core/markers/MarkerManager.h"
#include "core/markers/TrigResources.h"
#include "ui/RichInfo.h"

namespace {

// Each control gives its id, kind, text, x, y, width, height and optional style. The list starts
// below the single row of buttons and boxes, and OnSize stretches only the list.
const afxui::DialogTemplateRegistration registerTrigManager({
    .id = IDD_TRIG_MANAGER,
    .caption = "Trigger Manager",
    .cx = 657,
    .cy = 245,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {IDC_TRIG_LIST, afxui::Control::ListView, "List1", 5, 19, 644, 219, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
        {IDC_TRIG_DELETE_IN_RANGE, afxui::Control::PushButton, "Delete Trig in Point...", 312, 2, 83, 14},
        {IDC_TRIG_NAME, afxui::Control::Edit, "", 264, 3, 42, 14, ES_AUTOHSCROLL},
        {IDC_TRIG_POINT_MIN, afxui::Control::Edit, "", 446, 2, 43, 14},
        {IDC_TRIG_CLASS_COMBO, afxui::Control::DropDown, "", 5, 2, 81, 175, WS_VSCROLL},
        {IDC_TRIG_UPDATE, afxui::Control::PushButton, "Update", 138, 2, 45, 14},
        {IDC_TRIG_PARAMETERS, afxui::Control::PushButton, "Parameters", 90, 2, 45, 14},
        {IDC_TRIG_APPLY, afxui::Control::PushButton, "Apply...", 186, 2, 45, 14},
        {IDC_STATIC, afxui::Control::Text, "Name", 237, 4, 20, 8},
        {IDC_STATIC, afxui::Control::Text, "Point Min", 404, 4, 33, 8},
        {IDC_STATIC, afxui::Control::Text, "Point Max", 495, 4, 33, 8},
        {IDC_TRIG_POINT_MAX, afxui::Control::Edit, "", 532, 2, 43, 14},
    }});

// The outer entry only holds the popup, which OnContextMenu fetches as submenu 0. Its command ids
// reach their handlers through the message map.
const afxui::MenuTemplateRegistration registerTrigMenu({
    .id = IDR_TRIG_MENU,
    .items = {{0, "TriggerM", {{IDM_TRIG_DELETE, "Delete", {}}, {0, "", {}}, {IDM_TRIG_PARAMETERS, "Trigger Parameters", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgTrigManager, CDialog)

BEGIN_MESSAGE_MAP(CDlgTrigManager, CDialog)
  ON_CBN_SELCHANGE(IDC_TRIG_CLASS_COMBO, &CDlgTrigManager::OnSelchangeMarkerCombo)
  ON_BN_CLICKED(IDC_TRIG_APPLY, &CDlgTrigManager::OnBnClickedApply)
  ON_BN_CLICKED(IDC_TRIG_DELETE_IN_RANGE, &CDlgTrigManager::OnBnClickedDeleteInRange)
  ON_BN_CLICKED(IDC_TRIG_UPDATE, &CDlgTrigManager::OnBnClickedUpdate)
  ON_BN_CLICKED(IDC_TRIG_PARAMETERS, &CDlgTrigManager::OnBnClickedParameters)
  ON_COMMAND(IDM_TRIG_PARAMETERS, &CDlgTrigManager::OnBnClickedParameters)
  ON_COMMAND(IDM_TRIG_DELETE, &CDlgTrigManager::OnDeleteSelectedTriggers)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_TRIG_LIST, &CDlgTrigManager::OnItemchangedTriggerList)
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDlgTrigManager::CDlgTrigManager(CWnd* parent) : CDialog(IDD, parent), m_strName("Unknown") {}

// Runs in both directions. With UpdateData(TRUE), text that is not a valid number in a range box
// makes the call return FALSE, which the rename and range delete handlers check before acting.
void CDlgTrigManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TRIG_LIST, m_listTrig);
  DDX_Control(pDX, IDC_TRIG_CLASS_COMBO, m_comboMarker);
  DDX_Text(pDX, IDC_TRIG_NAME, m_strName);
  DDX_Text(pDX, IDC_TRIG_POINT_MIN, m_nPtMin);
  DDX_Text(pDX, IDC_TRIG_POINT_MAX, m_nPtMax);
}

BOOL CDlgTrigManager::OnInitDialog() {
  // Must come first: the base class runs the data exchange that attaches m_listTrig to its window,
  // and the calls below need that window.
  CDialog::OnInitDialog();
  SetIcon(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TRIG_MANAGER)), TRUE);
  m_listTrig.ModifyStyle(LVS_SMALLICON, LVS_REPORT | LVS_ALIGNLEFT);
  m_listTrig.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
  m_listTrig.insertColumns();
  UpdateData(FALSE);
  return TRUE;
}

// Returns the manager's current class, or null without a manager or classes. The index is clamped
// in a local copy only: with three classes, 7 gives the last and -1 the first, while
// m_nCurrentMark stays as it was.
CMarkerDataqv* CDlgTrigManager::currentMarker() const {
  if (!m_pMarkerManager) return nullptr;
  const int n = m_pMarkerManager->getTotalMarkqv();
  if (n == 0) return nullptr;
  int i = m_pMarkerManager->m_nCurrentMark;
  i = i < 0 ? 0 : (i >= n ? n - 1 : i);
  return m_pMarkerManager->markerAt(i);
}

// The list keeps a plain pointer to its class, which may have been removed from the manager since.
// The pointer is therefore only compared with the manager's entries, and never dereferenced here,
// before it is handed out. Handlers that act on the displayed points go through this method.
CMarkerDataqv* CDlgTrigManager::shownMarker() {
  CMarkerDataqv* shown = m_listTrig.m_pMarker;
  if (!shown) return nullptr;
  if (m_pMarkerManager) {
    for (void* v : m_pMarkerManager->m_arrMarkers) {
      if (v == shown) return shown;
    }
  }
  // The pointer is cleared before the redraw so that the list does not read a class the manager no
  // longer holds.
  m_listTrig.m_pMarker = nullptr;
  m_listTrig.showMarkedPoints();
  return nullptr;
}

int CDlgTrigManager::fillMarkerCombo() {
  m_comboMarker.ResetContent();
  if (!m_pMarkerManager) return 0;
  const int n = m_pMarkerManager->getTotalMarkqv();
  if (n == 0) {
    m_comboMarker.SetCurSel(0);
    return 0;
  }
  for (void* v : m_pMarkerManager->m_arrMarkers) {
    if (v) m_comboMarker.AddString(static_cast<CMarkerDataqv*>(v)->m_strName);
  }
  // A reference, so unlike in currentMarker the clamped index is written back to the manager.
  int& current = m_pMarkerManager->m_nCurrentMark;
  current = current < 0 ? 0 : (current >= n ? n - 1 : current);
  // Selecting from code sends no CBN_SELCHANGE, so OnSelchangeMarkerCombo does not run as a
  // result.
  m_comboMarker.SetCurSel(current);
  return 1;
}

int CDlgTrigManager::showCurrentMarker() {
  // Comes first because it also brings the manager's index into range. The final UpdateData(FALSE)
  // then shows the name and rewrites the range boxes from their members.
  fillMarkerCombo();
  CMarkerDataqv* cls = currentMarker();
  if (cls) m_strName = cls->m_strName;
  m_listTrig.m_pMarker = cls;
  m_listTrig.showMarkedPoints();
  UpdateData(FALSE);
  return 1;
}

void CDlgTrigManager::OnBnClickedUpdate() { showCurrentMarker(); }

void CDlgTrigManager::OnSelchangeMarkerCombo() {
  const int sel = m_comboMarker.GetCurSel();
  // GetCurSel gives -1 when nothing is selected, and with fewer than two entries there is no other
  // class to switch to.
  if (sel < 0 || m_comboMarker.GetCount() < 2 || !m_pMarkerManager) return;
  const int n = m_pMarkerManager->getTotalMarkqv();
  if (n == 0) return;
  m_pMarkerManager->m_nCurrentMark = sel >= n ? n - 1 : sel;
  CMarkerDataqv* cls = m_pMarkerManager->markerAt(m_pMarkerManager->m_nCurrentMark);
  m_listTrig.m_pMarker = cls;
  m_listTrig.showMarkedPoints();
  if (cls) {
    m_strName = cls->m_strName;
    // Sets the name box alone; UpdateData(FALSE) would also overwrite what was typed into the
    // range boxes.
    SetDlgItemText(IDC_TRIG_NAME, m_strName);
  }
}

void CDlgTrigManager::OnBnClickedApply() {
  if (!UpdateData(TRUE)) return;
  // Renames the manager's current class. The refill that follows puts the new name into the class
  // box and restores the selection.
  if (CMarkerDataqv* cls = currentMarker()) cls->m_strName = m_strName;
  fillMarkerCombo();
}

void CDlgTrigManager::OnBnClickedDeleteInRange() {
  if (AfxMessageBox("This function will delete <junk trigger in a point range> permanently, would you like to "
                    "continue?",
                    MB_YESNO) != IDYES) {
    return;
  }
  // The range is read only after the user has agreed, and an invalid number ends the handler
  // before anything is deleted.
  if (!UpdateData(TRUE)) return;
  CMarkerDataqv* cls = currentMarker();
  if (!cls) return;
  cls->deleteMarker4TrgPtRng(m_nPtMin, m_nPtMax);
  // The deletion applies to the manager's current class, which may not be the one on display, so
  // the list is switched to it.
  m_listTrig.m_pMarker = cls;
  m_listTrig.showMarkedPoints();
}

// Builds the text without opening a window. With no displayed class it returns false and leaves
// both strings untouched.
bool CDlgTrigManager::trigShiftInfo(CString& text, CString& title) {
  CMarkerDataqv* cls = shownMarker();
  if (!cls) return false;
  double minTime = 0, maxTime = 0, meanTime = 0;
  __int64 minPt = 0, maxPt = 0, meanPt = 0;
  // This call fills the six values used below, so it must run before the formatting. It passes
  // them as min, max, mean, while the text prints min, mean, max.
  const CString report = cls->getTrgPtsShiftTimeInfoStd(minTime, maxTime, meanTime, minPt, maxPt, meanPt);
  text.Format("Trigger shift time (ms)(min mean max):   %f %f %f \n", minTime, meanTime, maxTime);
  text.AppendFormat("Trigger shift points:   %I64d %I64d %I64d \n", minPt, meanPt, maxPt);
  text += report;
  title.Format("%s trigger parameters", cls->m_strName);
  return true;
}

void CDlgTrigManager::showTrigShiftInfo() {
  CString text, title;
  if (!trigShiftInfo(text, title)) return;
  CRichInfoqv info;
  info.showRichInfo(text, title);
}

void CDlgTrigManager::OnBnClickedParameters() { showTrigShiftInfo(); }

void CDlgTrigManager::OnDeleteSelectedTriggers() {
  CMarkerDataqv* cls = shownMarker();
  if (!cls) return;
  // The index advances only when a point is kept, because a deletion moves the next point into
  // slot j. With points 1 and 2 selected, deleting 1 brings the old 2 to index 1, where the next
  // pass checks it.
  for (INT_PTR j = 0; j < cls->m_arrMarkPts.GetSize();) {
    MarkTrigClass* p = cls->pointAt(j);
    // listId is the point's row in the list; the bounds check skips points without a valid row.
    const bool selected = p && p->listId >= 0 && p->listId < m_listTrig.GetItemCount() &&
                          m_listTrig.GetItemState(static_cast<int>(p->listId), LVIS_SELECTED) != 0;
    if (selected) {
      cls->deleteMarker(j);
    } else {
      ++j;
    }
  }
  // Redrawn once, after the loop: selection is looked up by row, so the rows must stay put while
  // points are being deleted.
  m_listTrig.showMarkedPoints();
}

void CDlgTrigManager::OnItemchangedTriggerList(NMHDR* header, LRESULT* result) {
  UpdateData(TRUE);
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if (CMarkerDataqv* cls = shownMarker()) {
    for (INT_PTR i = 0; i < cls->m_arrMarkPts.GetSize(); ++i) {
      const MarkTrigClass* p = cls->pointAt(i);
      // The notification carries a list row, not an array index, so the point is found through its
      // listId and its index becomes the current point.
      if (p && p->listId == change->iItem) {
        cls->m_nCurrentPt = i;
        break;
      }
    }
  }
  *result = 1;
}

void CDlgTrigManager::OnContextMenu(CWnd* /*window*/, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_TRIG_MENU)) return;
  // Passing this as owner sends the chosen command to the dialog's message map. The popup belongs
  // to menu and is destroyed with it.
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, this);
  menu.DestroyMenu();
}

void CDlgTrigManager::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before the list control has been
  // attached.
  if (!m_listTrig.GetSafeHwnd()) return;
  CRect r;
  m_listTrig.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, but MoveWindow expects those of the dialog's client
  // area.
  ScreenToClient(&r);
  // The top left corner stays fixed and a margin of 10 remains at the right and bottom. With cx =
  // 800 and r.left = 8 the width is 782, so the right edge is at 790.
  m_listTrig.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
}

BOOL CDlgTrigManager::PreTranslateMessage(MSG* pMsg) {
  // Only a Delete pressed in the point list deletes: pressed while editing the name, the range or
  // the class box it would silently delete a marked point.
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && pMsg->hwnd &&
      pMsg->hwnd == m_listTrig.GetSafeHwnd()) {
    if (CMarkerDataqv* cls = shownMarker()) {
      cls->deleteMarker(-1);
      m_listTrig.showMarkedPoints();
    }
  }
  // The key press still goes on to the base class, even after a deletion.
  return CDialog::PreTranslateMessage(pMsg);
}
