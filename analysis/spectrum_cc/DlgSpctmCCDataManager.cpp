// The spectral cross-channel manager: its template, menus, the two lists and the commands.
#include "analysis/spectrum_cc/DlgSpctmCCDataManager.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "ui/DlgInputString.h"
#include "ui/ListSplitter.h"
#include "ui/RichInfo.h"

#include "afx/MessageBox.h"

#include "afxui/Cursor.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"

#include <algorithm>
#include <new>

namespace {

using afxui::Control;
using D = CDlgSpctmCCDataManager;

// The menu is built as a static object, so it is registered during start-up, before a dialog that
// names IDR_MENU can be created. Entries with id 0 and an empty caption separate the groups.
const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_MENU,
     .items = {{0, "File", {{IDOK, "Exit", {}}}},
               {0,
                "Edit",
                {{D::IDM_SET_NAME, "Set Name", {}},
                 {0, "", {}},
                 {D::IDM_ZIP_TIME, "Zip Time", {}},
                 {D::IDM_ZIP_FREQ, "Zip Frequency", {}},
                 {D::IDM_ZIP_TIME_FREQ, "Zip Time-Frequency", {}},
                 {0, "", {}},
                 {D::IDM_MAGNITUDE, "Compute Magnitude...", {}},
                 {D::IDM_PHASE, "Compute Phase...", {}},
                 {D::IDM_MAGNITUDE_RS, "Compute Magnitude RS...", {}},
                 {D::IDM_MAGNITUDE_IS, "Compute Magnitude IS...", {}},
                 {0, "", {}},
                 {D::IDM_ZERO_DIAGONAL, "Zero Diagonal...", {}},
                 {0, "", {}},
                 {D::IDM_STATISTIC_F, "Statistic F", {}},
                 {D::IDM_STATISTIC_T, "Statistic T", {}}}}}});

// TrackPopupMenu needs a submenu, so the three commands sit one level down. OnContextMenu takes
// submenu 0, and the outer caption "COHPM" does not appear in the popup.
const afxui::MenuTemplateRegistration registerPopup(
    {.id = D::IDR_POPUP,
     .items = {{0,
                "COHPM",
                {{D::IDM_POPUP_EDIT, "Edit", {}}, {D::IDM_POPUP_SHOW, "Show", {}}, {D::IDM_POPUP_HIDE, "Hide", {}}}}}});

// The "Accumulate" and "StatisticF" buttons carry the menu's command ids, IDM_ZIP_TIME and
// IDM_STATISTIC_F. A button click arrives as WM_COMMAND with notification code 0, the same as a
// menu choice, so one ON_COMMAND entry serves both. Giving these buttons ids of their own would
// need new map entries.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "Spectral Coherence Manager",
    .cx = 560,
    .cy = 300,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDOK, Control::DefPushButton, "Exit", 502, 7, 51, 14},
        {D::IDC_TIME_INDEX, Control::Edit, "", 7, 8, 36, 13, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_FREQ_INDEX, Control::Edit, "", 46, 8, 36, 13, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_APPLY, Control::PushButton, "Apply", 85, 7, 36, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 124, 7, 36, 14},
        {D::IDC_DELETE, Control::PushButton, "Delete", 163, 7, 36, 14},
        {D::IDC_OPERATOR, Control::DropDownList, "", 202, 7, 40, 80},
        {D::IDC_ACT_CTL, Control::PushButton, "A-C=X", 245, 7, 36, 14},
        {D::IDM_ZIP_TIME, Control::PushButton, "Accumulate", 284, 7, 46, 14},
        {D::IDC_ROW, Control::DropDownList, "", 333, 7, 60, 120},
        {D::IDC_NEXT_TIME, Control::PushButton, "Time>>", 396, 7, 34, 14},
        {D::IDC_NEXT_FREQ, Control::PushButton, "Freq>>", 433, 7, 34, 14},
        {D::IDM_STATISTIC_F, Control::PushButton, "StatisticF", 470, 7, 30, 14},
        {D::IDC_CLASSES, Control::ListView, "", 7, 26, 220, 267, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
        {D::IDC_SPLITTER, Control::Text, "H", 230, 26, 6, 267},
        {D::IDC_RECORDS, Control::ListView, "", 239, 26, 314, 267, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = D::IDR_MENU});

// The variable exists so that its initializer runs at start-up; OnSetCursor later asks for the
// cursor by the same id.
const bool registerSplitCursor = listsplit::registerSplitCursor(D::IDC_SPLIT_CURSOR);

