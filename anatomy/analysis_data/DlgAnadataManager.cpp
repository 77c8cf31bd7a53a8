// The volume manager dialog, its item list and the library-wide copied volume.
#include "anatomy/analysis_data/DlgAnadataManager.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/Menu.h"
#include "ui/DlgInputString.h"
#include "ui/RecordClipboard.h"

#include <memory>
#include <new>

namespace {

using afxui::Control;
using M = CDlgAnadataManager;

// Entries with id 0 are submenus when they have items and separators when they have neither text
// nor items. The position of "Edit" matters: OnContextMenu fetches it as submenu 1, so a menu
// inserted before it would change what a right click shows.
const afxui::MenuTemplateRegistration registerManagerMenu(
    {.id = M::IDR_MANAGER_MENU,
     .items = {{0, "File", {{M::ID_EXIT, "Exit", {}}}},
               {0,
                "Edit",
                {{M::ID_DELETE, "Delete", {}},
                 {M::ID_SET_ACTIVE, "Set Active", {}},
                 {0, "", {}},
                 {0, "Display", {{M::ID_ALL_POINTS, "All points", {}}, {M::ID_MARKED_POINTS, "Marked points", {}}}},
                 {0, "", {}},
                 {0, "Color", {{M::ID_COLOR_BASIC, "Basic", {}}, {M::ID_COLOR_MARK, "Mark", {}}}},
                 {M::ID_MATERIAL, "Material", {}},
                 {M::ID_COLOR_MATERIAL, "Color material", {}},
                 {M::ID_TRANSPARENCY, "Transparency", {}},
                 {0, "", {}},
                 {M::ID_NAME, "Name", {}},
                 {0, "", {}},
                 {M::ID_COPY, "copy", {}},
                 {M::ID_PASTE, "Paste (Immediate)", {}}}},
               {0,
                "Segment",
                {{M::ID_SKIN, "Skin", {}},
                 {M::ID_BONE, "Bone", {}},
                 {M::ID_VESSEL, "Vessel", {}},
                 {M::ID_BRAIN, "Brain", {}},
                 {M::ID_TUMOR, "Tumor", {}},
                 {M::ID_OTHERS, "Others", {}}}},
               {0,
                "View",
                {{M::ID_REFRESH, "Refresh", {}},
                 {0, "", {}},
                 {M::ID_SHOW_2D, "Show 2D", {}},
                 {M::ID_SHOW_3D, "Show 3D", {}}}},
               {0, "Tools", {{M::ID_AVERAGE, "Average...", {}}, {M::ID_SUBSTRACT, "Substract...", {}}}}}});

// WS_THICKFRAME makes the dialog resizable, and OnSize then fits the list to it. The list's
// position here sets the left and top edges that OnSize keeps.
const afxui::DialogTemplateRegistration registerManager({
    .id = M::IDD,
    .caption = "Anatomic Item Manager",
    .cx = 349,
    .cy = 180,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {M::IDC_SELECT_SHOW, Control::CheckBox, "Select show...", 7, 1, 70, 10},
        {M::IDC_ITEM_LIST, Control::ListView, "", 7, 21, 334, 152, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = M::IDR_MANAGER_MENU});

// The copied volume as its "ANADATA" record, taken when "copy" is chosen.
std::vector<BYTE>& copiedAnaData() {
  // A function-local static, created on first use and shared by the manager dialogs of the
  // program. Empty bytes mean that nothing has been copied.
  static std::vector<BYTE> bytes;
  return bytes;
}


// The INT64 parameters convert narrower limits before they reach Format, which is variadic and
// would not widen them to what %I64d expects.
CString rangeText(const char* format, INT64 low, INT64 high) {
  CString text;
  text.Format(format, low, high);
  return text;
}

}  // namespace

// ---- List ----

IMPLEMENT_DYNAMIC(CListAnaDataItem, CListCtrl)

CListAnaDataItem::~CListAnaDataItem() {
  // The control lets go of both image lists before they are deleted, so it is not left referring
  // to destroyed ones. The pointers may still be null if initList never ran, which delete accepts.
  SetImageList(nullptr, LVSIL_SMALL);
  SetImageList(nullptr, LVSIL_NORMAL);
  delete smallImages;
  delete largeImages;
  DestroyWindow();
}

// Adds to the styles already present, so calling it again after each refill changes nothing.
void CListAnaDataItem::setListStyles() {
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
}

void CListAnaDataItem::initList() {
  // The pairs hold the addresses of the two member pointers, so that the allocation inside the
  // loop is stored in the members and the destructor can free it.
  for (auto [images, size] : {std::pair{&largeImages, 32}, std::pair{&smallImages, 16}}) {
    // An image list made by an earlier call is kept and not allocated twice.
    if (*images) continue;
    *images = new (std::nothrow) CImageList;
    // When memory runs out the member stays null and the list simply has no icons of that size.
    if (!*images) continue;
    (*images)->Create(size, size, ILC_COLOR16, 3, 1);
    // The order fixes the image numbers that fillItem uses: 0 hidden, 1 shown, 2 current.
    for (UINT icon : {M::IDI_ITEM_HIDDEN, M::IDI_ITEM_SHOWN, M::IDI_ITEM_CURRENT}) (*images)->Add(afxui::loadIcon(icon));
  }
  SetImageList(largeImages, LVSIL_NORMAL);
  SetImageList(smallImages, LVSIL_SMALL);
  // The columns have no guard like that of the images, so initList is for one call per window,
  // which OnInitDialog makes.
  insertColumns();
  setListStyles();
}

void CListAnaDataItem::insertColumns() {
  // The order is tied to fillItem, which puts the name in column 0 and its four cells in columns 1
  // to 4.
  static const char* const kColumns[] = {"Name", "State", "2D View", "3D View", "Data Range"};
  for (int c = 0; c < 5; ++c) InsertColumn(c, kColumns[c], LVCFMT_LEFT, 90, c);
}

// Adds one row for the item at this index in the volume list. It returns 0 for an invalid index,
// an empty slot or a failed insertion, and refreshList stops at that point.
int CListAnaDataItem::fillItem(int index) {
  if (!faceAnaData || !faceAnaData->checkVIindex(index)) return 0;
  CAnaDataqv* item = faceAnaData->items[index];
  if (!item) return 0;
  const bool current = index == faceAnaData->currentItem;
  // Being current outranks being shown: the current item gets image 2 even when its 2D view is
  // switched off.
  const int row = InsertItem(index, item->name, current ? 2 : item->switchPts ? 1 : 0);
  if (row < 0) return 0;
  // The row is remembered in the item because it is the only link back from a row to a volume;
  // selectItemByRow and selectedItems search by it.
  item->listIndex = row;
  const CString cells[] = {
      CString(current ? "Work" : "Rest"),
      rangeText(item->switchPts ? "Show(%I64d-%I64d)" : "Hide(%I64d-%I64d)", item->showMin2D, item->showMax2D),
      rangeText(item->show3DWord ? "Show(%I64d-%I64d)" : "Hide(%I64d-%I64d)", item->visibleMin3D, item->visibleMax3D),
      rangeText(" Value(%I64d-%I64d)", item->grayMin, item->grayMax)};
  // Cell 0 goes to column 1, since InsertItem has already written the name in column 0.
  for (int c = 0; c < 4; ++c)
    if (!SetItemText(row, c + 1, cells[c])) return 0;
  return 1;
}

// Makes the volume behind a row the current one and returns its index in the volume list, or -1
// when no item has that row. Row numbers and list indices are not assumed to be equal.
int CListAnaDataItem::selectItemByRow(int row) {
  if (!faceAnaData) return -1;
  for (int i = 0; i < faceAnaData->totalItem; ++i) {
    if (faceAnaData->items[i] && faceAnaData->items[i]->listIndex == row) {
      faceAnaData->setCurrentVolumeItem(i);
      return i;
    }
  }
  setListStyles();
  return -1;
}

// Gives volume indices, not rows, in ascending order and without empty slots. forItems and
// onDelete both depend on that order.
std::vector<int> CListAnaDataItem::selectedItems() const {
  std::vector<int> selected;
  if (!faceAnaData) return selected;
  for (int i = 0; i < faceAnaData->totalItem; ++i) {
    const CAnaDataqv* item = faceAnaData->items[i];
    // The stored row can be out of date, for example when the list shows fewer rows than before,
    // so it is checked against the present count before it is used.
    if (item && item->listIndex >= 0 && item->listIndex < GetItemCount() &&
        (GetItemState(item->listIndex, LVIS_SELECTED) & LVIS_SELECTED))
      selected.push_back(i);
  }
  return selected;
}

int CListAnaDataItemqv::cleanAllItems() {
  if (DeleteAllItems()) return 1;
  AfxMessageBox("Clean all items error");
  return 0;
}

// Rebuilds the rows from nothing, so the user's selection is lost. If an item cannot be filled,
// the rows added so far remain and the result is 0.
int CListAnaDataItemqv::refreshList() {
  if (!faceAnaData) return 0;
  if (!cleanAllItems()) return 0;
  for (int i = 0; i < faceAnaData->totalItem; ++i)
    if (!fillItem(i)) return 0;
  setListStyles();
  return 1;
}

// ---- Dialog ----

IMPLEMENT_DYNAMIC(CDlgAnadataManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAnadataManager, CDialogEx)
  ON_COMMAND(M::ID_EXIT, &M::onExit)
  ON_COMMAND(M::ID_DELETE, &M::onDelete)
  ON_COMMAND(M::ID_SET_ACTIVE, &M::onSetActive)
  ON_COMMAND(M::ID_ALL_POINTS, &M::onAllPoints)
  ON_COMMAND(M::ID_MARKED_POINTS, &M::onMarkedPoints)
  ON_COMMAND(M::ID_COLOR_BASIC, &M::onColorBasic)
  ON_COMMAND(M::ID_COLOR_MARK, &M::onColorMark)
  ON_COMMAND(M::ID_MATERIAL, &M::onNoAction)
  ON_COMMAND(M::ID_COLOR_MATERIAL, &M::onNoAction)
  ON_COMMAND(M::ID_TRANSPARENCY, &M::onTransparency)
  ON_COMMAND(M::ID_NAME, &M::onName)
  ON_COMMAND(M::ID_COPY, &M::onCopy)
  ON_COMMAND(M::ID_PASTE, &M::onPaste)
  ON_COMMAND(M::ID_SKIN, &M::onSkin)
  ON_COMMAND(M::ID_BONE, &M::onBone)
  ON_COMMAND(M::ID_VESSEL, &M::onVessel)
  ON_COMMAND(M::ID_BRAIN, &M::onBrain)
  ON_COMMAND(M::ID_TUMOR, &M::onTumor)
  ON_COMMAND(M::ID_OTHERS, &M::onOthers)
  ON_COMMAND(M::ID_REFRESH, &M::onRefresh)
  ON_COMMAND(M::ID_SHOW_2D, &M::onShow2D)
  ON_COMMAND(M::ID_SHOW_3D, &M::onShow3D)
  ON_COMMAND(M::ID_AVERAGE, &M::onAverage)
  ON_COMMAND(M::ID_SUBSTRACT, &M::onSubstract)
  ON_BN_CLICKED(M::IDC_SELECT_SHOW, &M::onSelectShow)
  ON_UPDATE_COMMAND_UI(M::ID_DELETE, &M::onUpdateDelete)
  ON_UPDATE_COMMAND_UI(M::ID_SHOW_2D, &M::onUpdateShow2D)
  ON_NOTIFY(LVN_ITEMCHANGED, M::IDC_ITEM_LIST, &M::onItemChanged)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgAnadataManager::CDlgAnadataManager() : CDialogEx(IDD, nullptr) {}

CDlgAnadataManager::~CDlgAnadataManager() {
  // The copied bytes are static, so destroying one manager empties the copy for any other as well.
  clearCopiedAnaData();
  DestroyWindow();
}

int CDlgAnadataManager::hasCopiedAnaData() { return copiedAnaData().empty() ? 0 : 1; }

// clear() alone keeps the vector's capacity, and a volume can be large; shrink_to_fit asks for
// that memory to be given back.
void CDlgAnadataManager::clearCopiedAnaData() {
  copiedAnaData().clear();
  copiedAnaData().shrink_to_fit();
}

void CDlgAnadataManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ITEM_LIST, itemList);
  DDX_Check(pDX, IDC_SELECT_SHOW, selectShow);
}

