// The virtual spectrum manager window: its template, the list of spectra, and the commands that
// delete, show, hide and edit them. Its context menu is the virtual wave manager's sensor menu.
#include "virtual_sensors/virtual_sensor_data/DlgVirtSpctmManager.h"

#include "afxui/Menu.h"
#include "virtual_sensors/virtual_sensor_data/DlgParam4VirtSns.h"
#include "virtual_sensors/virtual_sensor_data/DlgVirtWaveManager.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

namespace {

using D = CDlgVirtSpctmManager;
using afxui::Control;

// One menu resource and one pair of icons for both managers.
static_assert(D::IDR_MENU_VIRTSNS == virtwavemanager::IDR_MENU_SENSOR && D::IDI_MANAGER == virtwavemanager::IDI_MANAGER &&
              D::IDI_HIDDEN == virtwavemanager::IDI_HIDDEN && D::IDI_SHOWN == virtwavemanager::IDI_SHOWN);
// The menu is registered with the wave manager's command ids, while this window's message map uses
// its own constants. If a pair differed, the menu item would no longer reach its handler here.
static_assert(D::ID_SOURCE_EDIT == virtwavemanager::IDM_SOURCE_EDIT &&
              D::ID_SOURCE_DELETE == virtwavemanager::IDM_SOURCE_DELETE && D::ID_SOURCE_HIDE == virtwavemanager::IDM_HIDE &&
              D::ID_SOURCE_SHOW == virtwavemanager::IDM_SHOW);

const afxui::DialogTemplateRegistration registerVirtSpctmManager({
    .id = D::IDD,
    .caption = "Virtual Spectrum Manager",
    .cx = 471,
    .cy = 175,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDOK, Control::DefPushButton, "Exit", 243, 1, 40, 14},
        {D::IDC_LIST_VIRTSPCTM, Control::ListView, "", 7, 21, 449, 147, LVS_REPORT | WS_BORDER},
        {D::IDC_CHECK_DYNAMIC, Control::CheckBox, "Dynamic...", 4, 4, 43, 10},
        {D::IDC_BTN_APPLY, Control::PushButton, "Apply...", 151, 1, 40, 14},
        {D::IDC_BTN_DELETE, Control::PushButton, "Delete...", 59, 1, 40, 14},
        {D::IDC_BTN_REFRESH, Control::PushButton, "Refresh", 197, 1, 40, 14},
        {D::IDC_BTN_CLEANALL, Control::PushButton, "Clean All...", 105, 1, 40, 14},
    }});

CString coordinate(double v) {
  CString s;
  s.Format("%f", v);
  return s;
}

}  // namespace

IMPLEMENT_DYNAMIC(CListVirtSpctmDataset, CListCtrl)

CListVirtSpctmDataset::~CListVirtSpctmDataset() {
  // The control is detached from both image lists before they are deleted, so it is not left
  // holding handles to freed images.
  SetImageList(nullptr, LVSIL_SMALL);
  SetImageList(nullptr, LVSIL_NORMAL);
  delete m_pSmallImages;
  delete m_pLargeImages;
  DestroyWindow();
}

void CListVirtSpctmDataset::initImages() {
  // Makes one list per size and leaves an existing one alone, so a repeated call only attaches
  // again. The order of the two Add calls fixes the image numbers: hidden becomes 0 and shown
  // becomes 1, the values insertRow passes.
  const auto make = [](CImageList*& images, int size) {
    if (images) return;
    images = new CImageList;
    images->Create(size, size, ILC_COLOR4, 0, 1);
    images->Add(afxui::loadIcon(D::IDI_HIDDEN));
    images->Add(afxui::loadIcon(D::IDI_SHOWN));
  };
  make(m_pLargeImages, 32);
  make(m_pSmallImages, 16);
  SetImageList(m_pLargeImages, LVSIL_NORMAL);
  SetImageList(m_pSmallImages, LVSIL_SMALL);
}