// Fills the two pointers owned by the calling list, which deletes them in its destructor. The
// icons go in as image 0 (plain) and image 1 (manager), and both refillItems methods depend on
// that order when they pass 0 or 1 to InsertItem.
void makeImageLists(CListCtrl& list, CImageList*& large, CImageList*& small) {
  for (auto [images, size] : {std::pair{&large, 32}, std::pair{&small, 16}}) {
    // Lists made by an earlier call are kept, so a second initList neither leaks them nor adds the
    // icons twice.
    if (*images) continue;
    *images = new (std::nothrow) CImageList;
    // If the allocation fails the pointer stays null, and the list control then simply gets no
    // images of that size.
    if (!*images) continue;
    (*images)->Create(size, size, ILC_COLOR4, 0, 1);
    (*images)->Add(afxui::loadIcon(D::IDI_PLAIN));
    (*images)->Add(afxui::loadIcon(D::IDI_MANAGER));
  }
  list.SetImageList(large, LVSIL_NORMAL);
  list.SetImageList(small, LVSIL_SMALL);
  list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
}

void setColumns(CListCtrl& list, const char* const* headings, int count) {
  // Deleting a column shifts the others left, so column 0 is removed until the call fails on an
  // empty header. This lets initList run again without doubling the columns.
  while (list.DeleteColumn(0)) {
  }
  for (int c = 0; c < count; ++c) list.InsertColumn(c, headings[c], LVCFMT_LEFT, 90, c);
}

// The format must hold exactly one %I64d, because the value is passed through a variadic call that
// cannot check its type.
CString int64Text(const char* format, INT64 value) {
  CString text;
  text.Format(format, value);
  return text;
}

CString pairText(INT64 a, INT64 b) {
  CString text;
  text.Format("%I64dx%I64d", a, b);
  return text;
}

// The value of the kind's grid at (t, f), or "None" without the grid or outside the record.
CString valueText(const CSpctmChnChnDataqv& rec, int kind, INT64 t, INT64 f) {
  // The kinds 0, 1 and 2 are the grids listed under "Real", "Imag" and "Power/Phase". A grid is
  // indexed time first, then frequency, so t is tested against timePt and f against freqPt before
  // either is used. With timePt 100, t = 99 is the last that gives a number, and t = 100 or -1
  // gives "None".
  double** grid = rec.getSpctmDataPtr(kind);
  if (!grid || t < 0 || f < 0 || t >= rec.timePt || f >= rec.freqPt) return CString("None");
  CString text;
  text.Format("%f", grid[t][f]);
  return text;
}

// Unknown codes here and in storeTypeText give a text ending in a question mark, so an unexpected
// value shows up in the list instead of leaving a blank cell.
const char* spectralTypeText(int type) { return type == 0 ? "CWT" : type == 1 ? "GBT" : "Cmp?"; }

const char* storeTypeText(int type) {
  switch (type) {
    case 0:
      return "Real Time";
    case 1:
      return "Accumulate";
    case 2:
      return "Wave-Cross";
    default:
      return "Store?";
  }
}

}  // namespace

CRichInfoqv& spctmCCResultWindow() {
  // It lives for the whole run: its window must not be destroyed after the application's.
  static CRichInfoqv* info = new CRichInfoqv;
  return *info;
}

IMPLEMENT_DYNAMIC(CListSpctmCohCCDTrial, CListCtrl)
IMPLEMENT_DYNAMIC(CListSpctmCohCCDTrialqv, CListSpctmCohCCDTrial)
IMPLEMENT_DYNAMIC(CListSpctmCohCCDataset, CListCtrl)
IMPLEMENT_DYNAMIC(CListSpctmCohCCDatasetqv, CListSpctmCohCCDataset)
IMPLEMENT_DYNAMIC(CDlgSpctmCCDataManager, CDialog)

CListSpctmCohCCDTrial::~CListSpctmCohCCDTrial() {
  // Detached before the deletes, so that a live control is not left drawing from freed image
  // lists.
  SetImageList(nullptr, LVSIL_SMALL);
  SetImageList(nullptr, LVSIL_NORMAL);
  delete smallImages;
  delete largeImages;
  DestroyWindow();
}

int CListSpctmCohCCDTrial::initList() {
  static const char* const kColumns[] = {"Class",        "Spectral Type", "Store Type", "CxC Type",
                                         "CxC Channels", "Time-Freq",     "Delay"};
  setColumns(*this, kColumns, 7);
  makeImageLists(*this, largeImages, smallImages);
  return 1;
}

