// The source coherence manager with its item list, and the coherence item editor.
#include "source/source_coherence/DlgSrcCohManager.h"

#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"

#include "afxui/Menu.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

using afxui::Control;

// Shows the coherence items of one set as rows of a report list and lets the user step slices,
// filter, edit, delete, show and hide them. The manager dialog takes the commands and its list
// control applies them to the set or its items, mostly ending in fillList, which rebuilds the
// rows. A rebuild stores each item's row number in listRowId, and selection, deletion and dynamic
// mode find items through that number, so it must match the rows on screen. The editor holds
// copies of one item's values and writes them back on Apply or OK.
enum : int {
  IDC_PREVIOUS = 3, IDC_NEXT = 4,
  IDC_LIST = 4010, IDC_DYNAMIC = 4013, IDC_FILTER = 4014, IDC_THRESHOLD = 4015, IDC_APPLY = 4016,
  IDC_CUT_LOW = 4017, IDC_ACT_SLICE = 4018,
  // The toolbar buttons and the popup menu share these command ids. BN_CLICKED is 0, the same code
  // a menu command carries, so one ON_COMMAND entry serves both.
  ID_SOURCE_EDIT = 32771, ID_SOURCE_DELETE = 32772, ID_SHOW = 32773, ID_HIDE = 32774, ID_SOURCE_ADD = 32775,
  IDR_MANAGER_MENU = 4004, IDI_ITEM_SHOWN = 4002, IDI_ITEM_HIDDEN = 4003,
  IDC_X1 = 4000, IDC_Y1 = 4001, IDC_Z1 = 4002, IDC_X2 = 4003, IDC_Y2 = 4004, IDC_Z2 = 4005,
  IDC_VALUE = 4006, IDC_NAME = 4007, IDC_SHOW = 4008, IDC_EDIT_SLICE = 4009, IDC_SLICES = 4010,
  IDC_UPDATE = 7000, IDC_EDIT_APPLY = 7001,
};

// Normal list behaviour. Dynamic mode replaces it with one-click activation, and the next fillList
// puts it back.
constexpr DWORD kListExStyle = LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_GRIDLINES;

// The commands sit one level down, under a single top entry, because TrackPopupMenu needs a popup;
// OnContextMenu fetches it with GetSubMenu(0).
const afxui::MenuTemplateRegistration registerManagerMenu(
    {.id = IDR_MANAGER_MENU,
     .items = {{0,
                "COHPM",
                {{ID_SOURCE_EDIT, "Source Edit", {}},
                 {ID_SOURCE_DELETE, "Source Delete", {}},
                 {ID_SOURCE_ADD, "Source Add", {}},
                 {0, "", {}},
                 {ID_SHOW, "Show", {}},
                 {ID_HIDE, "Hide", {}},
                 {0, "", {}}}}}});

// The Refresh button carries IDCANCEL, so a click on it arrives in OnCancel.
const afxui::DialogTemplateRegistration registerManager({
    .id = CDlgSrcCohManager::IDD,
    .caption = "Source Coherence Manager",
    .cx = 598,
    .cy = 185,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_PREVIOUS, Control::DefPushButton, "Previous", 4, 4, 40, 14},
        {IDC_ACT_SLICE, Control::Edit, "", 48, 4, 30, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_NEXT, Control::DefPushButton, "Next", 82, 4, 40, 14},
        {ID_SOURCE_DELETE, Control::PushButton, "Delete...", 130, 4, 44, 14},
        {ID_SOURCE_ADD, Control::PushButton, "Add...", 178, 4, 40, 14},
        {ID_SOURCE_EDIT, Control::PushButton, "Edit...", 222, 4, 40, 14},
        {IDC_DYNAMIC, Control::CheckBox, "Dynamic...", 270, 6, 48, 10},
        {IDC_FILTER, Control::CheckBox, "Filter R", 322, 6, 40, 10},
        {IDC_THRESHOLD, Control::Edit, "", 364, 4, 36, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_APPLY, Control::PushButton, "Apply...", 404, 4, 40, 14},
        {IDC_CUT_LOW, Control::PushButton, "Cut Low...", 448, 4, 44, 14},
        {IDCANCEL, Control::PushButton, "Refresh", 500, 4, 44, 14},
        {IDOK, Control::PushButton, "Exit", 548, 4, 44, 14},
        {IDC_LIST, Control::ListView, "", 4, 22, 590, 159, LVS_REPORT | LVS_ALIGNLEFT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = IDR_MANAGER_MENU});

