// The "fMRI Process" dialog: its template, the lists of the two inputs and the result, and the
// Select and Average commands.
#include "anatomy/analysis_data_function_analyze/DlgfMRIProcess.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_function_analyze/ADFunctionAnalyzFace.h"
#include "anatomy/analysis_data_function_analyze/FunctionAverage.h"

#include "afxui/Menu.h"

#include <vector>

namespace {

using D = CDlgfMRIProcess;
using afxui::Control;

// Shows the volumes of two input items and of the last result in three lists, and averages the
// volumes selected in the inputs. bindItems stores the facade's data and picks the inputs, and
// refreshLists then carries everything into the list boxes, so the two run in that order.
// OnAverage gathers the selection, has a new item made in the shared item list, keeps it as the
// result and refreshes. Select, from the button or the context menu, goes back to the facade to
// open the selector.
constexpr DWORD kList =
    LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_MULTIPLESEL | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerFmriProcess({
    .id = D::IDD,
    .caption = "fMRI Process",
    .cx = 230,
    .cy = 232,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_FIRST_LIST, Control::ListBox, "", 7, 2, 79, 85, kList},
        {D::IDC_SECOND_LIST, Control::ListBox, "", 7, 110, 79, 85, kList},
        {D::IDC_RESULT_LIST, Control::ListBox, "", 142, 2, 81, 197, kList},
        {D::IDC_SELECT, Control::PushButton, "Select...", 94, 8, 41, 14, WS_TABSTOP},
        {D::IDC_MOVE_RIGHT, Control::PushButton, "Move Right", 94, 23, 41, 14, WS_TABSTOP},
        {D::IDC_MOVE_LEFT, Control::PushButton, "Move Left", 93, 38, 41, 14, WS_TABSTOP},
        {IDC_STATIC, Control::GroupBox, "Operator", 90, 55, 49, 105},
        {D::IDC_AVERAGE, Control::PushButton, "Average", 96, 63, 35, 14, WS_TABSTOP},
        {D::IDC_MOVE_DOWN, Control::PushButton, "Move Down", 7, 92, 38, 14, WS_TABSTOP},
        {D::IDC_BUTTON2, Control::PushButton, "Button2", 47, 92, 38, 14, WS_TABSTOP},
        {D::IDC_MOVE_RIGHT2, Control::PushButton, "Move Right", 90, 167, 41, 14, WS_TABSTOP},
        {D::IDC_MOVE_LEFT2, Control::PushButton, "Move Left", 90, 182, 41, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 20, 211, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 86, 211, 50, 14, WS_TABSTOP},
    }});

const afxui::MenuTemplateRegistration registerFmriListMenu(
    {.id = D::IDR_LIST_MENU, .items = {{0, "Edit", {{D::ID_SELECT, "Select...", {}}}}}});

// A COLORREF keeps red in its lowest byte, so 0xFF0000 is blue and 0x0000FF is red.
constexpr COLORREF kGreen = 0x00FF00, kBlue = 0xFF0000, kRed = 0x0000FF;