// Rebuilds the list from the face's three class slots, skipping empty ones. The row a dataset
// lands on is stored in its spctmTrlListID, and OnClassItemchanged uses that number to get from a
// clicked row back to its class.
int CListSpctmCohCCDTrial::refillItems() {
  DeleteAllItems();
  if (!face) return 0;
  for (int k = 0; k < 3; ++k) {
    CSpctmTrlCCDataqv* d = face->trialData[k];
    if (!d) continue;
    // The returned row can differ from k, because the control appends when asked for a position
    // past its end. With slots 0 and 2 filled, slot 2 is inserted at row 1, so the return value is
    // what must be stored and used for the other columns.
    const int row = InsertItem(k, d->name, d->showFlag ? 1 : 0);
    d->spctmTrlListID = row;
    SetItemText(row, 1, spectralTypeText(d->spctmCmptType));
    SetItemText(row, 2, storeTypeText(d->accumSpctm));
    SetItemText(row, 3, d->measureText);
    SetItemText(row, 4, pairText(d->actSnsCount, d->cxcSnsCount));
    SetItemText(row, 5, pairText(d->trialSpctmTimePt, d->trialSpctmFreqPt));
    SetItemText(row, 6, int64Text("%I64d", static_cast<INT64>(d->causalityDelay)));
  }
  return 1;
}

CListSpctmCohCCDataset::~CListSpctmCohCCDataset() {
  SetImageList(nullptr, LVSIL_SMALL);
  SetImageList(nullptr, LVSIL_NORMAL);
  delete smallImages;
  delete largeImages;
  DestroyWindow();
}

int CListSpctmCohCCDataset::initList() {
  static const char* const kColumns[] = {"Name", "Chn A", "Chn B", "Time", "Freq", "Real", "Imag", "Power/Phase"};
  setColumns(*this, kColumns, 8);
  makeImageLists(*this, largeImages, smallImages);
  return 1;
}

// Returns the dataset only while one of the face's slots still holds it. The pointers are compared
// without being followed, so a dataset deleted since it was set here is never read; the stale
// pointer is cleared instead. Code that needs the listed dataset should call this and not read
// dataSet directly.
CSpctmTrlCCDataqv* CListSpctmCohCCDataset::shown() {
  if (!dataSet) return nullptr;
  if (face && std::find(std::begin(face->trialData), std::end(face->trialData), dataSet) != std::end(face->trialData))
    return dataSet;
  dataSet = nullptr;
  return nullptr;
}

// Lists the records of one row of the spctmCC matrix, the one chosen by actSns, with their values
// at the start of the selected time and frequency ranges. The ends of the ranges play no part.
// Without a usable dataset or row the list is left empty and 0 is returned.
int CListSpctmCohCCDataset::refillItems() {
  CWaitCursor wait;
  DeleteAllItems();
  CSpctmTrlCCDataqv* d = shown();
  if (!d || d->actSnsCount < 1 || !d->spctmCC) return 0;
  // Written back to the dataset, so a row number left too high is corrected for later users too: 9
  // with 4 rows becomes 3. The check above for at least one row keeps the upper bound from falling
  // below 0, which std::clamp does not allow.
  d->actSns = std::clamp<INT64>(d->actSns, 0, d->actSnsCount - 1);
  const CSpctmChnChnDataqv* row = d->spctmCC[d->actSns];
  if (!row) return 0;
  const INT64 t = d->selTimeBegin, f = d->selFreqBegin;
  for (INT64 k = 0; k < d->cxcSnsCount; ++k) {
    const CSpctmChnChnDataqv& rec = row[k];
    // Appending in order makes the item index equal to the record index k, which markSelected and
    // OnRecordItemchanged rely on. The visible number is k + 1. Sorting the items would break this
    // link.
    const int item = InsertItem(GetItemCount(), int64Text("%I64d", k + 1), rec.selected ? 1 : 0);
    SetItemText(item, 1, int64Text("C%I64d", rec.firstChannel));
    SetItemText(item, 2, int64Text("xC%I64d", rec.secondChannel));
    SetItemText(item, 3, int64Text("%I64d", rec.timePt));
    SetItemText(item, 4, int64Text("%I64d", rec.freqPt));
    // Columns 5 to 7 follow the kinds 0 to 2, so the headings in initList must stay in the same
    // order.
    for (int kind = 0; kind < 3; ++kind) SetItemText(item, 5 + kind, valueText(rec, kind, t, f));
  }
  return 1;
}

BEGIN_MESSAGE_MAP(CListSpctmCohCCDatasetqv, CListSpctmCohCCDataset)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CListSpctmCohCCDatasetqv::OnColumnclick)
END_MESSAGE_MAP()

void CListSpctmCohCCDatasetqv::OnColumnclick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A click on a column heading rereads the values from the dataset; it does not sort, so the
  // records keep their order.
  refillItems();
}

