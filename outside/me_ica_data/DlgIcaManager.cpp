// The ICA data manager window: its template, the two lists and the commands on the entries.
#include "outside/me_ica_data/DlgIcaManager.h"

#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace {

using afxui::Control;
using D = CDlgIcaManager;

// Registers the dialog's layout and runs a window over the entry list that a facade owns. The
// command handlers that change or use an entry stop while data are being processed, then look up
// the chosen entry, change it or call a managerHost callback, and refill the lists. Each refill
// stores a snapshot of the shown cells, and a timer compares a new snapshot with it to notice
// changes made elsewhere. The chosen entry is held as a plain pointer, so it is looked up in the
// facade's list before it is used.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "ICA Manager",
    .cx = 470,
    .cy = 270,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "ICA data of the trial", 7, 7, 200, 8},
        {D::IDC_ENTRIES, Control::ListView, "", 7, 18, 400, 100,
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER},
        {IDC_STATIC, Control::Text, "Components", 7, 123, 200, 8},
        {D::IDC_COMPONENTS, Control::ListView, "", 7, 134, 250, 110, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
        {D::IDC_SHOW, Control::PushButton, "Show in Viewer", 265, 134, 70, 14},
        {D::IDC_REMOVE, Control::PushButton, "Mark for Removal", 265, 152, 70, 14},
        {D::IDC_KEEP, Control::PushButton, "Keep", 265, 170, 70, 14},
        {D::IDC_PROJECT, Control::PushButton, "Project Kept...", 265, 188, 70, 14},
        {D::IDC_NAME, Control::Edit, "", 340, 134, 123, 14, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_RENAME, Control::PushButton, "Rename", 340, 152, 60, 14},
        {D::IDC_DELETE, Control::PushButton, "Delete", 403, 152, 60, 14},
        {D::IDC_REFRESH, Control::PushButton, "Refresh", 414, 18, 49, 14},
        {IDOK, Control::DefPushButton, "Close", 414, 36, 49, 14},
        {D::IDC_STATUS, Control::Text, "", 7, 250, 456, 14},
    }});

// Order and number must match the eight cells of entryCells; OnInitDialog passes the count as a
// literal.
const char* const kEntryColumns[] = {"Name",   "Algorithm",    "Channels", "Components",
                                     "Samples", "First Sample", "Filter",   "Unmixing"};
// Matches the four cells of componentCells in the same way.
const char* const kComponentColumns[] = {"Component", "Shown", "Projection", "RMS"};

CString number(long long value) {
  CString text;
  text.Format("%lld", value);
  return text;
}

// The cells of an entry's row, in the columns' order.
std::vector<CString> entryCells(const CTrialIcaDataqv& d) {
  const CIcaParamqv* p = d.getIcaParamqv();
  // The stored channel list wins; without one, the columns of the unmixing matrix are counted.
  // With no indices and a 20 by 64 matrix the cell shows 64; with neither it shows 0.
  const long long channels = p && p->channelIndices.GetSize() > 0 ? p->channelIndices.GetSize()
                             : p && p->hasWunmix()                 ? p->unmixing.m_nCols
                                                                   : 0;
  CString filter("None");
  // Only two zeros mean no filter: 0 and 40 give "0-40 Hz".
  if (d.filterLow != 0.0 || d.filterHigh != 0.0) filter.Format("%g-%g Hz", d.filterLow, d.filterHigh);
  return {d.name,
          d.algorithm.IsEmpty() ? CString("Unknown") : d.algorithm,
          number(channels),
          number(d.getTotalComponent()),
          number(d.getTotalSample()),
          number(d.sampleOffset),
          filter,
          CString(p && p->hasWunmix() ? "Yes" : "No")};
}

std::vector<CString> componentCells(const CChnlIcaData& c, int64_t samples) {
  CString rms("None");
  // Root of the mean square: samples 3 and -4 give 25 / 2 = 12.5, so about 3.54. Without data or
  // samples the cell stays "None", which also keeps the division away from zero.
  if (const double* w = c.getData(); w && samples > 0) {
    double squares = 0;
    for (int64_t s = 0; s < samples; ++s) squares += w[s] * w[s];
    rms.Format("%g", std::sqrt(squares / static_cast<double>(samples)));
  }
  return {c.name, CString(c.showFlag ? "Yes" : "No"), CString(c.removeFlag ? "Removed" : "Kept"), rms};
}