BOOL CDlgAnadataManager::OnInitDialog() {
  // Has to come first, because the data exchange in it attaches itemList to its control, and the
  // calls below work on that window.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_MANAGER), TRUE);
  itemList.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_ALIGNLEFT);
  itemList.initList();
  return TRUE;
}

// OK, "Exit" and the close box hide the dialog; it stays for the next opening.
void CDlgAnadataManager::OnOK() { ShowWindow(SW_HIDE); }

void CDlgAnadataManager::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgAnadataManager::onExit() { ShowWindow(SW_HIDE); }

// Notifies the views through the volume list and then the owner through onChanged, if one is set.
// It does not touch the dialog's own list; finish adds that.
int CDlgAnadataManager::invalidateViewers() {
  if (faceAnaData) faceAnaData->invalidDataViewers(true, nullptr, true);
  if (onChanged) onChanged(false);
  return 1;
}

void CDlgAnadataManager::refillList() {
  itemList.faceAnaData = faceAnaData;
  // While the flag is set onItemChanged ignores the list's notifications, so rows being removed
  // and added are not taken for clicks by the user.
  m_refilling = true;
  itemList.refreshList();
  m_refilling = false;
}

int CDlgAnadataManager::refreshDialog() {
  refillList();
  UpdateData(FALSE);
  updateMenuStates();
  return 1;
}

