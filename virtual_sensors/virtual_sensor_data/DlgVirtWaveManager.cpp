// The wave manager and the package manager: their templates and menus, the two report lists, the
// commands, and the show operations of the wave set and the package that own them.
#include "virtual_sensors/virtual_sensor_data/DlgVirtWaveManager.h"

#include "virtual_sensors/virtual_sensor_data/DlgParam4VirtSns.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Menu.h"
#include "afxui/ModelessDialog.h"

#include <new>

namespace {

using namespace virtwavemanager;
using afxui::Control;

// The items reach the wave manager as WM_COMMAND, so their ids have to agree with the ON_COMMAND
// entries of its message map.
const afxui::MenuTemplateRegistration registerManagerMenu(
    {.id = IDR_MENU_MANAGER,
     .items = {{0,
                "File",
                {{IDM_EXPORT_INFO, "Show and Export Virtual Wave Info", {}}, {0, "", {}}, {IDM_EXIT, "Exit", {}}}},
               {0,
                "Analyze",
                {{IDM_LOBE_MIN, "Brain Lobe Min", {}},
                 {IDM_LOBE_MEAN, "Brain Lobe Mean", {}},
                 {IDM_LOBE_MAX, "Brain Lobe Max", {}}}}}});

// The single top entry exists to hold the popup: a loaded menu is a bar, and both managers take
// the part they can track with GetSubMenu(0).
const afxui::MenuTemplateRegistration registerSensorMenu(
    {.id = IDR_MENU_SENSOR,
     .items = {{0,
                "VIRTSNSMENU",
                {{IDM_SOURCE_EDIT, "Source Edit", {}},
                 {IDM_SOURCE_DELETE, "Source Delete", {}},
                 {0, "", {}},
                 {IDM_HIDE, "Hide", {}},
                 {IDM_SHOW, "Show", {}},
                 {0, "", {}}}}}});

// The thick frame lets the user resize both managers, which is what makes OnSize and fitList
// necessary.
constexpr DWORD kManagerStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
// LVS_SHOWSELALWAYS keeps the selected rows visible when a button or an edit takes the focus, so
// the user still sees what Delete will act on.
constexpr DWORD kListStyle = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER;

// Refresh is the default button, so Enter in one of the edits refreshes instead of closing, and
// that puts the current channel's values back over the typed text. The list leaves a margin of 7
// units: 7 + 466 + 7 = 480 across and 26 + 187 + 7 = 220 down.
const afxui::DialogTemplateRegistration registerWaveManager({
    .id = IDD_WAVE_MANAGER,
    .caption = "Virtual Wave Manager",
    .cx = 480,
    .cy = 220,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = kManagerStyle,
    .controls = {
        {IDC_DYNAMIC, Control::CheckBox, "Dynamic...", 7, 9, 44, 10},
        {IDC_CLEAN_ALL, Control::PushButton, "Clean All...", 55, 7, 44, 14},
        {IDC_DELETE, Control::PushButton, "Delete...", 103, 7, 40, 14},
        {IDC_SWITCH_SHOW, Control::PushButton, "Swich Show...", 147, 7, 50, 14},
        {IDC_MOVE_TO, Control::PushButton, "Move to...", 201, 7, 40, 14},
        {IDC_INDEX, Control::Edit, "", 245, 7, 30, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_NAME, Control::Edit, "", 279, 7, 70, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_APPLY, Control::PushButton, "Apply...", 353, 7, 40, 14},
        {IDC_REFRESH, Control::DefPushButton, "Refresh", 397, 7, 36, 14},
        {IDOK, Control::PushButton, "Exit", 437, 7, 36, 14},
        {IDC_WAVE_LIST, Control::ListView, "", 7, 26, 466, 187, kListStyle},
    },
    .menu = IDR_MENU_MANAGER});

// Button and index ids are those of the wave manager. They may repeat because control ids count
// within one dialog and each dialog has its own message map.
const afxui::DialogTemplateRegistration registerPackageManager({
    .id = IDD_PACKAGE_MANAGER,
    .caption = "Virtual Wave Manager",
    .cx = 440,
    .cy = 200,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = kManagerStyle,
    .controls = {
        {IDC_CLEAN_ALL, Control::PushButton, "Clean All...", 7, 7, 44, 14},
        {IDC_DELETE, Control::PushButton, "Delete...", 55, 7, 40, 14},
        {IDC_MOVE_TO, Control::PushButton, "Move to...", 99, 7, 40, 14},
        {IDC_STATIC, Control::Text, "PkgID", 143, 10, 22, 8},
        {IDC_INDEX, Control::Edit, "", 167, 7, 30, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::Text, "PkgName", 201, 10, 30, 8},
        {IDC_PACKAGE_NAME, Control::Edit, "", 233, 7, 70, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_APPLY, Control::PushButton, "Apply...", 307, 7, 40, 14},
        {IDC_REFRESH, Control::DefPushButton, "Refresh", 351, 7, 36, 14},
        {IDOK, Control::PushButton, "Exit", 391, 7, 36, 14},
        {IDC_PACKAGE_LIST, Control::ListView, "", 7, 26, 426, 167, kListStyle},
    }});

// Both lists: 32 x 32 and 16 x 16 images of the two icons (made on the first call), report view
// with full-row selection, track selection and two-click activation.
void attachImages(CListCtrl& list, CImageList*& large, CImageList*& small) {
  // The pair holds the address of the caller's pointer, so the list made in the loop lands in the
  // caller's field. A field that is already set is left alone, and a second call only attaches
  // again.
  for (auto [images, size] : {std::pair{&large, 32}, std::pair{&small, 16}}) {
    if (*images) continue;
    *images = new (std::nothrow) CImageList;
    // If memory runs out, the field stays null and the list works without images of that size.
    if (!*images) continue;
    (*images)->Create(size, size, ILC_COLOR16, 2, 1);
    (*images)->Add(afxui::loadIcon(IDI_HIDDEN));
    (*images)->Add(afxui::loadIcon(IDI_SHOWN));
  }
  list.SetImageList(large, LVSIL_NORMAL);
  list.SetImageList(small, LVSIL_SMALL);
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
}

// Detaching comes before deleting, so the control does not keep handles to freed images. Nulling
// both fields lets attachImages build new lists afterwards.
void releaseImages(CListCtrl& list, CImageList*& large, CImageList*& small) {
  list.SetImageList(nullptr, LVSIL_SMALL);
  list.SetImageList(nullptr, LVSIL_NORMAL);
  delete small;
  delete large;
  small = large = nullptr;
}

void setColumns(CListCtrl& list, const char* const* headings, int count) {
  // The remaining columns move down after each deletion, so index 0 is right until the call fails
  // on a list without columns.
  while (list.DeleteColumn(0)) {
  }
  for (int c = 0; c < count; ++c) list.InsertColumn(c, headings[c], LVCFMT_LEFT, 90, c);
}

// A snapshot with one flag per row. The delete loops need it because they change the set while
// they run, and a refresh wipes the selection in the control.
std::vector<bool> selectedOf(const CListCtrl& list) {
  // The count is clamped at 0 before the cast, since a negative number would turn into a huge
  // vector size.
  std::vector<bool> selected(static_cast<size_t>(std::max(list.GetItemCount(), 0)));
  for (size_t r = 0; r < selected.size(); ++r)
    selected[r] = (list.GetItemState(static_cast<int>(r), LVIS_SELECTED) & LVIS_SELECTED) != 0;
  return selected;
}

// Accepts any stored row: a negative one, or one at or past the end of the snapshot, counts as not
// selected.
bool isSelected(const std::vector<bool>& selected, int row) {
  return row >= 0 && static_cast<size_t>(row) < selected.size() && selected[static_cast<size_t>(row)];
}

// Whether a row change makes a row selected (the row losing the selection is no change).
bool becameSelected(const NMHDR* header) {
  // One change of selection sends several notifications, and the state bits before and after tell
  // them apart. Going from 0 to LVIS_SELECTED counts; a change that moves only the focus does not.
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  return (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
}

// The value is always passed as a 64-bit integer, whatever the type of the argument.
CString numberText(const char* format, INT64 value) {
  CString text;
  text.Format(format, value);
  return text;
}

CString realText(const char* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

// The group finders of the set's operator layer, for the "Analyze" menu.
enum class LobeSummary { min, mean, max };
// Returns the finder's own result, or 0 for a value outside the three enumerators.
int findLobeGroups(CFaceVirtChnlWaveqv& set, LobeSummary which) {
  switch (which) {
    case LobeSummary::min: return set.findGrpMin();
    case LobeSummary::mean: return set.findGrpAverage();
    case LobeSummary::max: return set.findGrpMax();
  }
  return 0;
}

}  // namespace

void virtwavemanager::fitList(CWnd& dialog, CListCtrl& list, int cx, int cy) {
  // WM_SIZE can arrive while the dialog is still being made, before the exchange has attached the
  // list; there is nothing to move then.
  if (!list.GetSafeHwnd()) return;
  CRect r;
  list.GetWindowRect(&r);
  // MoveWindow takes coordinates of the parent's client area, so the screen rectangle is converted
  // first. The top left corner stays and the other edges follow the window: a client area of 700 x
  // 400 pixels puts the right edge at 690 and the bottom at 390.
  dialog.ScreenToClient(&r);
  r.right = cx - 10;
  r.bottom = cy - 10;
  list.MoveWindow(&r);
}

// ---- Wave list ----

IMPLEMENT_DYNAMIC(CListVirtWaveDataset, CListCtrl)

BEGIN_MESSAGE_MAP(CListVirtWaveDataset, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CListVirtWaveDataset::onColumnClick)
END_MESSAGE_MAP()

CListVirtWaveDataset::~CListVirtWaveDataset() {
  releaseImages(*this, largeImages, smallImages);
  DestroyWindow();
}

int CListVirtWaveDataset::insertColumns() {
  static const char* const kColumns[] = {"Name",     "Sample",        "Xp",  "Yp",   "Zp",    "Kurtosis",
                                         "Skewness", "Variance(Std)", "RMS", "Peak", "Select"};
  // The count must match the headings, and insertRow addresses these columns by number, so a new
  // heading also moves its indices and the sort offset in onColumnClick.
  setColumns(*this, kColumns, 11);
  return 1;
}

int CListVirtWaveDataset::createImageList() {
  attachImages(*this, largeImages, smallImages);
  // The columns are made here too, so this one call prepares the list. It needs the control's
  // window, and the dialog therefore makes it after the base OnInitDialog.
  return insertColumns();
}

// Index -1 stands for the current channel. Returns 1 when a row was added and 0 without a set, for
// an index out of range, for an empty entry or when the control refuses the row.
int CListVirtWaveDataset::insertRow(int i) {
  CFaceVirtChnlWaveqv* set = virtWaveSet;
  if (!set) return 0;
  const INT64 index = i == -1 ? set->current : i;
  if (index < 0 || index >= set->GetSize()) return 0;
  CVirtChnlWaveqv* w = set->channelAt(static_cast<INT_PTR>(index));
  if (!w) return 0;
  const int row = InsertItem(static_cast<int>(index), w->showName, w->shown ? 1 : 0);
  if (row < 0) return 0;
  // The list appends when the index is past its end, so empty entries make rows and indices
  // differ: with entry 1 empty, entry 2 lands in row 1. Selection, deletion and clicks all find
  // the channel through this stored row.
  w->listRow = row;
  SetItemText(row, 1, numberText("%I64d", w->totalSamples));
  // The eight values fill columns 2 to 9, from Xp at c = 0 to Peak at c = 7. Without a sensor
  // record these stay empty, and so does the Active or Rest mark in column 10.
  if (const CVirtSnsParamqv* p = w->sensorParam) {
    const WAVE_PARAMX& m = w->waveParam;
    const double values[] = {p->location[0], p->location[1], p->location[2], m.kurtosis,
                             m.skewness,     m.standardDeviation, m.rms,   m.absTriple[2]};
    // Nine significant digits: "%f" shows the SD, RMS and peak of source waves (A·m) as 0.000000.
    for (int c = 0; c < 8; ++c) SetItemText(row, 2 + c, realText("%.9g", values[c]));
    SetItemText(row, 10, index == set->current ? CString("Active") : CString("Rest"));
  }
  return 1;
}

// Rebuilds every row and assigns every list row anew. The selection is gone afterwards; onRefresh
// selects the current row again, the other callers leave the list unselected.
int CListVirtWaveDataset::refreshRows() {
  CWaitCursor wait;
  DeleteAllItems();
  if (!virtWaveSet) return 0;
  for (INT_PTR i = 0; i < virtWaveSet->GetSize(); ++i) insertRow(static_cast<int>(i));
  return 1;
}

std::vector<bool> CListVirtWaveDataset::selectedRows() const { return selectedOf(*this); }

// Flags are set from the snapshot first and the rows rebuilt last, which also brings their icons
// up to date.
int CListVirtWaveDataset::setShownOfSelected(bool shown) {
  if (!virtWaveSet) return 0;
  const std::vector<bool> selected = selectedRows();
  for (INT_PTR i = 0; i < virtWaveSet->GetSize(); ++i) {
    CVirtChnlWaveqv* w = virtWaveSet->channelAt(i);
    if (w && isSelected(selected, w->listRow)) w->shown = shown ? 1 : 0;
  }
  return refreshRows();
}

INT64 CListVirtWaveDataset::deleteSelected() {
  if (!virtWaveSet) return 0;
  const std::vector<bool> selected = selectedRows();
  // The index stays put after a removal because the next entry moves into its place. Stored rows
  // do not change meanwhile, so the snapshot stays valid: with rows 0 and 1 selected, entry 0
  // goes, the former entry 1 is now at index 0 but still carries row 1, and it goes too.
  for (INT_PTR i = 0; i < virtWaveSet->GetSize();) {
    CVirtChnlWaveqv* w = virtWaveSet->channelAt(i);
    if (w && isSelected(selected, w->listRow)) {
      delete w;
      virtWaveSet->RemoveAt(i);
    } else {
      ++i;
    }
  }
  // Returns how many entries remain. The control still shows the old rows until the caller
  // refreshes it.
  return virtWaveSet->GetSize();
}

// Returns the index that was removed, or -1 when there was no current channel. The rows are left
// to the caller.
INT64 CListVirtWaveDataset::deleteCurrent() {
  CFaceVirtChnlWaveqv* set = virtWaveSet;
  if (!set || set->current < 0 || set->current >= set->GetSize()) return -1;
  const INT64 index = set->current;
  CVirtChnlWaveqv* w = set->channelAt(static_cast<INT_PTR>(index));
  if (!w) return -1;
  delete w;
  set->RemoveAt(static_cast<INT_PTR>(index));
  // Has to follow the removal: with three channels and the last one current, index 2 is out of
  // range once two are left.
  set->checkCurrentID();
  return index;
}

void CListVirtWaveDataset::onColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!virtWaveSet) return;
  CWaitCursor wait;
  const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
  // Sort keys count from 0 at the Kurtosis column, so a click on column 7, Variance(Std), sorts by
  // key 2. A click on columns 0 to 4 only rebuilds the rows.
  if (column >= 5) virtWaveSet->sorter.sort(virtWaveSet, column - 5);
  refreshRows();
}