void setColumns(CListCtrl& list, const char* const* headings, int count) {
  list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  for (int c = 0; c < count; ++c) list.InsertColumn(c, headings[c], LVCFMT_LEFT, 70, c);
}

void fillRow(CListCtrl& list, int row, const std::vector<CString>& cells) {
  // The row must exist before its other cells can be set, and cells must hold at least one text.
  list.InsertItem(row, cells[0]);
  for (size_t c = 1; c < cells.size(); ++c) list.SetItemText(row, static_cast<int>(c), cells[c]);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgIcaManager, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, D::IDC_ENTRIES, &CDlgIcaManager::OnEntryChanged)
  ON_BN_CLICKED(D::IDC_SHOW, &CDlgIcaManager::OnShow)
  ON_BN_CLICKED(D::IDC_REMOVE, &CDlgIcaManager::OnRemove)
  ON_BN_CLICKED(D::IDC_KEEP, &CDlgIcaManager::OnKeep)
  ON_BN_CLICKED(D::IDC_PROJECT, &CDlgIcaManager::OnProject)
  ON_BN_CLICKED(D::IDC_DELETE, &CDlgIcaManager::OnDelete)
  ON_BN_CLICKED(D::IDC_RENAME, &CDlgIcaManager::OnRename)
  ON_BN_CLICKED(D::IDC_REFRESH, &CDlgIcaManager::OnRefresh)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgIcaManager::CDlgIcaManager(CFaceIcaqv* owner) : CDialog(IDD, nullptr), face(owner) {}

CDlgIcaManager::~CDlgIcaManager() {
  // The window is destroyed here, while the object is still a CDlgIcaManager, so that OnDestroy
  // still runs and stops the timer.
  if (GetSafeHwnd()) DestroyWindow();
}

void CDlgIcaManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ENTRIES, entries);
  DDX_Control(pDX, IDC_COMPONENTS, componentList);
}

BOOL CDlgIcaManager::OnInitDialog() {
  // The base call runs DoDataExchange, which binds the two list members to their controls; setting
  // the columns before it would have no control to act on.
  CDialog::OnInitDialog();
  setColumns(entries, kEntryColumns, 8);
  setColumns(componentList, kComponentColumns, 4);
  // Runs, the viewer and other windows change the data without telling this window: it looks
  // for changes twice a second.
  SetTimer(kRefreshTimer, 500);
  return TRUE;
}

void CDlgIcaManager::OnDestroy() {
  KillTimer(kRefreshTimer);
  CDialog::OnDestroy();
}

// Closing only hides the window, so the same object, with its chosen entry, can be shown again.
// The timer keeps running, but OnTimer does nothing while the window is hidden.
void CDlgIcaManager::OnOK() { ShowWindow(SW_HIDE); }
void CDlgIcaManager::OnCancel() { ShowWindow(SW_HIDE); }

// A host that sets no isBusy callback counts as never busy.
bool CDlgIcaManager::busy() const { return face->managerHost.isBusy && face->managerHost.isBusy(); }

bool CDlgIcaManager::refusedWhileBusy() {
  if (!busy()) return false;
  AfxMessageBox("Data Processing in progress...?!");
  return true;
}

void CDlgIcaManager::setStatus(const CString& text) {
  if (CWnd* w = GetDlgItem(IDC_STATUS)) w->SetWindowText(text);
}

// Only compares chosen with the addresses in the list and does not read through it, so this works
// even when the entry has been deleted elsewhere. Gives -1 when no entry has that address.
int CDlgIcaManager::chosenIndex() const {
  for (int i = 0; i < face->getTotalIca(); ++i)
    if (face->getIcaData(i) == chosen) return i;
  return -1;
}

CTrialIcaDataqv* CDlgIcaManager::chosenEntry() const { return chosenIndex() >= 0 ? chosen : nullptr; }