// Some control ids repeat numbers used by the manager, such as 4010 for both its list and the
// slice count here. They do not clash because ids are looked up within one dialog.
const afxui::DialogTemplateRegistration registerEditor({
    .id = CDlgCohDataEditor::IDD,
    .caption = "Coherence Dataset Editor",
    .cx = 218,
    .cy = 124,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_SLICES, Control::Edit, "", 84, 2, 50, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
        {IDC_STATIC, Control::GroupBox, "", 4, 16, 102, 50},
        {IDC_STATIC, Control::Text, "X", 10, 27, 10, 8},
        {IDC_X1, Control::Edit, "", 22, 25, 78, 12, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Y", 10, 39, 10, 8},
        {IDC_Y1, Control::Edit, "", 22, 37, 78, 12, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Z", 10, 51, 10, 8},
        {IDC_Z1, Control::Edit, "", 22, 49, 78, 12, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::GroupBox, "", 112, 16, 102, 50},
        {IDC_STATIC, Control::Text, "X", 118, 27, 10, 8},
        {IDC_X2, Control::Edit, "", 130, 25, 78, 12, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Y", 118, 39, 10, 8},
        {IDC_Y2, Control::Edit, "", 130, 37, 78, 12, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Z", 118, 51, 10, 8},
        {IDC_Z2, Control::Edit, "", 130, 49, 78, 12, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Act Slice", 4, 74, 32, 8},
        {IDC_EDIT_SLICE, Control::Edit, "", 38, 72, 30, 12, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "Value", 74, 74, 22, 8},
        {IDC_VALUE, Control::Edit, "", 98, 72, 60, 12, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_SHOW, Control::CheckBox, "Show", 166, 73, 40, 10},
        {IDC_STATIC, Control::Text, "Name", 4, 90, 22, 8},
        {IDC_NAME, Control::Edit, "", 38, 88, 176, 12, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_UPDATE, Control::PushButton, "Update", 4, 106, 48, 14},
        {IDC_EDIT_APPLY, Control::PushButton, "Apply", 58, 106, 48, 14},
        {IDOK, Control::DefPushButton, "OK", 112, 106, 48, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 166, 106, 48, 14},
    }});

// Fixed notation with six decimals, so 0.1234567 is listed as 0.123457.
CString number(double v) {
  CString text;
  text.Format("%f", v);
  return text;
}

}  // namespace

// ---- Editor ----

IMPLEMENT_DYNAMIC(CDlgCohDataEditor, CDialog)

BEGIN_MESSAGE_MAP(CDlgCohDataEditor, CDialog)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgCohDataEditor::onUpdateClicked)
  ON_BN_CLICKED(IDC_EDIT_APPLY, &CDlgCohDataEditor::onApplyClicked)
END_MESSAGE_MAP()

CDlgCohDataEditor::CDlgCohDataEditor(CSrcCohDataqv* edited, CWnd* parent) : CDialog(IDD, parent), item(edited) {}

// Runs in both directions. The slice count is also read back from its read-only field, but onApply
// never writes it to the item.
void CDlgCohDataEditor::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_X1, x1);
  DDX_Text(pDX, IDC_Y1, y1);
  DDX_Text(pDX, IDC_Z1, z1);
  DDX_Text(pDX, IDC_X2, x2);
  DDX_Text(pDX, IDC_Y2, y2);
  DDX_Text(pDX, IDC_Z2, z2);
  DDX_Text(pDX, IDC_SLICES, sliceCount);
  DDX_Text(pDX, IDC_EDIT_SLICE, activeSlice);
  DDX_Text(pDX, IDC_VALUE, value);
  DDX_Text(pDX, IDC_NAME, name);
  DDX_Check(pDX, IDC_SHOW, shown);
}

BOOL CDlgCohDataEditor::OnInitDialog() {
  // The base call comes first so that the controls are ready when loadItem writes the item's
  // values into them.
  CDialog::OnInitDialog();
  loadItem();
  return TRUE;
}