// ---- Package list ----

IMPLEMENT_DYNAMIC(CListVirtWavePackage, CListCtrl)

CListVirtWavePackage::~CListVirtWavePackage() {
  releaseImages(*this, largeImages, smallImages);
  DestroyWindow();
}

int CListVirtWavePackage::insertColumns() {
  static const char* const kColumns[] = {"Name",       "Total Sensor", "Show Sensor", "Max Sample", "Min Sample",
                                         "Kurtosis",   "Skewness",     "Variance",    "Peak"};
  setColumns(*this, kColumns, 9);
  return 1;
}

int CListVirtWavePackage::createImageList() {
  attachImages(*this, largeImages, smallImages);
  return insertColumns();
}

// Index -1 stands for the current set, as in the wave list, but the image differs in meaning: here
// image 1 marks the package's current set, not a shown one.
int CListVirtWavePackage::insertRow(int i) {
  CPkgFaceVirtChnlWaveqv* pkg = virtWavePackage;
  if (!pkg) return 0;
  const INT64 index = i == -1 ? pkg->current : i;
  if (index < 0 || index >= pkg->fvcwList.GetSize()) return 0;
  CFaceVirtChnlWaveqv* set = pkg->setAt(static_cast<INT_PTR>(index));
  if (!set) return 0;
  const int row = InsertItem(static_cast<int>(index), set->setName, index == pkg->current ? 1 : 0);
  if (row < 0) return 0;
  // Kept for the same reason as a channel's list row: OnItemChanged and OnDelete go from a row
  // back to its set through it.
  set->pkgListRow = row;
  // The number of shown channels is counted afresh each time, so it is as old as the last refresh
  // of this list. Empty entries do not count.
  INT64 shown = 0;
  for (INT_PTR k = 0; k < set->GetSize(); ++k) {
    const CVirtChnlWaveqv* w = set->channelAt(k);
    if (w && w->shown) ++shown;
  }
  SetItemText(row, 1, numberText("%d", set->getTotalSns()));
  SetItemText(row, 2, numberText("%I64d", shown));
  SetItemText(row, 3, numberText("%I64d", set->getMaxSample(0)));
  SetItemText(row, 4, numberText("%I64d", set->getMinSample(0)));
  // These four go to columns 5 to 8 with three decimals, taken from the parameters of the set as a
  // whole. The third is the variance itself, where the wave list shows the standard deviation.
  const WAVE_PARAMX& m = set->waveParamAll;
  const double values[] = {m.kurtosis, m.skewness, m.variance, m.absTriple[2]};
  for (int c = 0; c < 4; ++c) SetItemText(row, 5 + c, realText("%.3f", values[c]));
  return 1;
}

