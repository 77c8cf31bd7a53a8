// The waveform coherence manager window: template, menu, the class and pair lists, the time
// selection, the package commands and the file commands.
#include "analysis/channel_coherence/DlgSnsCohManager.h"

#include "analysis/channel_coherence/SnsCohFace.h"

#include "analysis/channel_coherence/CohManagerWindow.h"
#include "afx/MessageBox.h"
#include "afxui/Cursor.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "ui/ListSplitter.h"
#include "ui/RichInfo.h"

#include <algorithm>

namespace {

using D = CDlgSnsCohManager;
using afxui::Control;

// The two lists and the splitter join without a gap: the class list spans 7 to 207, the splitter
// 207 to 211 and the pair list 211 to 513, which leaves 7 of the 520 units. The heights of the
// drop-down lists, 80 and 120, include the opened part.
const afxui::DialogTemplateRegistration registerManager({
    .id = D::IDD,
    .caption = "Waveform CxC Manager",
    .cx = 520,
    .cy = 260,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDOK, Control::DefPushButton, "Exit", 7, 7, 40, 14},
        {D::IDC_OPERATION, Control::DropDownList, "", 52, 7, 40, 80, WS_VSCROLL | WS_TABSTOP},
        {D::IDC_ACT_CTL, Control::PushButton, "A-C=X", 96, 7, 36, 14},
        {D::IDC_ACCUM_TIME, Control::PushButton, "Accum Time", 136, 7, 48, 14},
        {D::IDC_DELETE, Control::PushButton, "Delete", 188, 7, 36, 14},
        {D::IDC_ROW, Control::DropDownList, "", 228, 7, 60, 120, WS_VSCROLL | WS_TABSTOP},
        {D::IDC_PREVIOUS, Control::PushButton, "<<<", 292, 7, 22, 14},
        {D::IDC_TIME_POINTS, Control::Edit, "", 318, 7, 34, 14, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_SELECT_START, Control::Edit, "", 356, 7, 34, 14, ES_AUTOHSCROLL},
        {D::IDC_NEXT, Control::PushButton, ">>>", 394, 7, 22, 14},
        {D::IDC_STATISTIC, Control::PushButton, "Statistic", 420, 7, 36, 14},
        {D::IDC_APPLY, Control::PushButton, "Apply", 460, 7, 26, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 490, 7, 26, 14},
        {D::IDC_CLASS_LIST, Control::ListView, "", 7, 26, 200, 227, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
        {D::IDC_SPLITTER, Control::Text, "", 207, 26, 4, 227, SS_NOTIFY},
        {D::IDC_PAIR_LIST, Control::ListView, "", 211, 26, 302, 227, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = D::IDR_MENU});

const afxui::MenuItem kSeparator{0, "", {}};

// Exit in the File menu uses IDOK, the id of the Exit button, so both end in OnExit.
const afxui::MenuTemplateRegistration registerManagerMenu({
    .id = D::IDR_MENU,
    .items = {cohlists::cxcFileMenu(D::ID_SAVE_CXC, D::ID_OPEN_CXC, D::ID_EXPORT_CXC, IDOK),
              {0, "Edit", {{D::ID_SET_NAME, "Set Name", {}}, kSeparator, {D::ID_ZERO_DIAGONAL, "Zero Diagonal", {}}}}}});

// The variable exists so that the call runs at start-up, before a window can ask for the cursor.
const bool registerSplitCursor = listsplit::registerSplitCursor(D::IDC_SPLIT_CURSOR);

const char* const kNoData = "This is no data!";
// The index is the operation number stored in the package: 0 is A-C and 3 is A/C. The box is
// filled in this order, so reordering the texts would change what a stored number means.
const char* const kOperations[4] = {"A-C", "A+C", "A*C", "A/C"};

// True only when a row goes from unselected to selected. The notification for the row that loses
// the selection gives false, so one click is handled once.
bool selectedNow(const NMHDR* header) {
  const auto* item = reinterpret_cast<const NMLISTVIEW*>(header);
  return (item->uChanged & LVIF_STATE) && (item->uNewState & LVIS_SELECTED) && !(item->uOldState & LVIS_SELECTED);
}

}  // namespace

// Two datasets matter in this window: the one of the package's current class, from currentDataset,
// and the one bound to the pair list, from pairDataset. The package commands and file commands use
// the first; the row box, the time selection and the pair list use the second. Handlers change a
// dataset or the binding first and then call the refresh methods, which read everything again.
IMPLEMENT_DYNAMIC(CDlgSnsCohManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSnsCohManager, CDialogEx)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_CLASS_LIST, &CDlgSnsCohManager::OnItemchangedClassList)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_PAIR_LIST, &CDlgSnsCohManager::OnItemchangedPairList)
  ON_BN_CLICKED(IDOK, &CDlgSnsCohManager::OnExit)
  ON_CBN_SELCHANGE(IDC_ROW, &CDlgSnsCohManager::OnSelchangeRow)
  ON_EN_CHANGE(IDC_SELECT_START, &CDlgSnsCohManager::OnChangeSelectStart)
  ON_BN_CLICKED(IDC_PREVIOUS, &CDlgSnsCohManager::OnPrevious)
  ON_BN_CLICKED(IDC_NEXT, &CDlgSnsCohManager::OnNext)
  ON_BN_CLICKED(IDC_ACT_CTL, &CDlgSnsCohManager::OnActCtl)
  ON_CBN_SELCHANGE(IDC_OPERATION, &CDlgSnsCohManager::OnSelchangeOperation)
  ON_BN_CLICKED(IDC_ACCUM_TIME, &CDlgSnsCohManager::OnAccumTime)
  ON_BN_CLICKED(IDC_DELETE, &CDlgSnsCohManager::OnDelete)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgSnsCohManager::OnUpdateButton)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSnsCohManager::OnApply)
  ON_BN_CLICKED(IDC_STATISTIC, &CDlgSnsCohManager::OnStatistic)
  ON_COMMAND(ID_SET_NAME, &CDlgSnsCohManager::OnSetName)
  ON_COMMAND(ID_ZERO_DIAGONAL, &CDlgSnsCohManager::OnZeroDiagonal)
  ON_COMMAND(ID_SAVE_CXC, &CDlgSnsCohManager::OnSaveCxc)
  ON_COMMAND(ID_OPEN_CXC, &CDlgSnsCohManager::OnOpenCxc)
  ON_COMMAND(ID_EXPORT_CXC, &CDlgSnsCohManager::OnExportCxc)