// Commands with an IDM_ id use ON_COMMAND, which catches both the menu items and the buttons that
// share those ids.
BEGIN_MESSAGE_MAP(CDlgSpctmCCDataManager, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, D::IDC_CLASSES, &CDlgSpctmCCDataManager::OnClassItemchanged)
  ON_NOTIFY(LVN_ITEMCHANGED, D::IDC_RECORDS, &CDlgSpctmCCDataManager::OnRecordItemchanged)
  ON_CBN_SELCHANGE(D::IDC_ROW, &CDlgSpctmCCDataManager::OnRowChange)
  ON_CBN_SELCHANGE(D::IDC_OPERATOR, &CDlgSpctmCCDataManager::OnOperatorChange)
  ON_BN_CLICKED(D::IDC_APPLY, &CDlgSpctmCCDataManager::OnApply)
  ON_BN_CLICKED(D::IDC_UPDATE, &CDlgSpctmCCDataManager::OnUpdateButton)
  ON_BN_CLICKED(D::IDC_DELETE, &CDlgSpctmCCDataManager::OnDelete)
  ON_BN_CLICKED(D::IDC_ACT_CTL, &CDlgSpctmCCDataManager::OnActCtl)
  ON_BN_CLICKED(D::IDC_NEXT_TIME, &CDlgSpctmCCDataManager::OnNextTime)
  ON_BN_CLICKED(D::IDC_NEXT_FREQ, &CDlgSpctmCCDataManager::OnNextFreq)
  ON_COMMAND(D::IDM_SET_NAME, &CDlgSpctmCCDataManager::OnSetName)
  ON_COMMAND(D::IDM_ZIP_TIME, &CDlgSpctmCCDataManager::OnZipTime)
  ON_COMMAND(D::IDM_ZIP_FREQ, &CDlgSpctmCCDataManager::OnZipFreq)
  ON_COMMAND(D::IDM_ZIP_TIME_FREQ, &CDlgSpctmCCDataManager::OnZipTimeFreq)
  ON_COMMAND(D::IDM_MAGNITUDE, &CDlgSpctmCCDataManager::OnMagnitude)
  ON_COMMAND(D::IDM_PHASE, &CDlgSpctmCCDataManager::OnPhase)
  ON_COMMAND(D::IDM_MAGNITUDE_RS, &CDlgSpctmCCDataManager::OnMagnitudeRS)
  ON_COMMAND(D::IDM_MAGNITUDE_IS, &CDlgSpctmCCDataManager::OnMagnitudeIS)
  ON_COMMAND(D::IDM_ZERO_DIAGONAL, &CDlgSpctmCCDataManager::OnZeroDiagonal)
  ON_COMMAND(D::IDM_STATISTIC_F, &CDlgSpctmCCDataManager::OnStatisticF)
  ON_COMMAND(D::IDM_STATISTIC_T, &CDlgSpctmCCDataManager::OnStatisticT)
  ON_COMMAND(D::IDM_POPUP_EDIT, &CDlgSpctmCCDataManager::OnPopupEdit)
  ON_COMMAND(D::IDM_POPUP_SHOW, &CDlgSpctmCCDataManager::OnPopupShow)
  ON_COMMAND(D::IDM_POPUP_HIDE, &CDlgSpctmCCDataManager::OnPopupHide)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDlgSpctmCCDataManager::CDlgSpctmCCDataManager() : CDialog(IDD, nullptr) {}

// The window goes while the dialog's members still exist, since messages sent during destruction
// can still reach handlers that use them.
CDlgSpctmCCDataManager::~CDlgSpctmCCDataManager() { DestroyWindow(); }

// Runs in both directions: UpdateData(TRUE) copies the edits into timeIndex and freqIndex, and
// UpdateData(FALSE) writes them back. A handler that assigns these two must therefore read first
// and write last, or its values are overwritten or not shown.
void CDlgSpctmCCDataManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RECORDS, recordList);
  DDX_Control(pDX, IDC_CLASSES, classList);
  DDX_Control(pDX, IDC_SPLITTER, splitter);
  DDX_Text(pDX, IDC_TIME_INDEX, timeIndex);
  DDX_Control(pDX, IDC_OPERATOR, operatorBox);
  DDX_Control(pDX, IDC_ROW, rowBox);
  DDX_Text(pDX, IDC_FREQ_INDEX, freqIndex);
}

BOOL CDlgSpctmCCDataManager::OnInitDialog() {
  // The base call must come first: its data exchange attaches the list and combo members to their
  // windows, and the calls below need those windows.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_MANAGER), TRUE);
  recordList.initList();
  classList.initList();
  operatorBox.ResetContent();
  // The position of each text is the number stored in face->operatorAC by OnOperatorChange: 0 for
  // "A-C" up to 3 for "A/C". The order of the texts is thus part of their meaning.
  for (const char* op : {"A-C", "A+C", "A*C", "A/C"}) operatorBox.AddString(op);
  operatorBox.SetCurSel(face ? std::clamp(face->operatorAC, 0, 3) : 0);
  UpdateData(FALSE);
  return TRUE;
}