int CListVirtWavePackage::refreshRows() {
  CWaitCursor wait;
  DeleteAllItems();
  if (!virtWavePackage) return 0;
  for (INT_PTR i = 0; i < virtWavePackage->fvcwList.GetSize(); ++i) insertRow(static_cast<int>(i));
  return 1;
}

std::vector<bool> CListVirtWavePackage::selectedRows() const { return selectedOf(*this); }

// ---- Wave manager ----

IMPLEMENT_DYNAMIC(CDlgVirtWaveManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVirtWaveManager, CDialogEx)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgVirtWaveManager::OnRefresh)
  ON_BN_CLICKED(IDC_APPLY, &CDlgVirtWaveManager::OnApply)
  ON_BN_CLICKED(IDC_DELETE, &CDlgVirtWaveManager::OnDelete)
  ON_BN_CLICKED(IDC_CLEAN_ALL, &CDlgVirtWaveManager::OnCleanAll)
  ON_BN_CLICKED(IDC_MOVE_TO, &CDlgVirtWaveManager::OnMoveTo)
  ON_BN_CLICKED(IDC_SWITCH_SHOW, &CDlgVirtWaveManager::OnSwitchShow)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_WAVE_LIST, &CDlgVirtWaveManager::OnItemChanged)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(IDM_SOURCE_EDIT, &CDlgVirtWaveManager::OnSourceEdit)
  ON_COMMAND(IDM_SOURCE_DELETE, &CDlgVirtWaveManager::OnSourceDelete)
  ON_COMMAND(IDM_HIDE, &CDlgVirtWaveManager::OnHide)
  ON_COMMAND(IDM_SHOW, &CDlgVirtWaveManager::OnShow)
  ON_COMMAND(IDM_LOBE_MEAN, &CDlgVirtWaveManager::OnLobeMean)
  ON_COMMAND(IDM_LOBE_MAX, &CDlgVirtWaveManager::OnLobeMax)
  ON_COMMAND(IDM_LOBE_MIN, &CDlgVirtWaveManager::OnLobeMin)
  ON_COMMAND(IDM_EXPORT_INFO, &CDlgVirtWaveManager::OnExportInfo)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgVirtWaveManager::CDlgVirtWaveManager() : CDialogEx(IDD, nullptr) {}