void CListVirtSpctmDataset::initColumns() {
  // Deleting column 0 moves the others down by one, so the loop ends when no column is left. This
  // lets the function run again without doubling the headings.
  while (DeleteColumn(0)) {
  }
  static const char* const kColumns[] = {"Name", "Sample", "Xp", "Yp", "Zp", "Xo", "Yo", "Zo"};
  for (int c = 0; c < 8; ++c) InsertColumn(c, kColumns[c], LVCFMT_LEFT, 90, c);
}

// Needs the columns from initColumns: column 1 takes the sample count, 2 to 4 the location and 5
// to 7 the direction.
void CListVirtSpctmDataset::insertRow(INT64 i) {
  if (!m_pSet || i < 0 || i >= m_pSet->getTotalVirtChnlSpctm()) return;
  CVirtChnlSpctmqv* s = m_pSet->getVirtChnlSpctm(i);
  if (!s) return;
  const int row = InsertItem(static_cast<int>(i), s->displayName, s->shown == 1 ? 1 : 0);
  if (row < 0) return;
  // The row can differ from i. A list view appends when the requested position is past its end, so
  // with entry 1 empty, entry 2 asks for row 2 and gets row 1. setSelectedShown relies on this
  // stored row to find the spectrum again.
  s->listRow = row;
  CString samples;
  samples.Format("%I64d", s->timePoints);
  SetItemText(row, 1, samples);
  // A spectrum without a parameter record still gets its row, with name and sample count but empty
  // coordinates.
  if (!s->param) return;
  for (int k = 0; k < 3; ++k) {
    SetItemText(row, 2 + k, coordinate(s->param->location[k]));
    SetItemText(row, 5 + k, coordinate(s->param->direction[k]));
  }
}

// Rows are emptied even when no set is bound. The selection is lost with them, so code that needs
// it has to read it before calling this.
void CListVirtSpctmDataset::refill() {
  DeleteAllItems();
  if (!m_pSet) return;
  for (INT64 i = 0; i < m_pSet->getTotalVirtChnlSpctm(); ++i) insertRow(i);
}

IMPLEMENT_DYNAMIC(CDlgVirtSpctmManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVirtSpctmManager, CDialogEx)
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_BN_CLICKED(IDC_BTN_REFRESH, &CDlgVirtSpctmManager::OnBtnRefresh)
  ON_BN_CLICKED(IDC_BTN_DELETE, &CDlgVirtSpctmManager::OnBtnDelete)
  ON_BN_CLICKED(IDC_BTN_CLEANALL, &CDlgVirtSpctmManager::OnBtnCleanAll)
  ON_COMMAND(ID_SOURCE_EDIT, &CDlgVirtSpctmManager::OnSourceEdit)
  ON_COMMAND(ID_SOURCE_DELETE, &CDlgVirtSpctmManager::OnBtnDelete)
  ON_COMMAND(ID_SOURCE_HIDE, &CDlgVirtSpctmManager::OnSourceHide)
  ON_COMMAND(ID_SOURCE_SHOW, &CDlgVirtSpctmManager::OnSourceShow)
END_MESSAGE_MAP()

CDlgVirtSpctmManager::CDlgVirtSpctmManager() : CDialogEx(IDD, nullptr) {}

CDlgVirtSpctmManager::~CDlgVirtSpctmManager() {
  if (m_hWnd) DestroyWindow();
}

void CDlgVirtSpctmManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST_VIRTSPCTM, m_list);
  DDX_Check(pDX, IDC_CHECK_DYNAMIC, m_dynamic);
}

BOOL CDlgVirtSpctmManager::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_MANAGER)), TRUE);
  m_list.SetExtendedStyle(LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE);
  // The base call comes first because its exchange attaches m_list to the control through
  // DDX_Control; columns and images need that window.
  m_list.initColumns();
  m_list.initImages();
  UpdateData(FALSE);
  return TRUE;
}

// The window's commands use one pointer and the list's rows the other, so both must change
// together. Rows already in the list stay until refillList runs.
void CDlgVirtSpctmManager::bindSet(CFaceVirtChnlSpctmqv* set) {
  m_pSet = set;
  m_list.m_pSet = set;
}

void CDlgVirtSpctmManager::refillList() {
  CWaitCursor wait;
  m_list.refill();
}