END_MESSAGE_MAP()

CDlgSnsCohManager::CDlgSnsCohManager(CRichInfoqv* info) : CDialogEx(IDD, nullptr), m_pInfo(info) {}

// Setting the text of the start box raises EN_CHANGE while UpdateData is still running, so the
// flag needs to be up for this call only. Without it OnChangeSelectStart would reduce the
// selection to a single slice on each refresh.
void CDlgSnsCohManager::writeControls() {
  // Writing the selection start is no edit by the user.
  m_writingControls = true;
  UpdateData(FALSE);
  m_writingControls = false;
}

// The two drop-down boxes are attached as controls only. Their chosen entry is not exchanged here,
// so handlers read and set it themselves.
void CDlgSnsCohManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CLASS_LIST, m_listClasses);
  DDX_Control(pDX, IDC_PAIR_LIST, m_listPairs);
  DDX_Control(pDX, IDC_SPLITTER, m_splitter);
  DDX_Control(pDX, IDC_ROW, m_rowBox);
  DDX_Control(pDX, IDC_OPERATION, m_operationBox);
  DDX_Text(pDX, IDC_SELECT_START, m_selectStart);
  DDX_Text(pDX, IDC_TIME_POINTS, m_timePoints);
}

BOOL CDlgSnsCohManager::OnInitDialog() {
  // The base call writes the controls for the first time without going through writeControls, so
  // it needs the same guard.
  m_writingControls = true;
  CDialogEx::OnInitDialog();
  m_writingControls = false;
  SetIcon(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_MANAGER)), TRUE);
  static const char* const kPairColumns[] = {"Name", "Chn A", "Chn B", "Times", "Slice", "Value"};
  static const char* const kClassColumns[] = {"Name",    "CmptInfo", "Latency B", "Latency E",
                                              "Sensors", "Act Sns",  "CxC Sns"};
  m_listPairs.initImages();
  // The counts passed here and for the class list have to match the arrays: six pair columns and
  // seven class columns.
  cohlists::setColumns(m_listPairs, kPairColumns, 6);
  m_listClasses.initImages();
  cohlists::setColumns(m_listClasses, kClassColumns, 7);
  const DWORD style = LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_GRIDLINES;
  m_listPairs.SetExtendedStyle(style);
  m_listClasses.SetExtendedStyle(style);
  m_operationBox.ResetContent();
  for (const char* op : kOperations) m_operationBox.AddString(op);
  m_operationBox.SetCurSel(package() ? package()->operation : 0);
  writeControls();
  return TRUE;
}