CDlgVirtWaveManager::~CDlgVirtWaveManager() { DestroyWindow(); }

// The index is an int, so text that is no number makes a read fail. Apply and Move to stop then;
// the handlers that reload the edits anyway ignore the result.
void CDlgVirtWaveManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_WAVE_LIST, waveList);
  DDX_Control(pDX, IDC_SWITCH_SHOW, switchShowButton);
  DDX_Text(pDX, IDC_NAME, nameText);
  DDX_Text(pDX, IDC_INDEX, indexValue);
}

BOOL CDlgVirtWaveManager::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_MANAGER), TRUE);
  // The base call before it has attached waveList through the exchange, and the set was bound
  // before the window was made, so loadCurrent already finds its data.
  waveList.createImageList();
  loadCurrent();
  UpdateData(FALSE);
  return TRUE;
}

// Changes the members only; each caller follows with UpdateData(FALSE) to show them. Without a set
// they keep their values.
void CDlgVirtWaveManager::loadCurrent() {
  CFaceVirtChnlWaveqv* set = boundSet();
  if (!set) return;
  nameText = set->getChannelName(-1);
  indexValue = static_cast<int>(set->current);
}

void CDlgVirtWaveManager::onRefresh() {
  CFaceVirtChnlWaveqv* set = boundSet();
  if (!set) return;
  // What was typed is read and then overwritten by loadCurrent, so a refresh drops a name or index
  // that was not applied.
  UpdateData(TRUE);
  loadCurrent();
  waveList.refreshRows();
  // The rebuild cleared the selection, so the current channel's row is selected again. The control
  // reports this as LVN_ITEMCHANGED, and OnItemChanged then finds the same channel and leaves
  // current as it was.
  if (set->current >= 0 && set->current < set->GetSize()) {
    if (const CVirtChnlWaveqv* w = set->channelAt(static_cast<INT_PTR>(set->current)))
      waveList.SetItemState(w->listRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  UpdateData(FALSE);
}

void CDlgVirtWaveManager::OnRefresh() { onRefresh(); }

void CDlgVirtWaveManager::OnApply() {
  CFaceVirtChnlWaveqv* set = boundSet();
  // The edits must be read before loadCurrent replaces nameText with the stored name. Only the
  // name is applied here; the index edit returns to the current index, as it serves Move to.
  if (!set || !UpdateData(TRUE)) return;
  if (CVirtChnlWaveqv* w = set->getVirtChnlWaveqv(-1)) w->showName = nameText;
  loadCurrent();
  waveList.refreshRows();
  UpdateData(FALSE);
}

// Yes deletes the selected channels, while No deletes the current one and so is no way to cancel.
// Any other answer, such as the 0 of a message box that could not be shown, changes nothing and
// returns false.
bool CDlgVirtWaveManager::askAndDelete(const char* question) {
  const int answer = AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION);
  if (answer == IDYES) {
    waveList.deleteSelected();
  } else if (answer == IDNO) {
    waveList.deleteCurrent();
  } else {
    return false;
  }
  loadCurrent();
  waveList.refreshRows();
  UpdateData(FALSE);
  return true;
}

void CDlgVirtWaveManager::OnDelete() {
  if (!boundSet()) return;
  askAndDelete("Remove all selected virtual sensors!?");
}

void CDlgVirtWaveManager::OnCleanAll() {
  CFaceVirtChnlWaveqv* set = boundSet();
  if (!set) return;
  if (AfxMessageBox("Remove all virtual sensors of this set!?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  set->cleanVirtSnsWav();
  // The rows are cleared directly, without a rebuild, and loadCurrent then brings the edits in
  // line with the cleaned set.
  waveList.DeleteAllItems();
  loadCurrent();
  UpdateData(FALSE);
}

void CDlgVirtWaveManager::OnMoveTo() {
  CFaceVirtChnlWaveqv* set = boundSet();
  if (!set || !UpdateData(TRUE)) return;
  // indexValue has to hold the typed target here; the loadCurrent after it replaces that with the
  // index the set reports as current.
  set->moveCurrent2VsID(indexValue);
  loadCurrent();
  waveList.refreshRows();
  UpdateData(FALSE);
}

void CDlgVirtWaveManager::OnSwitchShow() {
  CFaceVirtChnlWaveqv* set = boundSet();
  if (!set) return;
  UpdateData(TRUE);
  // Toggles the current channel alone, unlike Hide and Show in the context menu, which set the
  // flag of all selected rows.
  if (CVirtChnlWaveqv* w = set->getVirtChnlWaveqv(-1)) w->shown = w->shown ? 0 : 1;
  loadCurrent();
  waveList.refreshRows();
  UpdateData(FALSE);
}

void CDlgVirtWaveManager::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  CFaceVirtChnlWaveqv* set = boundSet();
  // Losing the selection is ignored, so clicking from one row to another runs the rest once, for
  // the new row.
  if (!set || !becameSelected(header)) return;
  // Reading first keeps typed text when no channel matches the row, because the UpdateData(FALSE)
  // at the end writes the members back.
  UpdateData(TRUE);
  waveList.SetFocus();
  const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
  // The row number cannot serve as an index, since empty entries have no row; the channel that
  // stores this row is looked up instead.
  for (INT_PTR i = 0; i < set->GetSize(); ++i) {
    const CVirtChnlWaveqv* w = set->channelAt(i);
    if (w && w->listRow == row) {
      set->current = i;
      loadCurrent();
      break;
    }
  }
  UpdateData(FALSE);
}

void CDlgVirtWaveManager::OnContextMenu(CWnd* window, CPoint point) {
  CFaceVirtChnlWaveqv* set = boundSet();
  // The message also comes from other child windows of the dialog, and the menu belongs to the
  // list alone.
  if (!set || !window || window->GetSafeHwnd() != waveList.GetSafeHwnd()) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_SENSOR)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    // The check mark tells whether the current channel is shown, and Show is grayed when there is
    // none. Hide keeps the state it has in the template.
    if (const CVirtChnlWaveqv* w = set->getVirtChnlWaveqv(-1)) {
      popup->EnableMenuItem(IDM_SHOW, MF_BYCOMMAND | MF_ENABLED);
      popup->CheckMenuItem(IDM_SHOW, MF_BYCOMMAND | (w->shown ? MF_CHECKED : MF_UNCHECKED));
    } else {
      popup->EnableMenuItem(IDM_SHOW, MF_BYCOMMAND | MF_GRAYED);
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  menu.DestroyMenu();
}

void CDlgVirtWaveManager::OnSourceEdit() {
  CFaceVirtChnlWaveqv* set = boundSet();
  CVirtChnlWaveqv* w = set ? set->getVirtChnlWaveqv(-1) : nullptr;
  if (!w) return;
  // A channel without a parameter record opens the dialog on no record: it shows and stores nothing.
  CDlgParam4VirtSns dialog(this);
  // The dialog borrows the record and writes into it directly. The name and shown flag edited
  // there belong to the record, while the row shows the channel's showName and shown, so it is the
  // coordinates that change in the list.
  dialog.param = w->sensorParam;
  if (dialog.DoModal() == IDOK) waveList.refreshRows();
}

void CDlgVirtWaveManager::OnSourceDelete() {
  if (!boundSet()) return;
  UpdateData(TRUE);
  askAndDelete("Delete all selected virtual sensors?");
}

void CDlgVirtWaveManager::OnHide() {
  if (boundSet()) waveList.setShownOfSelected(false);
}

void CDlgVirtWaveManager::OnShow() {
  if (boundSet()) waveList.setShownOfSelected(true);
}

void CDlgVirtWaveManager::OnLobeMean() {
  if (CFaceVirtChnlWaveqv* set = boundSet()) findLobeGroups(*set, LobeSummary::mean);
}

void CDlgVirtWaveManager::OnLobeMax() {
  if (CFaceVirtChnlWaveqv* set = boundSet()) findLobeGroups(*set, LobeSummary::max);
}

void CDlgVirtWaveManager::OnLobeMin() {
  if (CFaceVirtChnlWaveqv* set = boundSet()) findLobeGroups(*set, LobeSummary::min);
}

void CDlgVirtWaveManager::OnExportInfo() {
  if (CFaceVirtChnlWaveqv* set = boundSet()) set->showExportVirtWaves();
}

// Exit hides the dialog whatever the edits hold; it stays with its set.
void CDlgVirtWaveManager::OnOK() { EndDialog(IDOK); }

// Passes the new client size on, so the list grows with the window; the buttons and edits stay
// where they are.
void CDlgVirtWaveManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  fitList(*this, waveList, cx, cy);
}

// ---- Package manager ----

IMPLEMENT_DYNAMIC(CDlgVirtWavePkgManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVirtWavePkgManager, CDialogEx)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgVirtWavePkgManager::OnRefresh)
  ON_BN_CLICKED(IDC_APPLY, &CDlgVirtWavePkgManager::OnApply)
  ON_BN_CLICKED(IDC_DELETE, &CDlgVirtWavePkgManager::OnDelete)
  ON_BN_CLICKED(IDC_CLEAN_ALL, &CDlgVirtWavePkgManager::OnCleanAll)
  ON_BN_CLICKED(IDC_MOVE_TO, &CDlgVirtWavePkgManager::OnMoveTo)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_PACKAGE_LIST, &CDlgVirtWavePkgManager::OnItemChanged)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgVirtWavePkgManager::CDlgVirtWavePkgManager() : CDialogEx(IDD, nullptr) {}