// Handlers that change or reread the datasets call this first and return when it gives true,
// because a worker may be filling the same data. An empty isBusy counts as not busy.
bool CDlgSpctmCCDataManager::refusedWhileBusy() {
  if (!isBusy || !isBusy()) return false;
  AfxMessageBox("MEG data processing in progress...");
  return true;
}

void CDlgSpctmCCDataManager::setTitleFor(const CSpctmTrlCCDataqv* data) {
  title = CString("Spectral CxC Manager-") + data->name;
  SetWindowText(title);
}

// Any class outside 0 to 2, such as the -1 for "none", leaves the record list without a dataset.
// Nothing is redrawn here; the caller must refill the list, and the row box where it is affected.
void CDlgSpctmCCDataManager::showClass(int cls) {
  recordList.face = face;
  recordList.dataSet = face && cls >= 0 && cls <= 2 ? face->trialData[cls] : nullptr;
}

// Adds one entry per matrix row, so the entry index is the row number that OnRowChange stores in
// actSns. The text pairs it with the first channel of the row's first record: row 2 with channel
// 17 reads "2->17", and a missing or empty row 2 reads "2->-1".
int CDlgSpctmCCDataManager::fillRowBox() {
  rowBox.ResetContent();
  CSpctmTrlCCDataqv* d = recordList.shown();
  if (!d || !d->spctmCC) return 0;
  for (INT64 r = 0; r < d->actSnsCount; ++r) {
    const INT64 channel = d->spctmCC[r] && d->cxcSnsCount > 0 ? d->spctmCC[r][0].firstChannel : -1;
    CString text;
    text.Format("%I64d->%I64d", r, channel);
    rowBox.AddString(text);
  }
  // An actSns past the last entry would leave the box with nothing selected. Refilling the record
  // list beforehand clamps it, as OnClassItemchanged and OnDelete do.
  rowBox.SetCurSel(static_cast<int>(d->actSns));
  return 1;
}

// Copies the dataset's selection start into the edits and resets the caption and the operator box.
// Without a listed dataset the edits and the caption keep their last contents. Text typed but not
// yet read by UpdateData(TRUE) is lost.
int CDlgSpctmCCDataManager::refreshTitleIndices() {
  if (CSpctmTrlCCDataqv* d = recordList.shown()) {
    timeIndex = d->selTimeBegin;
    freqIndex = d->selFreqBegin;
    setTitleFor(d);
  }
  if (face) operatorBox.SetCurSel(std::clamp(face->operatorAC, 0, 3));
  UpdateData(FALSE);
  return 1;
}

// Shows the datasets as they stand now and discards index edits that were not applied. The row box
// and the caption are not touched, so callers that change the class handle those themselves.
int CDlgSpctmCCDataManager::onUpdate() {
  if (CSpctmTrlCCDataqv* d = recordList.shown()) {
    timeIndex = d->selTimeBegin;
    freqIndex = d->selFreqBegin;
  }
  classList.refillItems();
  recordList.refillItems();
  UpdateData(FALSE);
  return 1;
}

void CDlgSpctmCCDataManager::OnClassItemchanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The control sends this notification for each change of an item's state, losing the selection
  // or focus included, so a single click can bring several.
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // While a worker fills the datasets no change goes through; a click says so once, for the row
  // that gains the selection.
  if (isBusy && isBusy()) {
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) refusedWhileBusy();
    return;
  }
  CWaitCursor wait;
  UpdateData(TRUE);
  // The row number alone does not name the class, since empty slots have no row. The search goes
  // through the spctmTrlListID values stored by the last refill of the class list.
  int found = -1;
  if (face) {
    for (int k = 0; k < 3; ++k) {
      if (face->trialData[k] && face->trialData[k]->spctmTrlListID == change->iItem) {
        found = k;
        break;
      }
    }
  }
  if (found >= 0) {
    face->currentClass = found;
    CSpctmTrlCCDataqv* d = face->trialData[found];
    timeIndex = d->selTimeBegin;
    freqIndex = d->selFreqBegin;
    setTitleFor(d);
    UpdateData(FALSE);
  }
  // With no match, found is still -1, which empties the record list and the row box while
  // currentClass keeps its value.
  showClass(found);
  recordList.refillItems();
  fillRowBox();
}