// Flattens the data into one list of texts, so that a plain comparison finds a changed name, flag
// or count. The RMS values are not part of it, which spares the timer a walk over all samples.
std::vector<CString> CDlgIcaManager::snapshot() const {
  std::vector<CString> cells;
  for (int i = 0; i < face->getTotalIca(); ++i) {
    const CTrialIcaDataqv* d = face->getIcaData(i);
    for (const CString& c : entryCells(*d)) cells.push_back(c);
    for (const CChnlIcaData& c : d->components) {
      cells.push_back(c.name);
      // Both flags go into one number: shown and removed gives 3, shown and kept 2, hidden and
      // removed 1.
      cells.push_back(number(c.showFlag * 2 + c.removeFlag));
    }
    // Ends the entry, so that its component cells cannot be mistaken for the start of the next
    // one.
    cells.push_back(CString("|"));
  }
  return cells;
}

int CDlgIcaManager::refreshLists() {
  if (!GetSafeHwnd()) return 0;
  // While processing runs, the entries are not read, and shown keeps the last snapshot for a later
  // comparison.
  if (busy()) {
    setStatus("Data processing in progress: the lists show the ICA data as they were.");
    enableActions();
    return 0;
  }
  // When the chosen entry is gone, the facade's current one takes its place (index -1 asks for
  // it), or null if the list is empty.
  if (chosenIndex() < 0) chosen = face->getTotalIca() > 0 ? face->getIcaData(-1) : nullptr;
  // Clearing the rows and selecting one by code send the same notifications as a click; the flag
  // makes OnEntryChanged ignore them until the list is complete.
  filling = true;
  entries.DeleteAllItems();
  for (int i = 0; i < face->getTotalIca(); ++i) fillRow(entries, i, entryCells(*face->getIcaData(i)));
  const int at = chosenIndex();
  if (at >= 0) entries.SetItemState(at, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  filling = false;
  fillComponents();
  // Taken from the same data as the rows just filled; without it the next timer tick would see a
  // difference and fill the lists again.
  shown = snapshot();
  CString text;
  if (face->getTotalIca() == 0)
    text = "The trial holds no ICA data.";
  else
    text.Format("%lld ICA entries.", static_cast<long long>(face->getTotalIca()));
  setStatus(text);
  enableActions();
  return 1;
}

// Row r shows component r, and markSelected relies on that when it turns selected rows into
// components. Also puts the entry's name into the edit box, or empties the box when no entry is
// chosen.
void CDlgIcaManager::fillComponents() {
  componentList.DeleteAllItems();
  CTrialIcaDataqv* d = chosenEntry();
  if (CWnd* name = GetDlgItem(IDC_NAME)) name->SetWindowText(d ? d->name : CString());
  if (!d) return;
  for (int c = 0; c < d->getTotalComponent(); ++c)
    fillRow(componentList, c, componentCells(*d->getComponent(c), d->getTotalSample()));
}

void CDlgIcaManager::enableActions() {
  const bool entry = !busy() && chosenEntry() != nullptr;
  const auto enable = [this](int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
  };
  // Showing and projecting also need their host callback, which may be unset; the other commands
  // work on the entry alone.
  enable(IDC_SHOW, entry && static_cast<bool>(face->managerHost.showEntry));
  enable(IDC_PROJECT, entry && static_cast<bool>(face->managerHost.projectEntry));
  for (int id : {IDC_REMOVE, IDC_KEEP, IDC_DELETE, IDC_RENAME}) enable(id, entry);
}

void CDlgIcaManager::OnEntryChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // The notification also comes for deselected rows and focus changes. Only a row that goes from
  // not selected to selected counts.
  if (filling || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
  if (busy()) return;
  CTrialIcaDataqv* d = face->getIcaData(change->iItem);
  if (!d || d == chosen) return;
  chosen = d;
  fillComponents();
  enableActions();
}

void CDlgIcaManager::OnShow() {
  if (refusedWhileBusy()) return;
  const int at = chosenIndex();
  if (at < 0 || !face->managerHost.showEntry) return;
  // Made current before the callback runs, so that a lookup with index -1 inside it finds this
  // entry.
  face->setCurrentIca(at);
  face->managerHost.showEntry(*face, at);
  refreshLists();
}

// Sets removeFlag on the components of the selected rows: 1 marks for removal, 0 keeps. The
// samples are not touched.
void CDlgIcaManager::markSelected(int flag) {
  if (refusedWhileBusy()) return;
  CTrialIcaDataqv* d = chosenEntry();
  if (!d) return;
  // The rows are remembered because refreshLists deletes them together with their selection, which
  // is then set again.
  std::vector<int> rows;
  POSITION pos = componentList.GetFirstSelectedItemPosition();
  while (pos) rows.push_back(componentList.GetNextSelectedItem(pos));
  if (rows.empty()) {
    AfxMessageBox("Please choose the components first.");
    return;
  }
  for (int r : rows)
    if (CChnlIcaData* c = d->getComponent(r)) c->removeFlag = flag;
  refreshLists();
  for (int r : rows) componentList.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
}

void CDlgIcaManager::OnRemove() { markSelected(1); }
void CDlgIcaManager::OnKeep() { markSelected(0); }

void CDlgIcaManager::OnProject() {
  if (refusedWhileBusy()) return;
  CTrialIcaDataqv* d = chosenEntry();
  if (!d || !face->managerHost.projectEntry) return;
  int kept = 0;
  // Counts the components without the removal mark: 20 components with 3 marked give 17. Zero is
  // refused before the host is asked.
  for (const CChnlIcaData& c : d->components) kept += c.removeFlag ? 0 : 1;
  if (kept == 0) {
    AfxMessageBox("Every component is marked for removal: nothing is left to project.");
    return;
  }
  const int at = chosenIndex();
  const int made = face->managerHost.projectEntry(*face, at);
  // 1 means a dataset was made and 0 that it failed; with other results the lists are refreshed
  // without a message.
  if (made == 1) {
    CString text;
    text.Format("A new dataset holds %d of the %d components projected back to the sensors.", kept,
                d->getTotalComponent());
    refreshLists();
    // Must follow refreshLists, which writes its own status text over this one.
    setStatus(text);
  } else {
    if (made == 0) AfxMessageBox("The projection failed: no dataset was made.");
    refreshLists();
  }
}

void CDlgIcaManager::OnDelete() {
  if (refusedWhileBusy()) return;
  const int at = chosenIndex();
  if (at < 0) return;
  CString question;
  question.Format("Delete the ICA data \"%s\"?", chosen->name);
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Cleared before the deletion, so that the pointer does not outlive its entry.
  chosen = nullptr;
  face->deleteIcaData(at);
  // The entry that moved into the gap is chosen, or the new last one. Deleting index 2 of 3 leaves
  // 2 entries, and min(2, 1) chooses index 1; deleting index 0 chooses the new index 0.
  if (face->getTotalIca() > 0) chosen = face->getIcaData(std::min<int>(at, static_cast<int>(face->getTotalIca()) - 1));
  refreshLists();
}

void CDlgIcaManager::OnRename() {
  if (refusedWhileBusy()) return;
  CTrialIcaDataqv* d = chosenEntry();
  if (!d) return;
  CString name;
  if (CWnd* w = GetDlgItem(IDC_NAME)) w->GetWindowText(name);
  name.Trim();
  // Checked after trimming, so a name of blanks is refused too.
  if (name.IsEmpty()) {
    AfxMessageBox("Please enter a name.");
    return;
  }
  // Duplicate names are accepted, as this window tells entries apart by address.
  d->name = name;
  refreshLists();
}

void CDlgIcaManager::OnRefresh() { refreshLists(); }

void CDlgIcaManager::OnTimer(UINT_PTR id) {
  // A hidden window is left as it is; showDlgIcaManager refills the lists before showing it.
  if (id != kRefreshTimer || !IsWindowVisible()) return;
  if (busy()) {
    refreshLists();  // only says so
    return;
  }
  if (snapshot() != shown) refreshLists();
}
