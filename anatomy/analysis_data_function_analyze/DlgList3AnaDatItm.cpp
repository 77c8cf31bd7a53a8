// The "Selector" dialog: its template, its context menu and the Show and Average commands.
#include "anatomy/analysis_data_function_analyze/DlgList3AnaDatItm.h"

#include "anatomy/analysis_data_function_analyze/FunctionAverage.h"

#include "afxui/Menu.h"

#include <vector>

namespace {

using D = CDlgList3AnaDatItm;
using afxui::Control;

// Lists the bound data items, and averages the chosen ones into a new item on request. The facade
// sets the item list, window and tag and then calls fillList, which passes them to the list box.
// Right-clicking the list opens a menu whose commands return to this dialog as OnShow and
// OnAverage. The list allows multiple selection, which OnAverage reads row by row.
constexpr DWORD kList = LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_MULTIPLESEL | WS_VSCROLL | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerSelector({
    .id = D::IDD,
    .caption = "Selector",
    .cx = 108,
    .cy = 200,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_ITEM_LIST, Control::ListBox, "", 7, 0, 92, 178, kList},
        {IDOK, Control::DefPushButton, "OK", 7, 182, 44, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 55, 182, 44, 14, WS_TABSTOP},
    }});

// The commands sit one level down, under "Edit", which is why OnContextMenu takes submenu 0 before
// showing anything.
const afxui::MenuTemplateRegistration registerSelectorMenu(
    {.id = D::IDR_LIST_MENU, .items = {{0, "Edit", {{D::ID_SHOW, "Show...", {}}, {D::ID_AVERAGE, "Average...", {}}}}}});

constexpr COLORREF kGreen = 0x00FF00;

}  // namespace

IMPLEMENT_DYNAMIC(CDlgList3AnaDatItm, CDialog)

BEGIN_MESSAGE_MAP(CDlgList3AnaDatItm, CDialog)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(CDlgList3AnaDatItm::ID_SHOW, &CDlgList3AnaDatItm::OnShow)
  ON_COMMAND(CDlgList3AnaDatItm::ID_AVERAGE, &CDlgList3AnaDatItm::OnAverage)
END_MESSAGE_MAP()

CDlgList3AnaDatItm::CDlgList3AnaDatItm() : CDialog(IDD, nullptr) {}

CDlgList3AnaDatItm::~CDlgList3AnaDatItm() {
  // Destroys the window here, while m_list and the rest of the dialog still exist.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CDlgList3AnaDatItm::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ITEM_LIST, m_list);
}

void CDlgList3AnaDatItm::fillList() {
  // Without a window the list box is not attached yet, so there is nothing to fill.
  if (GetSafeHwnd() == nullptr) return;
  m_list.setOwners(m_pTag, m_pNotify, kGreen);
  m_list.bindItems(m_pItems);
  m_list.Invalidate();
}

void CDlgList3AnaDatItm::OnContextMenu(CWnd* wnd, CPoint point) {
  // The menu belongs to the list only; a right click elsewhere in the dialog is ignored.
  if (wnd == nullptr || wnd->GetSafeHwnd() != m_list.GetSafeHwnd()) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_LIST_MENU)) return;
  if (CMenu* edit = menu.GetSubMenu(0)) edit->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

void CDlgList3AnaDatItm::OnShow() {
  if (m_pItems != nullptr && m_pItems->GetSize() > 0 && m_pNotify != nullptr) m_pNotify->InvalidateRect(nullptr, FALSE);
}

void CDlgList3AnaDatItm::OnAverage() {
  if (m_pItems == nullptr || m_pItems->GetSize() <= 1) return;
  std::vector<INT_PTR> chosen;
  // Bounded by both counts, because the item list can change after the list box was filled. With
  // rows 0 and 2 of three selected, chosen is {0, 2}; with none selected it becomes {0, 1, 2}.
  for (INT_PTR i = 0; i < m_pItems->GetSize() && i < m_list.GetCount(); ++i)
    if (m_list.GetSel(static_cast<int>(i)) > 0) chosen.push_back(i);
  if (chosen.empty())
    for (INT_PTR i = 0; i < m_pItems->GetSize(); ++i) chosen.push_back(i);
  std::vector<const CAnaDataqv*> volumes;
  CFaceAnaDataqv* owner = nullptr;
  for (INT_PTR i : chosen) {
    void* item = m_pItems->GetAt(i);
    volumes.push_back(fmri::currentVolumeOfItem(item));
    // The first chosen item that yields a volume list supplies the owner of the mean; later ones
    // are not asked.
    if (owner == nullptr) owner = fmri::volumeListOfItem(item);
  }
  // The list box is refilled only when an item was made, so that the new entry appears.
  if (fmri::averageIntoNewItem(volumes, owner, m_pItems) != nullptr) fillList();
}
