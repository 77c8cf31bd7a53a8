// The trigger setting dialog: template, the report list of the sets, data exchange and the
// handlers that add, apply, delete and pick sets.
#include "core/sensors/electric/DlgTrigMarkSet.h"

#include "core/sensors/electric/StimTrig.h"

#include "afx/MessageBox.h"

#include <iterator>

namespace {

using afxui::Control;
using D = CDlgTrigMarkSet;

// Labels above a row of fields, the list below them, the buttons at the bottom.
const afxui::DialogTemplateRegistration registerTrigMarkSet({
    .id = D::IDD,
    .caption = "Digital Trigger Setting",
    .cx = 678,
    .cy = 188,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDOK, Control::DefPushButton, "Exit", 621, 168, 50, 14},
        {D::IDC_SETS, Control::ListView, "", 7, 38, 664, 124, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Name", 7, 7, 80, 8},
        {D::IDC_SET_NAME, Control::Edit, "", 7, 17, 80, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Src Type", 92, 7, 70, 8},
        {D::IDC_SOURCE, Control::DropDownList, "", 92, 17, 70, 120, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Pattern", 167, 7, 50, 8},
        {D::IDC_PATTERN, Control::Edit, "", 167, 17, 50, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Mask", 222, 7, 60, 8},
        {D::IDC_MASK, Control::Edit, "", 222, 17, 60, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Offset", 287, 7, 45, 8},
        {D::IDC_OFFSET, Control::Edit, "", 287, 17, 45, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Synch Acq", 337, 7, 50, 8},
        {D::IDC_SYNCHRONIZE, Control::CheckBox, "--------", 337, 19, 50, 10, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Average Acq", 392, 7, 50, 8},
        {D::IDC_AVERAGE, Control::CheckBox, "-----------", 392, 19, 50, 10, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Avg Name", 447, 7, 80, 8},
        {D::IDC_AVG_NAME, Control::Edit, "", 447, 17, 80, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Total Expect", 532, 7, 50, 8},
        {D::IDC_TOTAL_EXPECT, Control::Edit, "", 532, 17, 50, 14, ES_AUTOHSCROLL},
        {D::IDC_ADD, Control::PushButton, "Add ", 7, 168, 50, 14},
        {D::IDC_APPLY, Control::PushButton, "Apply", 62, 168, 50, 14},
        {D::IDC_DELETE, Control::PushButton, "Delete", 117, 168, 50, 14},
    }});

// The source box, index = source code.
const char* const kSources[] = {"Net Pipe 1",      "Net Pipe 2",      "Net Pipe 3",
                                "Parallel Port 1", "Parallel Port 2", "Parallel Port 3",
                                "Serial Port 1",   "Serial Port 2",   "Serial Port 3"};
// Source codes 0 to 8 are valid. The count follows the array, and sourceTypeLabel uses it as its
// bound.
constexpr int kSourceCount = static_cast<int>(std::size(kSources));

const char* const kColumns[] = {"Index",       "Name",    "Source Type", "Pattern",  "Mask",
                                "Offset",      "Synchronize", "Average", "Avg Name", "Total Expect"};
// Ten columns: the row number, which is the item's own text, and nine cells that showTrigMarkRow
// fills in the same order. A new column needs a cell at the matching place there.
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));
constexpr int kColumnWidth = 86;

CString formatInt(const char* format, int value) {
  CString s;
  s.Format(format, value);
  return s;
}

}  // namespace


// The image lists are members, created by createImageLists and released here.
CListTrigMark::~CListTrigMark() {
  normalImages.DeleteImageList();
  smallImages.DeleteImageList();
}

// Deleting first lets the method run again, since Create needs an object that holds no image list
// yet. Each list gets a single icon, which becomes image 0, the one the rows refer to.
void CListTrigMark::createImageLists(UINT iconId) {
  normalImages.DeleteImageList();
  smallImages.DeleteImageList();
  normalImages.Create(32, 32, ILC_COLOR4, 1, 1);
  normalImages.Add(afxui::loadIcon(iconId));
  smallImages.Create(16, 16, ILC_COLOR4, 1, 1);
  smallImages.Add(afxui::loadIcon(iconId));
  SetImageList(&normalImages, LVSIL_NORMAL);
  SetImageList(&smallImages, LVSIL_SMALL);
}

// Code 3 gives "Parallel Port 1"; -1 and 9 fall outside the table and give "Trigger Unknown".
CString CListTrigMarkqv::sourceTypeLabel(int sourceType) {
  // The same names as the source box, so that a row and the box agree.
  if (sourceType < 0 || sourceType >= kSourceCount) return CString("Trigger Unknown");
  return CString(kSources[sourceType]);
}

// Rebuilds the whole list from the trigger definition instead of patching single rows, so the
// handlers call it after each change to the sets. It returns 1 when at least one row was written,
// and 0 when the old rows could not be removed, there is no definition, or there is nothing to
// show.
int CListTrigMarkqv::refreshTrigMarkList() {
  if (!DeleteAllItems()) {
    AfxMessageBox("Remove list item error");
    return 0;
  }
  if (!trigDef || trigDef->trigMarkSets.IsEmpty()) return 0;
  const int count = static_cast<int>(trigDef->trigMarkSets.GetSize());
  int written = 0;
  // A null entry writes no row and adds 0, and the remaining sets are still shown.
  for (int j = 0; j < count; ++j) written += showTrigMarkRow(j, trigDef->trigMarkSets.GetAt(j));
  if (written == 0) return 0;
  // Brings the current index back into the range of the sets, which matters after a deletion:
  // index 2 with two sets left becomes 1. An index of -1 becomes 0.
  if (trigDef->crntSetIdx < 0) trigDef->crntSetIdx = 0;
  if (trigDef->crntSetIdx >= count) trigDef->crntSetIdx = count - 1;
  return 1;
}

int CListTrigMarkqv::showTrigMarkRow(int row, ACQ_TRIG_MARK_SETS* set) {
  if (!set) return 0;
  // The label counts from 1 while the row index counts from 0. The last argument picks image 0,
  // the trigger icon.
  const int item = InsertItem(row, formatInt("%d", row + 1), 0);
  // Keeps the index that the control returned, which can differ from the requested row when a null
  // entry before it was skipped. A failed insertion leaves a negative value here.
  set->listRow = item;
  if (item < 0) return 0;
  CString mask;
  // The cast makes a negative mask print as its bit pattern: 255 shows as 0xFF and -1 as
  // 0xFFFFFFFF.
  mask.Format("0x%X", static_cast<unsigned>(set->mask));
  const CString cells[kColumnCount - 1] = {
      set->setName,
      sourceTypeLabel(set->sourceType),
      formatInt("%d", set->pattern),
      mask,
      formatInt("%d", set->offset),
      CString(set->synchronize ? "Enable Syn" : "Diable Sync"),
      CString(set->average ? "Enable Avr" : "Diable Avr"),
      set->avgName,
      formatInt("%d", set->totalExpect),
  };
  // Column 0 already holds the row number, so cell c belongs in column c + 1. A cell that cannot
  // be written ends the row, which then does not count as written, though its item stays in the
  // list.
  for (int c = 0; c < kColumnCount - 1; ++c)
    if (!SetItemText(item, c + 1, cells[c])) return 0;
  return 1;
}


IMPLEMENT_DYNAMIC(CDlgTrigMarkSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgTrigMarkSet, CDialogEx)
  ON_BN_CLICKED(CDlgTrigMarkSet::IDC_ADD, &CDlgTrigMarkSet::OnAdd)
  ON_BN_CLICKED(CDlgTrigMarkSet::IDC_DELETE, &CDlgTrigMarkSet::OnDelete)
  ON_BN_CLICKED(CDlgTrigMarkSet::IDC_APPLY, &CDlgTrigMarkSet::OnApply)
  ON_NOTIFY(LVN_ITEMCHANGED, CDlgTrigMarkSet::IDC_SETS, &CDlgTrigMarkSet::OnItemchangedSets)
  ON_EN_CHANGE(CDlgTrigMarkSet::IDC_SET_NAME, &CDlgTrigMarkSet::OnChangeSetName)
  ON_CBN_SELCHANGE(CDlgTrigMarkSet::IDC_SOURCE, &CDlgTrigMarkSet::OnSelchangeSource)
END_MESSAGE_MAP()

void CDlgTrigMarkSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Attaches the list and the source box to their windows. The source code is not exchanged as a
  // value; it lives in editSourceType, which loadSet and OnSelchangeSource keep up to date.
  DDX_Control(pDX, IDC_SETS, trigMarkList);
  DDX_Control(pDX, IDC_SOURCE, sourceCombo);
  DDX_Text(pDX, IDC_SET_NAME, editSetName);
  DDX_Text(pDX, IDC_PATTERN, editPattern);
  DDX_Text(pDX, IDC_MASK, editMask);
  DDX_Text(pDX, IDC_OFFSET, editOffset);
  DDX_Check(pDX, IDC_SYNCHRONIZE, editSynchronize);
  DDX_Check(pDX, IDC_AVERAGE, editAverage);
  DDX_Text(pDX, IDC_AVG_NAME, editAvgName);
  DDX_Text(pDX, IDC_TOTAL_EXPECT, editTotalExpect);
}

BOOL CDlgTrigMarkSet::OnInitDialog() {
  // Must come first: the base call runs the data exchange that attaches trigMarkList and
  // sourceCombo, and both are used below.
  CDialogEx::OnInitDialog();
  HICON icon = afxui::loadIcon(IDI_TRIG);
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);

  sourceCombo.ResetContent();
  // The entries go in by source code, because the selected index is stored as the set's source
  // type.
  for (const char* source : kSources) sourceCombo.AddString(source);
  sourceCombo.SetCurSel(editSourceType);

  trigMarkList.createImageLists(IDI_TRIG);
  for (int c = 0; c < kColumnCount; ++c) trigMarkList.InsertColumn(c, kColumns[c], LVCFMT_LEFT, kColumnWidth);
  // Adds to the styles already set instead of replacing them.
  trigMarkList.SetExtendedStyle(trigMarkList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_REGIONAL);

  // Refreshing comes before the lookup below because it also moves an out-of-range current index
  // onto an existing set.
  trigMarkList.refreshTrigMarkList();
  if (CStimTrigqv* def = trigMarkList.trigDef)
    if (const ACQ_TRIG_MARK_SETS* set = def->getAcqStim(def->crntSetIdx)) loadSet(*set);
  // Set last, so that name changes caused by filling the fields above return early from
  // OnChangeSetName.
  m_initialised = true;
  return TRUE;
}

void CDlgTrigMarkSet::showValues() {
  // Writing the name field sends a change notification; the dialog's own writes are no typing.
  UpdateData(FALSE);
}

// Copies a set into the working values and shows them. The source box needs its own call, since
// data exchange does not cover its selection. Every working value is replaced, so edits that were
// not applied are gone.
void CDlgTrigMarkSet::loadSet(const ACQ_TRIG_MARK_SETS& set) {
  editSetName = set.setName;
  editSourceType = set.sourceType;
  editPattern = static_cast<UINT>(set.pattern);
  editMask = static_cast<UINT>(set.mask);
  editOffset = static_cast<UINT>(set.offset);
  editSynchronize = set.synchronize;
  editAverage = set.average;
  editAvgName = set.avgName;
  editTotalExpect = set.totalExpect;
  sourceCombo.SetCurSel(editSourceType);
  showValues();
}

// The counterpart of loadSet: each value copied there is copied back here, so a new field must be
// added to both. It takes the working values as they are, and callers run UpdateData(TRUE) first
// to bring in what was typed.
void CDlgTrigMarkSet::storeSet(ACQ_TRIG_MARK_SETS& set) const {
  set.setName = editSetName;
  set.sourceType = editSourceType;
  // The fields are unsigned and the set holds int, so the bits are kept through both casts:
  // 4294967295 is stored as -1 and loadSet turns it back into 4294967295.
  set.pattern = static_cast<int>(editPattern);
  set.mask = static_cast<int>(editMask);
  set.offset = static_cast<int>(editOffset);
  set.synchronize = editSynchronize;
  set.average = editAverage;
  set.avgName = editAvgName;
  set.totalExpect = editTotalExpect;
}

// A field that does not read is reported by data exchange; the handlers go on with the working
// values as they then stand (the fields before it read, it and the fields after it as before).

void CDlgTrigMarkSet::OnAdd() {
  CWaitCursor wait;
  UpdateData(TRUE);
  CStimTrigqv* def = trigMarkList.trigDef;
  // Without a trigger definition there is nowhere to keep a set. The fields have been read by
  // then, but nothing is stored.
  if (!def) return;
  auto set = std::make_unique<ACQ_TRIG_MARK_SETS>();
  storeSet(*set);
  // Ownership passes to the array here, so the local pointer must not be used afterwards.
  def->trigMarkSets.Add(std::move(set));
  // The new set becomes the current one, so a following Apply changes it: with two sets present,
  // the third gets index 2. This precedes the refresh, which checks the index.
  def->crntSetIdx = static_cast<int>(def->trigMarkSets.GetSize()) - 1;
  trigMarkList.refreshTrigMarkList();
}

// Overwrites the current set in place with the working values. When the lookup finds no set,
// nothing changes and the list is not rebuilt.
void CDlgTrigMarkSet::OnApply() {
  CWaitCursor wait;
  UpdateData(TRUE);
  CStimTrigqv* def = trigMarkList.trigDef;
  if (!def) return;
  ACQ_TRIG_MARK_SETS* set = def->getAcqStim(def->crntSetIdx);
  if (!set) return;
  storeSet(*set);
  trigMarkList.refreshTrigMarkList();
}

void CDlgTrigMarkSet::OnDelete() {
  CWaitCursor wait;
  UpdateData(TRUE);
  CStimTrigqv* def = trigMarkList.trigDef;
  if (!def) return;
  // The refresh that follows puts the current index back in range when the last set of several was
  // the one removed.
  if (!def->trigMarkSets.IsEmpty()) def->deleteTrig(def->crntSetIdx);
  trigMarkList.refreshTrigMarkList();
}

void CDlgTrigMarkSet::OnItemchangedSets(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  // Every notification of a row picks its set: a click notifies the row that loses the
  // selection first and the row that gains it last, so the clicked row's set ends current.
  const auto* nm = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  // Reads the fields even though loadSet replaces them; the reading stays in effect only when the
  // row yields no set.
  UpdateData(TRUE);
  CStimTrigqv* def = trigMarkList.trigDef;
  if (!def) return;
  if (ACQ_TRIG_MARK_SETS* set = def->getSelectStim(nm->iItem)) loadSet(*set);
}

// Reads all fields before writing them back, so that showing the copied name does not undo what
// was typed elsewhere. An average name entered by hand lasts until the set name changes again.
void CDlgTrigMarkSet::OnChangeSetName() {
  if (!m_initialised) return;
  // Typing a name also names the average.
  UpdateData(TRUE);
  editAvgName = editSetName;
  showValues();
}

// Only the working value changes here; the set receives it on Add or Apply. With no selection the
// index is -1 and the previous source type stays.
void CDlgTrigMarkSet::OnSelchangeSource() {
  const int sel = sourceCombo.GetCurSel();
  if (sourceCombo.GetCount() > 0 && sel >= 0) editSourceType = sel;
}