// The volumes of the selected entries of a list, in entry order.
void addSelectedVolumes(CListBox3DSurfaceMaker& list, std::vector<const CAnaDataqv*>& volumes) {
  // Fetched from the item once; the indices stored with the rows refer to this order.
  const std::vector<CAnaDataqv*> shown = fmri::volumesOfItem(list.boundItem());
  for (int row = 0; row < list.GetCount(); ++row) {
    if (list.GetSel(row) <= 0) continue;
    // The volume comes from the row's item data, not from the row number, so the two need not
    // agree.
    const size_t index = static_cast<size_t>(list.GetItemData(row));
    // Skips an index beyond the item's present volumes. It also catches an error result of -1,
    // which becomes a huge value as size_t.
    if (index < shown.size()) volumes.push_back(shown[index]);
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgfMRIProcess, CDialog)

BEGIN_MESSAGE_MAP(CDlgfMRIProcess, CDialog)
  ON_BN_CLICKED(CDlgfMRIProcess::IDC_SELECT, &CDlgfMRIProcess::OnSelect)
  ON_BN_CLICKED(CDlgfMRIProcess::IDC_AVERAGE, &CDlgfMRIProcess::OnAverage)
  ON_BN_CLICKED(CDlgfMRIProcess::IDC_MOVE_LEFT, &CDlgfMRIProcess::OnMoveLeft)
  ON_COMMAND(CDlgfMRIProcess::ID_SELECT, &CDlgfMRIProcess::OnSelect)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDlgfMRIProcess::CDlgfMRIProcess() : CDialog(IDD, nullptr) {}

CDlgfMRIProcess::~CDlgfMRIProcess() {
  // Destroys the window while the three list members attached to it still exist.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CDlgfMRIProcess::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RESULT_LIST, m_listResult);
  DDX_Control(pDX, IDC_SECOND_LIST, m_listSecond);
  DDX_Control(pDX, IDC_FIRST_LIST, m_listFirst);
}

void CDlgfMRIProcess::bindItems(CPtrArray* items, CADFunctionAnalyzFace* face, CWnd* notify, int* tag) {
  // Has to run before m_pItems is overwritten, since the comparison needs the old list. Binding
  // the same list again keeps the result on show.
  if (items != m_pItems) m_pResult = nullptr;
  m_pItems = items;
  m_pFace = face;
  m_pNotify = notify;
  m_pTag = tag;
  // With one item in the list the first input is set and the second is null; with an empty or null
  // list both are null.
  m_pFirst = items != nullptr && items->GetSize() >= 1 ? items->GetAt(0) : nullptr;
  m_pSecond = items != nullptr && items->GetSize() >= 2 ? items->GetAt(1) : nullptr;
}

void CDlgfMRIProcess::refreshLists() {
  if (GetSafeHwnd() == nullptr) return;
  // The lists get their owners and colours before their items. Green marks the first input, blue
  // the second and red the result.
  m_listFirst.setOwners(m_pTag, m_pNotify, m_pFace, m_pItems, kGreen);
  m_listSecond.setOwners(m_pTag, m_pNotify, m_pFace, m_pItems, kBlue);
  m_listResult.setOwners(m_pTag, m_pNotify, m_pFace, m_pItems, kRed);
  m_listFirst.bindItem(m_pFirst);
  m_listSecond.bindItem(m_pSecond);
  m_listResult.bindItem(m_pResult);
  UpdateData(FALSE);
  m_listFirst.Invalidate();
  m_listSecond.Invalidate();
  m_listResult.Invalidate();
}

void CDlgfMRIProcess::OnSelect() {
  // A null item list needs no test here, because the facade returns 0 for it without showing
  // anything.
  if (m_pFace != nullptr) m_pFace->showAnaDataListDlg(m_pItems, m_pNotify, m_pTag);
}

void CDlgfMRIProcess::OnMoveLeft() {}

void CDlgfMRIProcess::OnContextMenu(CWnd* wnd, CPoint point) {
  if (wnd == nullptr) return;
  const HWND target = wnd->GetSafeHwnd();
  // Only the three lists have this menu; a right click on any other window is ignored.
  if (target != m_listFirst.GetSafeHwnd() && target != m_listSecond.GetSafeHwnd() &&
      target != m_listResult.GetSafeHwnd())
    return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_LIST_MENU)) return;
  // Naming this dialog as the menu's owner sends the chosen command to its own message map, where
  // ID_SELECT runs the same handler as the button.
  if (CMenu* edit = menu.GetSubMenu(0)) edit->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

void CDlgfMRIProcess::OnAverage() {
  int selected = 0;
  // A null input contributes nothing to the count. Selecting two volumes in the first list and one
  // in the second gives 3, while a selection in the result list is not counted.
  if (m_pFirst != nullptr) selected += m_listFirst.GetSelCount();
  if (m_pSecond != nullptr) selected += m_listSecond.GetSelCount();
  if (selected <= 0) {
    AfxMessageBox("Please make selection first!");
    return;
  }
  std::vector<const CAnaDataqv*> volumes;
  // Volumes of the first input go in before those of the second, each in row order.
  if (m_pFirst != nullptr) addSelectedVolumes(m_listFirst, volumes);
  if (m_pSecond != nullptr) addSelectedVolumes(m_listSecond, volumes);
  // The mean goes to the first input's volume list, as the volume processor hands a volume it
  // makes to the first list.
  CFaceAnaDataqv* owner = fmri::volumeListOfItem(m_pFirst);
  // Falls back to the second input when the first is null or yields no volume list.
  if (owner == nullptr) owner = fmri::volumeListOfItem(m_pSecond);
  C3DSurfaceMakerqv* made = fmri::averageIntoNewItem(volumes, owner, m_pItems);
  // When no item was made, the previous result stays bound and the lists keep their selections.
  if (made == nullptr) return;
  // Must be set before the refresh, which binds the result list to m_pResult. The inputs keep
  // their items, since bindItems is not called here.
  m_pResult = made;
  refreshLists();
}