// Looks at the current item, not at the selected rows: with item 0 current the command is greyed.
// Without a volume list it stays enabled, but onDelete then returns at once.
bool CDlgAnadataManager::deleteAllowed() const { return !faceAnaData || faceAnaData->currentItem != 0; }

// The text names what the command will do, so a shown item gives "Hide". Without a current item it
// is "Show".
CString CDlgAnadataManager::show2DText() const {
  const CAnaDataqv* item = faceAnaData ? faceAnaData->getAnaData(-1) : nullptr;
  return CString(item && item->switchPts ? "Hide" : "Show");
}

void CDlgAnadataManager::updateMenuStates() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  menu->EnableMenuItem(ID_DELETE, MF_BYCOMMAND | (deleteAllowed() ? MF_ENABLED : MF_GRAYED));
  // The id is passed twice, once to find the entry and once as its new id, so the command keeps
  // reaching onShow2D after the text changes.
  menu->ModifyMenu(ID_SHOW_2D, MF_BYCOMMAND | MF_STRING, ID_SHOW_2D, show2DText());
}

// The common ending of the commands. It must come after forItems, because the refill discards the
// selection that forItems reads.
void CDlgAnadataManager::finish() {
  invalidateViewers();
  refreshDialog();
}

// Calls one function for the selected items and the other for the rest, in list order. faceAnaData
// must not be null, which the callers check, and the functions must not add or remove items, as
// the indices were collected beforehand.
template <class Selected, class Other>
void CDlgAnadataManager::forItems(Selected selected, Other other) {
  const std::vector<int> chosen = itemList.selectedItems();
  size_t next = 0;
  for (int i = 0; i < faceAnaData->totalItem; ++i) {
    CAnaDataqv* item = faceAnaData->items[i];
    if (!item) continue;
    // Walks both sequences together, which works because chosen is ascending. With {1, 3} chosen
    // out of four items, 0 goes to other, 1 to selected, 2 to other and 3 to selected. Empty slots
    // cannot hold next back, since selectedItems leaves them out.
    const bool isSelected = next < chosen.size() && chosen[next] == i;
    if (isSelected) {
      ++next;
      selected(i, *item);
    } else {
      other(i, *item);
    }
  }
}