// Both overrides leave out the base call, which would end the dialog. Hiding keeps the window, its
// columns and its rows for the next showing.
void CDlgVirtSpctmManager::OnOK() { ShowWindow(SW_HIDE); }
void CDlgVirtSpctmManager::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgVirtSpctmManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  virtwavemanager::fitList(*this, m_list, cx, cy);
}

// The sensor menu opens over the list only.
void CDlgVirtSpctmManager::OnContextMenu(CWnd* window, CPoint point) {
  if (!m_pSet || !window || window->GetSafeHwnd() != m_list.GetSafeHwnd()) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_VIRTSNS)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    // The current index is checked against the set's size before use, since an index outside it
    // means that there is no current spectrum.
    const INT64 index = m_pSet->getCurrentIndex();
    const CVirtChnlSpctmqv* current =
        index >= 0 && index < m_pSet->getTotalVirtChnlSpctm() ? m_pSet->getVirtChnlSpctm(index) : nullptr;
    if (current) {
      popup->EnableMenuItem(ID_SOURCE_SHOW, MF_BYCOMMAND | MF_ENABLED);
      popup->CheckMenuItem(ID_SOURCE_SHOW, MF_BYCOMMAND | (current->shown == 1 ? MF_CHECKED : MF_UNCHECKED));
    } else {
      // Only Show depends on the current spectrum; its check mark tells whether that spectrum is
      // shown. The Hide and Show commands themselves act on the selected rows, which may be
      // others.
      popup->EnableMenuItem(ID_SOURCE_SHOW, MF_BYCOMMAND | MF_GRAYED);
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  menu.DestroyMenu();
}

void CDlgVirtSpctmManager::OnBtnRefresh() {
  refillList();
  UpdateData(FALSE);
}

void CDlgVirtSpctmManager::deleteCurrent() {
  if (!m_pSet) return;
  const INT64 index = m_pSet->getCurrentIndex();
  // The entry is looked up first so that an index out of range or an empty entry ends here,
  // without a deletion or a refill.
  const CVirtChnlSpctmqv* s = index >= 0 && index < m_pSet->getTotalVirtChnlSpctm() ? m_pSet->getVirtChnlSpctm(index)
                                                                                      : nullptr;
  if (!s) return;
  m_pSet->deleteVirtChnlSpctm(index);
  // The rows after the deleted one move up, so every stored list row has to be assigned anew.
  refillList();
}

void CDlgVirtSpctmManager::OnBtnDelete() { deleteCurrent(); }

void CDlgVirtSpctmManager::OnBtnCleanAll() {
  if (!m_pSet) return;
  m_pSet->cleanVirtSpctm();
  refillList();
}

// The dialog edits the parameter record in place through a borrowed pointer. Its name and shown
// flag are the record's own; the row's text and icon come from the spectrum's displayName and
// shown. After OK the rows are rebuilt to show the new coordinates.
void CDlgVirtSpctmManager::OnSourceEdit() {
  if (!m_pSet) return;
  const INT64 index = m_pSet->getCurrentIndex();
  if (index < 0 || index >= m_pSet->getTotalVirtChnlSpctm()) return;
  CVirtChnlSpctmqv* s = m_pSet->getVirtChnlSpctm(index);
  if (!s) return;
  CDlgParam4VirtSns dlg(this);
  dlg.param = s->param;
  if (dlg.DoModal() == IDOK) refillList();
}

// Goes through the set rather than the rows and matches them by the stored list row. All selection
// states are read before refillList, which clears them.
void CDlgVirtSpctmManager::setSelectedShown(int shown) {
  if (!m_pSet) return;
  for (INT64 i = 0; i < m_pSet->getTotalVirtChnlSpctm(); ++i) {
    CVirtChnlSpctmqv* s = m_pSet->getVirtChnlSpctm(i);
    // A stored row can be negative or beyond the present rows, for instance for a spectrum that
    // has not been listed yet; such entries keep their flag.
    if (!s || s->listRow < 0 || s->listRow >= m_list.GetItemCount()) continue;
    if (m_list.GetItemState(s->listRow, LVIS_SELECTED) & LVIS_SELECTED) s->shown = shown;
  }
  refillList();
}