CDlgVirtWavePkgManager::~CDlgVirtWavePkgManager() { DestroyWindow(); }

void CDlgVirtWavePkgManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PACKAGE_LIST, packageList);
  DDX_Text(pDX, IDC_PACKAGE_NAME, pkgName);
  DDX_Text(pDX, IDC_INDEX, pkgIndex);
}

BOOL CDlgVirtWavePkgManager::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_MANAGER), TRUE);
  packageList.createImageList();
  // Works during creation because showManager binds the package before it makes the window.
  loadCurrent();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgVirtWavePkgManager::loadCurrent() {
  CPkgFaceVirtChnlWaveqv* pkg = boundPackage();
  if (!pkg) return;
  pkgName = pkg->getFaceVirtChnlName(-1);
  pkgIndex = static_cast<int>(pkg->current);
}

void CDlgVirtWavePkgManager::onRefresh() {
  if (!boundPackage()) return;
  // As in the wave manager, unsaved edits are read and then replaced by the current set's name and
  // index.
  UpdateData(TRUE);
  loadCurrent();
  packageList.refreshRows();
  UpdateData(FALSE);
}

void CDlgVirtWavePkgManager::OnRefresh() { onRefresh(); }

void CDlgVirtWavePkgManager::OnApply() {
  CPkgFaceVirtChnlWaveqv* pkg = boundPackage();
  // An empty name is refused without a message, and the set keeps the one it has.
  if (!pkg || !UpdateData(TRUE) || pkgName.IsEmpty()) return;
  pkg->setFaceVirtChnlName(-1, pkgName);
}