void CDlgCohDataEditor::loadItem() {
  if (!item) return;
  x1 = item->position1[0], y1 = item->position1[1], z1 = item->position1[2];
  x2 = item->position2[0], y2 = item->position2[1], z2 = item->position2[2];
  sliceCount = item->getSlices();
  activeSlice = item->activeSlice;
  // The value belongs to the active slice and reads 0 when that slice lies outside the vector.
  value = item->getCohV(item->activeSlice);
  name = item->name;
  shown = item->show ? 1 : 0;
  // Without a window only the members are filled, so the editor's data can be loaded and applied
  // without showing the dialog.
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// Reloads from the item, so edits not yet applied are dropped.
void CDlgCohDataEditor::onUpdateClicked() { loadItem(); }

BOOL CDlgCohDataEditor::onApply() {
  if (!item) return TRUE;
  // All fields must read before the item is touched; a bad number therefore leaves the item
  // entirely unchanged.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return FALSE;
  // The show flag, name and positions are stored even when the slice number below is rejected.
  // With 5 slices, entering slice 4 and 0.7 stores 0.7 there and makes slice 4 active, while
  // entering slice 5 changes neither.
  item->show = shown != 0;
  item->name = name;
  // A slice outside the vector keeps the value and the active slice as they are.
  item->setCohV(activeSlice, value);
  item->position1[0] = x1, item->position1[1] = y1, item->position1[2] = z1;
  item->position2[0] = x2, item->position2[1] = y2, item->position2[2] = z2;
  return TRUE;
}

void CDlgCohDataEditor::OnOK() {
  if (!onApply()) return;  // a field that does not read keeps the editor open
  EndDialog(IDOK);
}

// ---- List ----

IMPLEMENT_DYNAMIC(CListSrcCohData, CListCtrl)

BEGIN_MESSAGE_MAP(CListSrcCohData, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CListSrcCohData::onColumnClick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListSrcCohData::onDoubleClick)
END_MESSAGE_MAP()

CListSrcCohData::~CListSrcCohData() {
  // The control is detached from the image lists before they are deleted, so it never draws from
  // freed ones.
  if (GetSafeHwnd()) {
    SetImageList(nullptr, LVSIL_SMALL);
    SetImageList(nullptr, LVSIL_NORMAL);
  }
  delete smallImages;
  delete largeImages;
  DestroyWindow();
}

// Needs an existing window, so the manager calls it after its base OnInitDialog has attached the
// list control.
int CListSrcCohData::setupList() {
  ModifyStyle(0, LVS_REPORT | LVS_ALIGNLEFT);
  SetExtendedStyle(kListExStyle);
  for (auto [images, side] : {std::pair{&largeImages, 32}, std::pair{&smallImages, 16}}) {
    // Lists made by an earlier call are kept, so a repeated setup neither leaks them nor adds the
    // icons twice.
    if (*images) continue;
    *images = new (std::nothrow) CImageList;
    // When memory runs out the pointer stays null and the list simply has no icons of that size.
    if (!*images) continue;
    (*images)->Create(side, side, ILC_COLOR16, 2, 1);
    (*images)->Add(afxui::loadIcon(IDI_ITEM_HIDDEN));
    (*images)->Add(afxui::loadIcon(IDI_ITEM_SHOWN));
  }
  SetImageList(smallImages, LVSIL_SMALL);
  SetImageList(largeImages, LVSIL_NORMAL);
  return insertColumns();
}

int CListSrcCohData::insertColumns() {
  // Removes column 0 until that fails, so a second setup does not double the columns.
  while (DeleteColumn(0)) {
  }
  // The order must match the values in insertItemRow: Name is the item text, and the value at
  // position c goes into column c + 1.
  static const char* const kColumns[] = {"Name", "R", "X1", "Y1", "Z1", "X2", "Y2", "Z2"};
  for (int c = 0; c < 8; ++c) InsertColumn(c, kColumns[c], LVCFMT_LEFT, 90, c);
  return 1;
}

// Deleting the rows also loses the selection, so callers must finish with isRowSelected before
// they refill. Without a set the list is just emptied.
int CListSrcCohData::fillList() {
  DeleteAllItems();
  if (set)
    for (INT_PTR i = 0; i < set->GetSize(); ++i) insertItemRow(static_cast<int>(i));
  SetExtendedStyle(kListExStyle);
  return 1;
}

int CListSrcCohData::insertItemRow(int index) {
  if (!set || set->GetSize() == 0) return 0;
  CSrcCohDataqv* item = set->getSrcCohData(index);
  if (!item) return 0;
  // An item without a row must not answer for the row another item has now.
  item->listRowId = -1;
  const double r = item->getCohV(item->activeSlice);
  // Compares the magnitude, so strong negative values stay. With a threshold of 0.1, -0.05 is left
  // out while -0.3 and exactly 0.1 are listed.
  if (filterOn && filterThreshold > std::fabs(r)) return 0;
  // Filtered items leave gaps, so a slot may exceed the row count. Slot 5 with 3 rows present goes
  // in as row 3. The last argument picks the icon: 0 hidden, 1 shown, in the order setupList added
  // them.
  const int row = InsertItem(std::min(index, GetItemCount()), item->name, item->show ? 1 : 0);
  if (row < 0) return 0;
  item->listRowId = row;
  const double values[] = {r,
                           item->position1[0],
                           item->position1[1],
                           item->position1[2],
                           item->position2[0],
                           item->position2[1],
                           item->position2[2]};
  for (int c = 0; c < 7; ++c) SetItemText(row, c + 1, number(values[c]));
  return 1;
}

bool CListSrcCohData::isRowSelected(int row) const {
  // The range test turns away the -1 of an item without a row, so filtered items never count as
  // selected.
  return row >= 0 && row < GetItemCount() && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
}

int CListSrcCohData::syncSelection() {
  if (!set) return 0;
  int last = -1;
  for (INT_PTR i = 0; i < set->GetSize(); ++i) {
    CSrcCohDataqv* item = set->getSrcCohData(i);
    if (!item) continue;
    item->selected = isRowSelected(item->listRowId) ? 1 : 0;
    // The last one is meant in slot order, not in click order: with slots 1 and 3 selected, slot 3
    // becomes current whichever was clicked first. With no selection the current item is not set
    // here.
    if (item->selected) last = static_cast<int>(i);
  }
  if (last >= 0) set->setCohDataIDCrnt(last);
  set->checkCorrectCrntSrcID();
  return 1;
}

int CListSrcCohData::deleteSelectedItems() {
  if (!set) return 0;
  // The index advances only when nothing is deleted, because the next item moves into the freed
  // slot. With slots 1 and 2 selected, the second is met at index 1 again. The rows stay untouched
  // until the end, so the row numbers of later items still match the screen.
  for (INT_PTR i = 0; i < set->GetSize();) {
    CSrcCohDataqv* item = set->getSrcCohData(i);
    if (item && isRowSelected(item->listRowId))
      set->deleteCohPts(static_cast<int>(i), true);
    else
      ++i;
  }
  return fillList();
}

int CListSrcCohData::showSelectedItems(bool show) {
  if (!set) return 0;
  for (INT_PTR i = 0; i < set->GetSize(); ++i) {
    CSrcCohDataqv* item = set->getSrcCohData(i);
    if (item && isRowSelected(item->listRowId)) item->show = show;
  }
  // The refill renews the show icons and clears the selection.
  return fillList();
}

INT_PTR CListSrcCohData::editCurrentItem() {
  if (!set) return IDCANCEL;
  // -1 asks the set for its current item, which need not be a selected row.
  CSrcCohDataqv* item = set->getCohAnaData(-1);
  if (!item) return IDCANCEL;
  CDlgCohDataEditor editor(item, GetParent());
  const INT_PTR result = editor.DoModal();
  if (result == IDOK) fillList();
  return result;
}

void CListSrcCohData::onColumnClick(NMHDR*, LRESULT* result) {
  *result = 0;
  CWaitCursor wait;
  // The rows are rebuilt in slot order; a click on a heading does not sort.
  fillList();
}

void CListSrcCohData::onDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  editCurrentItem();
}