void CDlgAnadataManager::onDelete() {
  if (!faceAnaData) return;
  const std::vector<int> chosen = itemList.selectedItems();
  // From the last, so that the indices still to delete stay where they are.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) faceAnaData->deleteCurrent3DPtBqv(*it);
  // The rows are rebuilt before the views are told, so that whatever onChanged calls finds rows
  // matching the remaining items. The second refresh picks up changes made during that
  // notification.
  refreshDialog();
  invalidateViewers();
  refreshDialog();
  // A deletion also discards the copied volume, so "Paste" does nothing until something is copied
  // again.
  clearCopiedAnaData();
}

void CDlgAnadataManager::onSetActive() {
  if (!faceAnaData) return;
  forItems(
      [&](int i, CAnaDataqv& item) {
        item.switchPts = 1;
        item.show3DWord = 1;
        // With several rows selected the last one ends up current: for {1, 3} it is 3. With none
        // selected, the items are all switched off and the current index stays.
        faceAnaData->currentItem = i;
      },
      [](int, CAnaDataqv& item) {
        item.switchPts = 0;
        item.show3DWord = 0;
      });
  finish();
}

void CDlgAnadataManager::onAllPoints() {
  if (!faceAnaData) return;
  // The empty second function leaves items that are not selected as they were, unlike "Set
  // Active", which switches them off.
  forItems([](int, CAnaDataqv& item) { item.set3DRendMkCompnents(100); }, [](int, CAnaDataqv&) {});
  finish();
}