// The answers work as in the wave manager: Yes removes the selected sets, No the current one, and
// neither leaves things as they were.
void CDlgVirtWavePkgManager::OnDelete() {
  CPkgFaceVirtChnlWaveqv* pkg = boundPackage();
  if (!pkg) return;
  const int answer = AfxMessageBox("Remove all selected virtual sensors!?", MB_YESNO | MB_ICONQUESTION);
  if (answer == IDYES) {
    const std::vector<bool> selected = packageList.selectedRows();
    // The index advances only past entries that stay, and the rows stored in the sets match the
    // snapshot throughout. Empty entries are skipped and remain in the package.
    for (INT_PTR i = 0; i < pkg->fvcwList.GetSize();) {
      CFaceVirtChnlWaveqv* set = pkg->setAt(i);
      if (set && isSelected(selected, set->pkgListRow)) {
        // Deleting a set also runs its destructor, which deletes that set's own wave manager, so
        // no window is left pointing at it.
        delete set;
        pkg->fvcwList.RemoveAt(i);
      } else {
        ++i;
      }
    }
  } else if (answer == IDNO) {
    const INT64 at = pkg->current;
    if (at >= 0 && at < pkg->fvcwList.GetSize() && pkg->setAt(static_cast<INT_PTR>(at))) {
      delete pkg->setAt(static_cast<INT_PTR>(at));
      pkg->fvcwList.RemoveAt(static_cast<INT_PTR>(at));
      pkg->checkCorrectCrntID();
    }
  } else {
    return;
  }
  loadCurrent();
  packageList.refreshRows();
  UpdateData(FALSE);
}