// ---- Manager ----

IMPLEMENT_DYNAMIC(CDlgSrcCohManager, CDialog)

BEGIN_MESSAGE_MAP(CDlgSrcCohManager, CDialog)
  ON_BN_CLICKED(IDC_PREVIOUS, &CDlgSrcCohManager::onPrevious)
  ON_BN_CLICKED(IDC_NEXT, &CDlgSrcCohManager::onNext)
  ON_COMMAND(ID_SOURCE_DELETE, &CDlgSrcCohManager::onDelete)
  ON_COMMAND(ID_SOURCE_ADD, &CDlgSrcCohManager::onAdd)
  ON_COMMAND(ID_SOURCE_EDIT, &CDlgSrcCohManager::onEdit)
  ON_COMMAND(ID_SHOW, &CDlgSrcCohManager::onShow)
  ON_COMMAND(ID_HIDE, &CDlgSrcCohManager::onHide)
  ON_EN_CHANGE(IDC_THRESHOLD, &CDlgSrcCohManager::onThresholdChange)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSrcCohManager::onApply)
  ON_BN_CLICKED(IDC_CUT_LOW, &CDlgSrcCohManager::onCutLow)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CDlgSrcCohManager::onListItemChanged)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgSrcCohManager::CDlgSrcCohManager() : CDialog(IDD, nullptr) {}