// Gives null in three cases: no package, a current class outside 0 to 2, or an empty slot. Only
// class -1 also brings up a message, so callers just test the result and need no message of their
// own.
CSnsCohDataqv* CDlgSnsCohManager::currentDataset() {
  CSnsCohFaceqv* p = package();
  if (!p) return nullptr;
  if (p->currentKind == -1) {
    AfxMessageBox(kNoData);
    return nullptr;
  }
  return p->currentKind >= 0 && p->currentKind <= 2 ? p->cohData[p->currentKind] : nullptr;
}

// Asked first by the commands that change, replace or rename datasets; on true they return at
// once.
bool CDlgSnsCohManager::refusedWhileBusy() { return cohlists::refusedWhileBusy(package()); }

void CDlgSnsCohManager::setTitleFor(const CSnsCohDataqv* d) {
  if (!d) return;
  m_title.Format("Wave CxC Manager-%s", d->name);
  SetWindowText(m_title);
}

// Changes the binding only. The caller has to refresh the pair list and the row box afterwards.
void CDlgSnsCohManager::bindFirstDataset() {
  CSnsCohFaceqv* p = package();
  m_listPairs.m_pDataset = p ? p->getTrlCohDataAny() : nullptr;
}

// Both bindings are set before anything is refreshed, because the refills read from them. Without
// a package the pair list is unbound as well, whatever was passed as shown.
void CDlgSnsCohManager::bindPackage(CSnsCohFaceqv* p, CSnsCohDataqv* shown) {
  m_listClasses.m_pPackage = p;
  m_listPairs.m_pDataset = p ? shown : nullptr;
  // An operation number outside the four entries selects the nearest one, so 7 shows A/C and -1
  // shows A-C. The number in the package is not changed.
  if (p && m_operationBox.GetSafeHwnd()) m_operationBox.SetCurSel(std::clamp(p->operation, 0, 3));
  refreshClasses();
  fillRows();
  updateFields();
}

// Refills the pair list too, so callers need no refreshPairs after it. The row box is not included
// and needs fillRows.
void CDlgSnsCohManager::refreshClasses() {
  m_listClasses.refillClasses();
  refreshPairs();
}

CSnsCohDataqv* CDlgSnsCohManager::pairDataset() {
  // Looked up at use: a dataset its package no longer holds is never read.
  CSnsCohFaceqv* p = package();
  CSnsCohDataqv* d = m_listPairs.m_pDataset;
  // Only the pointer is compared with the slots of the package; the dataset itself is not read,
  // because it may have been deleted already. Without a package the binding is dropped too.
  if (d && (!p || std::find(std::begin(p->cohData), std::end(p->cohData), d) == std::end(p->cohData)))
    m_listPairs.m_pDataset = nullptr;
  return m_listPairs.m_pDataset;
}

void CDlgSnsCohManager::refreshPairs() {
  // Called for its effect: it drops a stale binding before refillPairs reads the dataset.
  pairDataset();
  CWaitCursor wait;
  m_listPairs.refillPairs();
}