void CDlgVirtWavePkgManager::OnCleanAll() {
  CPkgFaceVirtChnlWaveqv* pkg = boundPackage();
  if (!pkg) return;
  if (AfxMessageBox("Remove all virtual wave sets of this trial!?", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  pkg->cleanFaceVirtSnsWav();
  packageList.DeleteAllItems();
  loadCurrent();
  UpdateData(FALSE);
}

void CDlgVirtWavePkgManager::OnMoveTo() {
  CPkgFaceVirtChnlWaveqv* pkg = boundPackage();
  if (!pkg || !UpdateData(TRUE)) return;
  // pkgIndex is the typed target only until loadCurrent runs, so the move comes first.
  pkg->moveCurrent2FvsID(pkgIndex);
  loadCurrent();
  packageList.refreshRows();
  UpdateData(FALSE);
}

void CDlgVirtWavePkgManager::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  CPkgFaceVirtChnlWaveqv* pkg = boundPackage();
  if (!pkg || !becameSelected(header)) return;
  UpdateData(TRUE);
  packageList.SetFocus();
  const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
  // Finds the set by its stored row, as empty entries shift rows against indices, and makes it the
  // package's current one.
  for (INT_PTR i = 0; i < pkg->fvcwList.GetSize(); ++i) {
    const CFaceVirtChnlWaveqv* set = pkg->setAt(i);
    if (set && set->pkgListRow == row) {
      pkg->current = i;
      loadCurrent();
      break;
    }
  }
  UpdateData(FALSE);
}

// Exit reads the edits and hides the dialog; it stays with its package.
void CDlgVirtWavePkgManager::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CDlgVirtWavePkgManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  fitList(*this, packageList, cx, cy);
}