// Destroys the window while the list member still exists, since members are destroyed only after
// this body.
CDlgSrcCohManager::~CDlgSrcCohManager() { DestroyWindow(); }

void CDlgSrcCohManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Attaches the list object to its control; the filter settings below live in the list, where
  // insertItemRow reads them.
  DDX_Control(pDX, IDC_LIST, list);
  DDX_Check(pDX, IDC_DYNAMIC, dynamicMode);
  DDX_Check(pDX, IDC_FILTER, list.filterOn);
  DDX_Text(pDX, IDC_THRESHOLD, list.filterThreshold);
  DDX_Text(pDX, IDC_ACT_SLICE, actSliceField);
}

BOOL CDlgSrcCohManager::OnInitDialog() {
  // Filling the controls sends change notifications. The flag makes the threshold and list
  // handlers ignore them until setup is done.
  m_filling = true;
  CDialog::OnInitDialog();
  list.setupList();
  if (CSrcCohDataqv* item = currentItem()) actSliceField = item->activeSlice;
  UpdateData(FALSE);
  m_filling = false;
  return TRUE;
}

int CDlgSrcCohManager::attachSet(CSrcCohFaceqv* shown) {
  // The list only borrows the set: nothing here deletes it, so it must outlive the binding.
  // Passing null unbinds it and empties the list.
  list.set = shown;
  showCurrentSlice();
  if (list.GetSafeHwnd()) list.fillList();
  return 1;
}

CSrcCohDataqv* CDlgSrcCohManager::currentItem() const { return list.set ? list.set->getCohAnaData(-1) : nullptr; }

void CDlgSrcCohManager::showCurrentSlice() {
  if (CSrcCohDataqv* item = currentItem()) actSliceField = item->activeSlice;
  if (!GetSafeHwnd()) return;
  // UpdateData(FALSE) rewrites the threshold field too, which would otherwise run
  // onThresholdChange as if the user had typed.
  m_filling = true;
  UpdateData(FALSE);
  m_filling = false;
}

void CDlgSrcCohManager::OnCancel() {
  if (!list.set) return;
  // Takes over the filter box and threshold first, so the refill uses what is on screen. A field
  // that does not read leaves the rows as they are.
  if (!UpdateData(TRUE)) return;
  {
    CWaitCursor wait;
    list.fillList();
  }
  showCurrentSlice();
}

// Hides instead of destroying, so the bound set and the settings are still there when the window
// is shown again.
void CDlgSrcCohManager::OnClose() { ShowWindow(SW_HIDE); }

void CDlgSrcCohManager::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // A size message can arrive before DoDataExchange has attached the list.
  if (!list.GetSafeHwnd()) return;
  CRect r;
  list.GetWindowRect(&r);
  ScreenToClient(&r);
  // The top left corner stays and the other edges keep a margin of 10: a client area of 600 by 300
  // puts them at 590 and 290.
  r.right = cx - 10;
  r.bottom = cy - 10;
  list.MoveWindow(&r);
}