void CDlgSpctmCCDataManager::OnRecordItemchanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // While a worker fills the datasets no change goes through; a click says so once, for the row
  // that gains the selection.
  if (isBusy && isBusy()) {
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) refusedWhileBusy();
    return;
  }
  UpdateData(TRUE);
  CSpctmTrlCCDataqv* d = recordList.shown();
  if (!d || d->cxcSnsCount < 1) return;
  // Item index and record index are the same, so the row can be stored directly. The clamp covers
  // an index of -1, which the control sends when a change applies to all items, and rows beyond a
  // dataset that has since shrunk.
  d->cxcSns = std::clamp<INT64>(change->iItem, 0, d->cxcSnsCount - 1);
}

void CDlgSpctmCCDataManager::OnRowChange() {
  if (refusedWhileBusy()) return;
  CSpctmTrlCCDataqv* d = recordList.shown();
  const int entry = rowBox.GetCurSel();
  // GetCurSel gives -1 when nothing is chosen, and the old row is then kept. The refill that
  // follows clamps the new one to the dataset's rows.
  if (d && entry >= 0) d->actSns = entry;
  recordList.refillItems();
}

void CDlgSpctmCCDataManager::OnOperatorChange() {
  UpdateData(TRUE);
  const int entry = operatorBox.GetCurSel();
  // Just the operator number is stored here; the datasets change when OnActCtl calls the face.
  if (face && entry >= 0) face->operatorAC = entry;
}

// Applies the typed indices to the dataset of the class that the face picks, which may differ from
// the one listed so far. A typed index turns the range into a single point, while -1 keeps the
// current range and merely fits it to the data.
void CDlgSpctmCCDataManager::OnApply() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  if (!face) return;
  const int cls = face->autoFindSetSpctmClass();
  showClass(cls);
  if (CSpctmTrlCCDataqv* d = recordList.shown()) {
    // The last valid index, held at 0 for an empty dataset so that the clamps below keep valid
    // bounds.
    const INT64 lastT = std::max<INT64>(d->trialSpctmTimePt - 1, 0);
    const INT64 lastF = std::max<INT64>(d->trialSpctmFreqPt - 1, 0);
    if (timeIndex != -1) {
      // With 120 time points, typing 500 sets both ends to 119 and typing -5 sets both to 0.
      // Typing -1 with a range of 10 to 150 gives 10 to 119 through the other branch.
      d->selTimeBegin = d->selTimeEnd = std::clamp<INT64>(timeIndex, 0, lastT);
    } else {
      d->selTimeBegin = std::clamp<INT64>(d->selTimeBegin, 0, lastT);
      d->selTimeEnd = std::clamp<INT64>(d->selTimeEnd, 0, lastT);
    }
    if (freqIndex != -1) {
      d->selFreqBegin = d->selFreqEnd = std::clamp<INT64>(freqIndex, 0, lastF);
    } else {
      d->selFreqBegin = std::clamp<INT64>(d->selFreqBegin, 0, lastF);
      d->selFreqEnd = std::clamp<INT64>(d->selFreqEnd, 0, lastF);
    }
  }
  classList.refillItems();
  recordList.refillItems();
}

void CDlgSpctmCCDataManager::OnUpdateButton() {
  if (refusedWhileBusy()) return;
  onUpdate();
}

void CDlgSpctmCCDataManager::OnDelete() {
  if (refusedWhileBusy()) return;
  if (!face) return;
  face->deleteSpctmTrlData(-1);
  face->getTrlCohDataAny();
  // With no dataset left the class becomes -1, so showClass empties the record list.
  if (!face->getTotalSpctmDataSets()) face->currentClass = -1;
  // Comes before the refreshes, because the record list may still point to a dataset that was just
  // deleted.
  showClass(face->currentClass);
  refreshTitleIndices();
  classList.refillItems();
  recordList.refillItems();
  fillRowBox();
}

void CDlgSpctmCCDataManager::OnActCtl() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  if (!face) return;
  face->doAct_Ctl_operation();
  classList.refillItems();
  recordList.refillItems();
}

void CDlgSpctmCCDataManager::OnNextTime() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  CSpctmTrlCCDataqv* d = recordList.shown();
  if (!d) return;
  // The selection moves inside the dataset, so the list is refilled to show the values at the new
  // index, and refreshTitleIndices then replaces the number in the edit. OnNextFreq works the same
  // way for frequency.
  d->nextSelectT(1, 1);
  recordList.refillItems();
  refreshTitleIndices();
}

void CDlgSpctmCCDataManager::OnNextFreq() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  CSpctmTrlCCDataqv* d = recordList.shown();
  if (!d) return;
  d->nextSelectF(1, 1);
  recordList.refillItems();
  refreshTitleIndices();
}