void CDlgAnadataManager::onMarkedPoints() {
  if (!faceAnaData) return;
  forItems([](int, CAnaDataqv& item) { item.set3DRendMkCompnents(103); }, [](int, CAnaDataqv&) {});
  finish();
}

void CDlgAnadataManager::onColorBasic() {
  if (!faceAnaData) return;
  forItems([](int, CAnaDataqv& item) { item.setDrawBasicColor(); }, [](int, CAnaDataqv&) {});
  finish();
}

void CDlgAnadataManager::onColorMark() {
  if (!faceAnaData) return;
  forItems([](int, CAnaDataqv& item) { item.setDrawMark1Color(); }, [](int, CAnaDataqv&) {});
  finish();
}

void CDlgAnadataManager::onNoAction() {}

void CDlgAnadataManager::onTransparency() {
  if (faceAnaData) finish();
}

void CDlgAnadataManager::onName() {
  if (!faceAnaData) return;
  forItems(
      [&](int, CAnaDataqv& item) {
        CDlgInputString input(this);
        input.m_strInput = item.name;
        // Asks once for each selected item. Cancelling keeps that item's name and goes on to the
        // next.
        if (input.DoModal() == IDOK) item.setNewName(input.m_strInput);
      },
      [](int, CAnaDataqv&) {});
  finish();
}

void CDlgAnadataManager::onCopy() {
  if (!faceAnaData) return;
  // The old copy is dropped before the new one is attempted, so without a current item nothing
  // remains to paste.
  clearCopiedAnaData();
  // Copies the current item, not the selected rows. The result is a serialised record, so later
  // changes to the item do not reach the copy.
  CAnaDataqv* item = faceAnaData->getAnaData(-1);
  if (!item) return;
  recordclipboard::copy(copiedAnaData(), [&](CArchive& ar) { return item->serializeCAnaDataqvx(ar); });
}

void CDlgAnadataManager::onPaste() {
  if (!faceAnaData || copiedAnaData().empty()) return;
  // The unique_ptr frees the new volume on each early return, until the list has accepted it. The
  // copied bytes are left alone, so one copy can be pasted several times, each time as a separate
  // object.
  std::unique_ptr<CAnaDataqv> volume(new (std::nothrow) CAnaDataqv);
  if (!volume) {
    AfxMessageBox("Failed in making new MRI/CT imaging, is memory enough?!");
    return;
  }
  if (!recordclipboard::paste(copiedAnaData(),
                              [&](CArchive& ar) { return volume->serializeCAnaDataqvx(ar); }))
    return;
  // The list takes the volume only when it stored it (a full list asks first).
  if (faceAnaData->addAnaData(-1, volume.get())) volume.release();
  refillList();
  updateMenuStates();
}

void CDlgAnadataManager::tissue(const char* name, unsigned type, bool findFirst) {
  if (!faceAnaData) return;
  // With findFirst, an item found for this type is enough and no second one is made. "Skin" passes
  // false and so goes straight to initSegmentItem.
  if (findFirst && faceAnaData->findTissueType(type)) {
    finish();
    return;
  }
  faceAnaData->initSegmentItem(CString(name), type);
  finish();
}

void CDlgAnadataManager::onSkin() { tissue("Skin", 1, false); }
void CDlgAnadataManager::onBone() { tissue("Bone", 2, true); }
void CDlgAnadataManager::onVessel() { tissue("Vessel", 3, true); }
void CDlgAnadataManager::onBrain() { tissue("Brain", 5, true); }
void CDlgAnadataManager::onTumor() { tissue("Tumor", 6, true); }