void CDlgSrcCohManager::OnContextMenu(CWnd* window, CPoint point) {
  if (!list.set || !window || window->GetSafeHwnd() != list.GetSafeHwnd()) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_MANAGER_MENU)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    UINT state = MF_BYCOMMAND;
    if (list.set->GetSize() == 0)
      state |= MF_GRAYED;
    else if (const CSrcCohDataqv* item = currentItem(); item && item->show)
      state |= MF_CHECKED;
    // MF_ENABLED and MF_UNCHECKED are both 0, so masking out the bit also gives the opposite
    // state. The check mark reflects the current item, whereas the command acts on the selected
    // rows.
    popup->EnableMenuItem(ID_SHOW, MF_BYCOMMAND | (state & MF_GRAYED));
    popup->CheckMenuItem(ID_SHOW, MF_BYCOMMAND | (state & MF_CHECKED));
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  menu.DestroyMenu();
}

void CDlgSrcCohManager::onPrevious() {
  CSrcCohDataqv* item = currentItem();
  if (!item) return;
  // The step stops at slice 0. The refill then lists the new slice's value and applies the filter
  // to it.
  item->getPrevious();
  actSliceField = item->activeSlice;
  list.set->getPreviousSlice();
  list.fillList();
  showCurrentSlice();
}

void CDlgSrcCohManager::onNext() {
  CSrcCohDataqv* item = currentItem();
  if (!item) return;
  // Stops at the last slice. The refill is needed because both the R column and the filter depend
  // on the active slice.
  item->getNext();
  actSliceField = item->activeSlice;
  list.fillList();
  showCurrentSlice();
}

void CDlgSrcCohManager::onDelete() {
  if (list.set) list.deleteSelectedItems();
}

void CDlgSrcCohManager::onAdd() {
  if (!list.set) return;
  auto* item = new (std::nothrow) CSrcCohDataqv;
  if (!item) return;
  // The set gets the item before the editor opens, so cancelling the editor does not remove it.
  list.set->addCohData(item);
  list.editCurrentItem();
}

void CDlgSrcCohManager::onEdit() { list.editCurrentItem(); }

// Only what reads as a number is taken; the user may be half way through typing one.
void CDlgSrcCohManager::onThresholdChange() {
  if (m_filling) return;
  CString text;
  GetDlgItemText(IDC_THRESHOLD, text);
  double v = 0;
  // Only the stored threshold changes here; the rows follow at the next refill, for instance
  // through Apply.
  if (afx::parseDouble(text, v)) list.filterThreshold = v;
}

void CDlgSrcCohManager::onApply() {
  if (!list.set || !UpdateData(TRUE)) return;
  list.fillList();
}

void CDlgSrcCohManager::onCutLow() {
  if (!list.set || !UpdateData(TRUE)) return;
  // Uses the threshold whether or not the filter box is ticked, and works on the set itself rather
  // than on the rows.
  list.set->cutLowCorrelatPts(list.filterThreshold);
  list.fillList();
}

void CDlgSrcCohManager::showSelected(bool show) {
  if (list.set) list.showSelectedItems(show);
}

void CDlgSrcCohManager::onListItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (m_filling || !list.set) return;
  const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
  // The Dynamic box has no handler of its own, so its state is picked up here before it is tested.
  if (!UpdateData(TRUE)) return;
  CSrcCohFaceqv& set = *list.set;
  if (dynamicMode) {
    int found = -1;
    // Rows and slots differ once the filter leaves items out, so the slot is found through
    // listRowId.
    for (INT_PTR i = 0; i < set.GetSize() && found < 0; ++i)
      if (const CSrcCohDataqv* item = set.getSrcCohData(i); item && item->listRowId == row) found = static_cast<int>(i);
    if (found < 0) return;
    set.setCohDataIDCrnt(found);
    // Dynamic mode shows just the chosen item and hides the others, overwriting their earlier show
    // flags.
    for (INT_PTR i = 0; i < set.GetSize(); ++i)
      if (CSrcCohDataqv* item = set.getSrcCohData(i)) item->show = i == found;
    list.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
  } else {
    list.syncSelection();
  }
  showCurrentSlice();
}