void CDlgSpctmCCDataManager::OnSetName() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  // The dataset comes from the face, not from the record list, so the one renamed need not be the
  // one listed.
  CSpctmTrlCCDataqv* d = face ? face->getCCSpctmTrlData4Class(false, -1) : nullptr;
  if (!d) return;
  CDlgInputString input(nullptr);
  input.m_strInput = d->name;
  if (input.DoModal() != IDOK) return;
  d->name = input.m_strInput;
  classList.refillItems();
}

// Shared by the three zip commands. At least one flag must be true, because the last branch takes
// everything that is not over time as over frequency.
void CDlgSpctmCCDataManager::zip(bool overTime, bool overFrequency) {
  if (refusedWhileBusy()) return;
  CWaitCursor wait;
  UpdateData(TRUE);
  CSpctmTrlCCDataqv* d = face ? face->getCCSpctmTrlData4Class(false, -1) : nullptr;
  if (!d) return;
  // These follow UpdateData(TRUE), which would otherwise overwrite them with the old edits; the
  // UpdateData(FALSE) at the end shows them.
  if (overTime) timeIndex = 0;
  if (overFrequency) freqIndex = 0;
  if (overTime && overFrequency)
    d->accumulateTimeFreq1();
  else if (overTime)
    d->accumulateTime1();
  else
    d->accumulateFreq1();
  // Moves the selection to the first point, where the list then reads its values. Without time
  // points the expression gives 0 - 1 = -1, which valueText shows as "None".
  if (overTime) d->selTimeBegin = d->selTimeEnd = d->trialSpctmTimePt > 0 ? 0 : d->trialSpctmTimePt - 1;
  if (overFrequency) d->selFreqBegin = d->selFreqEnd = d->trialSpctmFreqPt > 0 ? 0 : d->trialSpctmFreqPt - 1;
  // The dataset was taken from the face, so the record list is pointed at it to show the one that
  // was just accumulated.
  recordList.face = face;
  recordList.dataSet = d;
  recordList.refillItems();
  UpdateData(FALSE);
}

void CDlgSpctmCCDataManager::OnZipTime() { zip(true, false); }
void CDlgSpctmCCDataManager::OnZipFreq() { zip(false, true); }
void CDlgSpctmCCDataManager::OnZipTimeFreq() { zip(true, true); }

void CDlgSpctmCCDataManager::OnMagnitude() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  // The argument is all that tells the three magnitude commands apart: 0 here, 1 for RS and 2 for
  // IS. The refill afterwards rereads the grids, as the list holds text copies of their values.
  if (face) face->computeMagnitude(0);
  recordList.refillItems();
}

void CDlgSpctmCCDataManager::OnPhase() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  if (face) face->computePhase();
  recordList.refillItems();
}

void CDlgSpctmCCDataManager::OnMagnitudeRS() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  if (face) face->computeMagnitude(1);
  recordList.refillItems();
}

void CDlgSpctmCCDataManager::OnMagnitudeIS() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  if (face) face->computeMagnitude(2);
  recordList.refillItems();
}

void CDlgSpctmCCDataManager::OnZeroDiagonal() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  if (face) face->zeroDiagonal();
  recordList.refillItems();
}

// Builds one text report with a section per kind, for the dataset in the record list. The flag
// picks both the column heading and the matching method, getStatisticsFx for frequency or
// getStatisticsTx for time, so the two choices must change together.
void CDlgSpctmCCDataManager::statistics(bool overFrequency) {
  if (refusedWhileBusy()) return;
  CWaitCursor wait;
  UpdateData(TRUE);
  CSpctmTrlCCDataqv* d = recordList.shown();
  if (!d) return;
  CString text(overFrequency
                   ? "Name         Freq         Minimum      Mean         Maximum      Absolute-Sum    RMS-Sum \n"
                   : "Name         Time         Minimum      Mean         Maximum      Absolute-Sum    RMS-Sum \n");
  // Indexed by kind, so the order must match the grids: real, imaginary, power or phase.
  static const char* const kHeadings[] = {"\n***Real***\n", "\n***Imaginary***\n", "\n***Power/Phase***\n"};
  for (int kind = 0; kind < 3; ++kind) {
    text += kHeadings[kind];
    text += overFrequency ? d->getStatisticsFx(kind) : d->getStatisticsTx(kind);
  }
  spctmCCResultWindow().showRichInfo02(text, d->name);
}

void CDlgSpctmCCDataManager::OnStatisticF() { statistics(true); }
void CDlgSpctmCCDataManager::OnStatisticT() { statistics(false); }

void CDlgSpctmCCDataManager::OnPopupEdit() {}