// The number of an entry is the matrix row itself, which OnSelchangeRow relies on. The text adds
// the channel from the first cell of that row: row 2 with channel 17 reads 2->17, and a missing
// cell reads 2->0. Without matrices the box stays empty.
void CDlgSnsCohManager::fillRows() {
  m_rowBox.ResetContent();
  CSnsCohDataqv* d = pairDataset();
  if (d && d->matrices) {
    for (INT64 r = 0; r < d->rowTotal; ++r) {
      const CWavChnlChnlDataqv* cell = d->cellAt(r, 0);
      CString entry;
      entry.Format("%lld->%lld", r, cell ? cell->rowChannel : 0LL);
      m_rowBox.AddString(entry);
    }
    m_rowBox.SetCurSel(static_cast<int>(d->currentRow));
  }
  writeControls();
}

// The fields follow the dataset of the current class, not the one bound to the pair list. Without
// such a dataset the old numbers and title stay, while the operation box is still updated.
void CDlgSnsCohManager::updateFields() {
  CSnsCohFaceqv* p = package();
  if (!p) return;
  if (CSnsCohDataqv* d = currentDataset()) {
    m_timePoints = d->timeTotal;
    m_selectStart = d->selectStart;
    setTitleFor(d);
  }
  m_operationBox.SetCurSel(std::clamp(p->operation, 0, 3));
  writeControls();
}

void CDlgSnsCohManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages also come during creation, before the controls are attached.
  if (!m_listPairs.GetSafeHwnd() || !m_listClasses.GetSafeHwnd() || !m_splitter.GetSafeHwnd()) return;
  listsplit::fitToClient(*this, m_listClasses, &m_splitter, m_listPairs, cx, cy);
}

bool CDlgSnsCohManager::splitterMoveAllowed(const CRect& classList, const CRect& pairList, int dx) {
  return listsplit::moveAllowed(classList, pairList, dx);
}

// m_lastPoint and m_overSplitter carry a drag from this press through the moves to the release,
// and OnSetCursor reads the second as well. All four handlers have to work on the same two
// members.
void CDlgSnsCohManager::OnLButtonDown(UINT flags, CPoint point) {
  listsplit::press(*this, &m_splitter, point, m_lastPoint, m_overSplitter);
  CDialogEx::OnLButtonDown(flags, point);
}

void CDlgSnsCohManager::OnLButtonUp(UINT flags, CPoint point) {
  listsplit::release(*this, point, m_lastPoint, m_overSplitter);
  CDialogEx::OnLButtonUp(flags, point);
}

void CDlgSnsCohManager::OnMouseMove(UINT flags, CPoint point) {
  listsplit::move(*this, m_listClasses, &m_splitter, m_listPairs, point, m_lastPoint, m_overSplitter);
  CDialogEx::OnMouseMove(flags, point);
}

BOOL CDlgSnsCohManager::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // TRUE ends the processing of the message; the base handler would otherwise put the normal
  // cursor back.
  if (listsplit::showSplitCursor(m_overSplitter, IDC_SPLIT_CURSOR)) return TRUE;
  return CDialogEx::OnSetCursor(window, hitTest, message);
}

void CDlgSnsCohManager::OnItemchangedClassList(NMHDR* header, LRESULT* result) {
  *result = 0;
  CSnsCohFaceqv* p = package();
  if (!p || !selectedNow(header)) return;
  const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
  CSnsCohDataqv* d = p->actCohDataset2ListID(row);
  if (d) setTitleFor(d);
  // The new binding comes before the refreshes, since the pair list and the row box are filled
  // from it. A row without a dataset unbinds the pair list.
  m_listPairs.m_pDataset = d;
  refreshPairs();
  fillRows();
  updateFields();
}

void CDlgSnsCohManager::OnItemchangedPairList(NMHDR* header, LRESULT* result) {
  *result = 0;
  UpdateData(TRUE);
  CSnsCohDataqv* d = pairDataset();
  // The column count is tested before the clamp below, which needs an upper limit that is not
  // under the lower one.
  if (!d || !selectedNow(header) || d->columnTotal < 1) return;
  const int item = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
  // The list item counts as the matrix column. With 64 columns, item 70 would be held at 63.
  d->currentColumn = std::clamp<INT64>(item, 0, d->columnTotal - 1);
}

// Hides the window and keeps it, with its bindings, for the next time it is shown.
void CDlgSnsCohManager::OnExit() {
  UpdateData(TRUE);
  ShowWindow(SW_HIDE);
}