void CDlgAnadataManager::onOthers() {
  if (!faceAnaData) return;
  faceAnaData->cloneAnaDataqv(nullptr);
  finish();
}

// The menu is updated even without a volume list, because deleteAllowed and show2DText both cope
// with its absence.
void CDlgAnadataManager::onRefresh() {
  if (faceAnaData) refillList();
  updateMenuStates();
}

void CDlgAnadataManager::onShow2D() {
  if (!faceAnaData) return;
  forItems(
      [&](int i, CAnaDataqv& item) {
        // Comes before setShowActive, which is passed the state that this call leaves in
        // switchPts.
        item.showSwitchPts();
        faceAnaData->setShowActive(i, item.switchPts != 0);
      },
      [](int, CAnaDataqv& item) { item.switchPts = 0; });
  finish();
}

void CDlgAnadataManager::onShow3D() {
  if (!faceAnaData) return;
  // Selected items swap between shown and hidden, with any nonzero value counting as shown, and
  // the others are hidden. With no row selected the command hides them all in 3D.
  forItems([](int, CAnaDataqv& item) { item.show3DWord = item.show3DWord ? 0 : 1; },
           [](int, CAnaDataqv& item) { item.show3DWord = 0; });
  finish();
}

void CDlgAnadataManager::chooseForTool() {
  if (!faceAnaData) return;
  forItems(
      [&](int i, CAnaDataqv& item) {
        // A visible item is taken without a question, as the message box is reached only when
        // switchPts is 0. Of several accepted items the last becomes current; after "No" the
        // current item stays.
        if (item.switchPts ||
            AfxMessageBox("This item is not visible, Would you like to continue?", MB_YESNO) == IDYES)
          faceAnaData->currentItem = i;
      },
      [](int, CAnaDataqv&) {});
  finish();
}

void CDlgAnadataManager::onAverage() { chooseForTool(); }

void CDlgAnadataManager::onSubstract() { chooseForTool(); }

void CDlgAnadataManager::onSelectShow() {
  // Brings the check box into selectShow, which onItemChanged tests to decide whether a click on a
  // row acts.
  UpdateData(TRUE);
  invalidateViewers();
}

// The menu bar shows these states from the last refresh; the handlers keep a command from
// running when the state has changed since.
void CDlgAnadataManager::onUpdateDelete(CCmdUI* ui) { ui->Enable(deleteAllowed()); }

void CDlgAnadataManager::onUpdateShow2D(CCmdUI* ui) { ui->SetText(show2DText()); }

void CDlgAnadataManager::onItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  // A row click changes the views only while "Select show..." is checked. The m_refilling test
  // also keeps the refill done by finish below from entering this handler's work again.
  if (m_refilling || !faceAnaData || !selectShow) return;
  // For this notification the header is the first member of an NMLISTVIEW, which makes the cast
  // valid.
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // A row that becomes selected; the refill that follows sends no further change.
  if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
  // The clicked volume has to be made current first, because the call after it works on the
  // current item, given as -1. A row without a volume ends the handler here.
  if (itemList.selectItemByRow(change->iItem) < 0) return;
  faceAnaData->hideAllShowCurrentVolumeItem(-1);
  finish();
}

void CDlgAnadataManager::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_MANAGER_MENU)) return;
  // Submenu 1 is "Edit". The point arrives in screen coordinates, which TrackPopupMenu expects,
  // and with this dialog as owner the commands go to the same handlers as those of the menu bar.
  if (CMenu* edit = menu.GetSubMenu(1)) edit->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

void CDlgAnadataManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // A size message can arrive while the dialog is being created, before the list is attached to
  // its control.
  if (!itemList.GetSafeHwnd()) return;
  CRect r;
  itemList.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, while MoveWindow takes those of the parent's client
  // area.
  ScreenToClient(&r);
  // Left and top stay, and the list ends 10 pixels short of the client area: a width of 500 puts
  // its right edge at 490.
  r.right = cx - 10;
  r.bottom = cy - 10;
  itemList.MoveWindow(&r);
}