void CDlgSpctmCCDataManager::markSelected() {
  if (refusedWhileBusy()) return;
  CSpctmTrlCCDataqv* d = recordList.shown();
  // The row is checked afresh, as the dataset may have changed since refillItems last clamped
  // actSns.
  if (!d || !d->spctmCC || d->actSns < 0 || d->actSns >= d->actSnsCount || !d->spctmCC[d->actSns]) return;
  CSpctmChnChnDataqv* row = d->spctmCC[d->actSns];
  // The list may date from before a change in the dataset. With 64 items shown and 32 records
  // left, just the first 32 are looked at, which keeps row[k] within the record count.
  const INT64 items = std::min<INT64>(recordList.GetItemCount(), d->cxcSnsCount);
  for (INT64 k = 0; k < items; ++k)
    if (recordList.GetItemState(static_cast<int>(k), LVIS_SELECTED) & LVIS_SELECTED) row[k].selected = true;
  // Rebuilding the list shows the flag as image 1 and drops the highlight, so the flags stay in
  // the records while the control's own selection is lost.
  recordList.refillItems();
}

// "Show" and "Hide" are one command: both set the flag of the selected records, neither clears it.
void CDlgSpctmCCDataManager::OnPopupShow() { markSelected(); }
void CDlgSpctmCCDataManager::OnPopupHide() { markSelected(); }

void CDlgSpctmCCDataManager::OnContextMenu(CWnd* window, CPoint point) {
  // Window handles are compared rather than pointers, because the framework may pass a temporary
  // CWnd object for the same window.
  if (!window || window->GetSafeHwnd() != recordList.GetSafeHwnd() || !recordList.shown()) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_POPUP)) return;
  // The dialog is the popup's owner, so the chosen command reaches the message map above.
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

void CDlgSpctmCCDataManager::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before the data exchange has attached
  // the three controls.
  if (!classList.GetSafeHwnd() || !recordList.GetSafeHwnd() || !splitter.GetSafeHwnd()) return;
  listsplit::fitToClient(*this, classList, &splitter, recordList, cx, cy);
}

// Moving, pressing and releasing share lastMouse and splitterActive, which carry the state of a
// splitter drag from one message to the next.
void CDlgSpctmCCDataManager::OnMouseMove(UINT flags, CPoint point) {
  listsplit::move(*this, classList, &splitter, recordList, point, lastMouse, splitterActive);
  CDialog::OnMouseMove(flags, point);
}

void CDlgSpctmCCDataManager::OnLButtonDown(UINT flags, CPoint point) {
  listsplit::press(*this, &splitter, point, lastMouse, splitterActive);
  CDialog::OnLButtonDown(flags, point);
}

void CDlgSpctmCCDataManager::OnLButtonUp(UINT flags, CPoint point) {
  listsplit::release(*this, point, lastMouse, splitterActive);
  CDialog::OnLButtonUp(flags, point);
}

BOOL CDlgSpctmCCDataManager::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // Returning TRUE ends the handling of WM_SETCURSOR; passing it on would let the default handling
  // replace the split cursor.
  if (listsplit::showSplitCursor(splitterActive != 0, IDC_SPLIT_CURSOR)) return TRUE;
  return CDialog::OnSetCursor(window, hitTest, message);
}

// The face owns the manager dialog, which points back to it through a plain pointer. Deleting the
// dialog here keeps it from outliving the face, and its destructor closes the window.
CMEGSpctmCCDataFaceqv::~CMEGSpctmCCDataFaceqv() {
  delete managerDlg;
  managerDlg = nullptr;
}

// Creates the dialog on the first call and reuses it afterwards. The face and the dataset are set
// again each time, so reopening shows the current class. Returns 0 if the dialog cannot be made.
int CMEGSpctmCCDataFaceqv::showDlgSpctmCohManager(CWnd* parent) {
  if (!managerDlg) {
    auto* dlg = new (std::nothrow) CDlgSpctmCCDataManager;
    if (!dlg) return 0;
    // Known at creation, so the operator box shows the operator "A-C=X" will run, not "A-C".
    dlg->face = this;
    // Create runs OnInitDialog before it returns, which is why the face is set above.
    if (!dlg->Create(CDlgSpctmCCDataManager::IDD, parent)) {
      delete dlg;
      return 0;
    }
    // Stored only after Create succeeds, so a failed attempt leaves managerDlg null and the next
    // call tries again.
    managerDlg = dlg;
  }
  CDlgSpctmCCDataManager* dlg = managerDlg;
  dlg->face = this;
  dlg->classList.face = this;
  dlg->recordList.face = this;
  dlg->recordList.dataSet = getCCSpctmTrlData4Class(false, -1);
  dlg->ShowWindow(SW_SHOW);
  // Needs the record list's face and dataSet from the lines above, since it reads the dataset
  // through shown().
  dlg->fillRowBox();
  dlg->onUpdate();
  dlg->classList.refillItems();
  dlg->recordList.refillItems();
  return 1;
}