void CDlgSnsCohManager::OnSelchangeRow() {
  const int entry = m_rowBox.GetCurSel();
  CSnsCohDataqv* d = pairDataset();
  // GetCurSel gives -1 when no entry is chosen.
  if (entry < 0 || !d) return;
  d->currentRow = entry;
  refreshPairs();
}

void CDlgSnsCohManager::OnChangeSelectStart() {
  // The flag is tested before the controls are read, so a text written by the program never
  // reaches the dataset.
  if (m_writingControls || !pairDataset()) return;
  UpdateData(TRUE);
  CSnsCohDataqv* d = pairDataset();
  // With 100 slices an entry of 250 becomes 99 and a negative one 0. Without slices the result is
  // 0, as the clamp would have an upper limit of -1. The box is not rewritten, so the user can go
  // on typing.
  const INT64 s = d->timeTotal > 0 ? std::clamp<INT64>(m_selectStart, 0, d->timeTotal - 1) : 0;
  d->selectStart = s;
  d->selectEnd = s;
  refreshPairs();
}

// The direction is -1 or 1 and the step is one slice. The dataset moves its own selection, and
// updateFields then shows the new start.
void CDlgSnsCohManager::step(int direction) {
  UpdateData(TRUE);
  CSnsCohDataqv* d = pairDataset();
  if (!d) return;
  if (d->timeTotal > 0) d->nextSelect(direction, 1);
  refreshPairs();
  updateFields();
}

void CDlgSnsCohManager::OnPrevious() { step(-1); }
void CDlgSnsCohManager::OnNext() { step(1); }

// The operation has been stored in the package by the drop-down box; this button runs it and shows
// the result in both lists.
void CDlgSnsCohManager::OnActCtl() {
  if (refusedWhileBusy()) return;
  UpdateData(TRUE);
  if (CSnsCohFaceqv* p = package()) {
    p->doAct_Ctl_operation();
    refreshClasses();
  }
}

// Only stores the choice. Nothing is computed until the A-C=X button is pressed.
void CDlgSnsCohManager::OnSelchangeOperation() {
  UpdateData(TRUE);
  const int entry = m_operationBox.GetCurSel();
  if (entry >= 0 && package()) package()->operation = entry;
}

void CDlgSnsCohManager::OnAccumTime() {
  if (refusedWhileBusy()) return;
  if (!package()) return;
  CWaitCursor wait;
  UpdateData(TRUE);
  if (CSnsCohDataqv* d = currentDataset()) d->accumulateTime1();
  // Accumulating changes the dataset, so the lists and then the time fields are read again.
  refreshClasses();
  updateFields();
}

void CDlgSnsCohManager::OnDelete() {
  if (refusedWhileBusy()) return;
  CSnsCohFaceqv* p = package();
  if (!p) return;
  CWaitCursor wait;
  const int k = p->currentKind;
  if (k >= 0 && k <= 2) {
    // The pair list lets go of the dataset before it is deleted.
    if (m_listPairs.m_pDataset == p->cohData[k]) m_listPairs.m_pDataset = nullptr;
    p->deleteCohDataset(k);
  }
  refreshClasses();
  // The pair list moves on to a dataset that is still held. This only rebinds, so the refreshes
  // have to follow it.
  bindFirstDataset();
  refreshPairs();
  fillRows();
  updateFields();
}

// Goes from the dataset to the controls: the values just read are replaced by those the dataset
// holds. Apply works the other way round.
void CDlgSnsCohManager::OnUpdateButton() {
  if (!package()) return;
  UpdateData(TRUE);
  if (CSnsCohDataqv* d = currentDataset()) {
    m_timePoints = d->timeTotal;
    m_selectStart = d->selectStart;
  }
  writeControls();
  refreshClasses();
}

void CDlgSnsCohManager::OnApply() {
  if (refusedWhileBusy()) return;
  if (!package()) return;
  UpdateData(TRUE);
  CSnsCohDataqv* d = currentDataset();
  if (!d) return;
  // The start as entered; the end stays (the accessors and displays keep slices in range).
  d->selectStart = m_selectStart;
  refreshPairs();
}