// ---- The owners' show operations ----

namespace {

// Makes the owner's dialog once, binds it, shows it in its normal state and refreshes it.
template <class Dialog, class Bind>
int showManager(Dialog*& manager, CWnd* parent, Bind bind) {
  // The owner's pointer is set only once the dialog exists. If making it fails, the result is 0,
  // the pointer stays null and the next call tries again.
  if (!manager) {
    // Bound before it is made, so its initialisation sees the data.
    auto* dialog = afxui::makeModelessOver<Dialog>(parent, bind);
    if (!dialog) return 0;
    manager = dialog;
  }
  bind(*manager);
  manager->ShowWindow(SW_SHOWNORMAL);
  // Runs on every call, because the data may have changed while the window was hidden. onRefresh
  // acts only when something is bound, which the bind above provides.
  manager->onRefresh();
  return 1;
}

}  // namespace

// The set owns its manager, and the manager's list points back at the set. The dialog goes first,
// while the set it refers to still exists; deleting a null pointer is harmless when no manager was
// opened.
CFaceVirtChnlWaveqv::~CFaceVirtChnlWaveqv() {
  delete managerDlg;
  managerDlg = nullptr;
}

// The lambda writes this set into the dialog's list, the pointer the list's own methods work on.
// It holds a raw address, which stays good because the set deletes the dialog in its destructor.
int CFaceVirtChnlWaveqv::showDlgVirtWaveManager(CWnd* parent) {
  return showManager(managerDlg, parent, [this](CDlgVirtWaveManager& d) { d.waveList.virtWaveSet = this; });
}

// Follows the same ownership rule for the package: its manager must not outlive it.
CPkgFaceVirtChnlWaveqv::~CPkgFaceVirtChnlWaveqv() {
  delete managerDlg;
  managerDlg = nullptr;
}

// Shares showManager with the wave set; only the dialog type and the bound pointer differ. Returns
// 1 once the window is up and 0 when it could not be made.
int CPkgFaceVirtChnlWaveqv::showDlgVirtWavePkgManager(CWnd* parent) {
  return showManager(managerDlg, parent, [this](CDlgVirtWavePkgManager& d) { d.packageList.virtWavePackage = this; });
}