void CDlgSnsCohManager::OnStatistic() {
  if (!package()) return;
  UpdateData(TRUE);
  CSnsCohDataqv* d = currentDataset();
  // The info window may be null, and then no statistics are computed.
  if (d && m_pInfo) m_pInfo->showRichInfo02(d->getStatistics(), d->name);
}

void CDlgSnsCohManager::OnSetName() {
  if (refusedWhileBusy()) return;
  if (!package()) return;
  CSnsCohDataqv* d = currentDataset();
  // The name is changed in place, so the class list and the title both have to be refreshed after
  // a confirmed entry.
  if (d && cohlists::askName(this, d->name)) {
    refreshClasses();
    setTitleFor(d);
  }
  writeControls();
}

void CDlgSnsCohManager::OnZeroDiagonal() {
  if (refusedWhileBusy()) return;
  if (!package()) return;
  if (CSnsCohDataqv* d = currentDataset()) {
    d->zeroDiagonal();
    // Changes matrix values, so the pair list has to be read again; refreshClasses does that as
    // well.
    refreshClasses();
  }
  writeControls();
}

// Works on the current class. For class -1 currentDataset tells the user, and nothing is saved.
void CDlgSnsCohManager::OnSaveCxc() {
  if (!package()) return;
  if (CSnsCohDataqv* d = currentDataset()) d->saveCxcDataStd();
}

void CDlgSnsCohManager::OnExportCxc() {
  if (!package()) return;
  if (CSnsCohDataqv* d = currentDataset()) d->exportCxc2txtFile();
}

void CDlgSnsCohManager::OnOpenCxc() {
  if (refusedWhileBusy()) return;
  CSnsCohFaceqv* p = package();
  if (!p) return;
  // A cancelled choice or a file that was not read whole places nothing.
  CSnsCohDataqv* d = cohlists::openCxcDataset();
  if (!d) return;
  // The slots are tried in the order active, control, act-control. An empty one is taken without a
  // question and a filled one only after Yes. With slots 0 and 1 filled and 2 empty, two answers
  // of No lead to slot 2.
  int slot = 0;
  if (!p->cohData[0]) {
    slot = 0;
  } else if (AfxMessageBox("Set as Active?!", MB_YESNO) == IDYES) {
    slot = 0;
  } else if (!p->cohData[1]) {
    slot = 1;
  } else if (AfxMessageBox("Set as Control?!", MB_YESNO) == IDYES) {
    slot = 1;
  } else if (!p->cohData[2]) {
    slot = 2;
  } else if (AfxMessageBox("Set as Act-Control?!", MB_YESNO) == IDYES) {
    slot = 2;
  } else {
    slot = 0;
  }
  // The pair list is not rebound; bound to the dataset that is replaced (and deleted) it would
  // read freed memory, so it lets go of it.
  if (m_listPairs.m_pDataset == p->cohData[slot]) m_listPairs.m_pDataset = nullptr;
  p->setCohData(d, slot);
  refreshClasses();
  fillRows();
}

CSnsCohFaceqv::CSnsCohFaceqv() = default;

// The package owns its manager window, and delete needs the complete dialog type, which is known
// here.
CSnsCohFaceqv::~CSnsCohFaceqv() {
  delete m_pManager;
  m_pManager = nullptr;
}

int CSnsCohFaceqv::showDlgSnsCohManager(CWnd* parent) {
  return cohlists::showManager(m_pManager, m_pInfo, parent, [this](CDlgSnsCohManager& d) {
    // The pair list shows the current class's dataset, else the first one held, whose class
    // becomes current; without a current class the user is told so.
    if (currentKind == -1) AfxMessageBox(kNoData);
    // The class number is tested before it is used as an index.
    CSnsCohDataqv* shown = validClass(currentKind) ? cohData[currentKind] : nullptr;
    // Called for its effect on currentKind; its result is not used, so the dataset is looked up
    // again below.
    if (!shown) getTrlCohDataAny();
    if (currentKind == -1) {
      AfxMessageBox(kNoData);
      shown = nullptr;
    } else {
      shown = validClass(currentKind) ? cohData[currentKind] : nullptr;
    }
    d.bindPackage(this, shown);
  });
}
