// The trial manager window: template, the trial commands and the list's selection and resizing.
#include "dataset/dialogs/DlgTrialManager.h"

#include "afx/MessageBox.h"
#include "dataset/dialogs/ReportList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

using D = CDlgTrialManager;

// Shows a dataset's trials in a report list and turns buttons and row selections into calls on
// that dataset. The trial index member links the two: selecting a row sets it, and open, delete
// and edit act on it. After an open, add or delete, the name, the rows, the selected row and the
// fields are renewed together. With Dynamic Open checked, selecting a row loads its trial at once.
// The dataset pointer lives in the list and may be null, so it is tested before use.
const afxui::DialogTemplateRegistration registerTrialManager({
    .id = D::IDD,
    .caption = "Trial Manager",
    .cx = 517,
    .cy = 179,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {D::IDC_OPEN_TRIAL, afxui::Control::PushButton, "Open Trial", 10, 14, 50, 14},
        {D::IDC_ADD_TRIAL, afxui::Control::PushButton, "Add Trial", 64, 14, 50, 14},
        {D::IDC_DELETE_TRIAL, afxui::Control::PushButton, "Delet Trial", 118, 14, 50, 14},
        {D::IDC_EDIT_TRIAL, afxui::Control::PushButton, "Edit Trial", 173, 14, 50, 14},
        {D::IDC_TRIAL_INDEX, afxui::Control::Edit, "", 230, 14, 40, 14, ES_AUTOHSCROLL},
        {D::IDC_TRIAL_NAME, afxui::Control::Edit, "", 276, 14, 40, 14, ES_AUTOHSCROLL},
        {D::IDC_DYNAMIC_OPEN, afxui::Control::CheckBox, "Dynamic Open", 322, 17, 63, 10},
        {IDOK, afxui::Control::DefPushButton, "OK", 401, 14, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 455, 14, 50, 14},
        {D::IDC_TRIAL_LIST, afxui::Control::ListView, "", 7, 36, 503, 136,
         LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    }});

// Stands for a name that is not known: the trial could not be fetched, or its row was selected
// without opening it.
const char* const kNoName = "NA";

}  // namespace

IMPLEMENT_DYNAMIC(CDlgTrialManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgTrialManager, CDialogEx)
  ON_BN_CLICKED(IDC_OPEN_TRIAL, &CDlgTrialManager::OnOpenTrial)
  ON_BN_CLICKED(IDC_ADD_TRIAL, &CDlgTrialManager::OnAddTrial)
  ON_BN_CLICKED(IDC_DELETE_TRIAL, &CDlgTrialManager::OnDeleteTrial)
  ON_BN_CLICKED(IDC_EDIT_TRIAL, &CDlgTrialManager::OnEditTrial)
  ON_BN_CLICKED(IDC_DYNAMIC_OPEN, &CDlgTrialManager::OnDynamicOpen)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_TRIAL_LIST, &CDlgTrialManager::OnItemchangedTrialList)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgTrialManager::CDlgTrialManager() : CDialogEx(IDD, nullptr) {}

void CDlgTrialManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // The first exchange attaches m_listTrial to its window; before that the member has no window to
  // work on.
  DDX_Control(pDX, IDC_TRIAL_LIST, m_listTrial);
  DDX_Text(pDX, IDC_TRIAL_NAME, m_strTrialName);
  DDX_Text(pDX, IDC_TRIAL_INDEX, m_nTrialIndex);
  DDX_Check(pDX, IDC_DYNAMIC_OPEN, m_nDynamicOpen);
}

BOOL CDlgTrialManager::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TRIAL)), TRUE);
  // The base call above must come first because it attaches the list. Columns are then set up
  // before any row goes in.
  m_listTrial.initList();
  selectCurrentTrial();
  // The base call showed the members before the current trial's index was known, so they are shown
  // a second time.
  UpdateData(FALSE);
  return TRUE;
}

int CDlgTrialManager::selectCurrentTrial() {
  m_listTrial.refillItems();
  if (CMEGDataqv* dataset = m_listTrial.m_pDataset) {
    m_nTrialIndex = dataset->getCurrentTrialIndx();
    // A row can be selected only once the refill has put it there, hence the order.
    m_listTrial.SetItemState(m_nTrialIndex, LVIS_SELECTED, LVIS_SELECTED);
  }
  return 1;
}

void CDlgTrialManager::refreshAfterTrialChange(CMDTrialqv* trial) {
  // A null trial is accepted: the index stays as requested and the name reads "NA".
  m_strTrialName = trial ? trial->getTrialName() : CString(kNoName);
  m_listTrial.refillItems();
  m_listTrial.SetItemState(m_nTrialIndex, LVIS_SELECTED, LVIS_SELECTED);
  UpdateData(FALSE);
}

void CDlgTrialManager::showDatasetCurrentTrial() {
  CMEGDataqv* dataset = m_listTrial.m_pDataset;
  // The dataset must not be null here; both callers test it. The argument -1 asks for the current
  // trial.
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  m_nTrialIndex = dataset->getCurrentTrialIndx();
  refreshAfterTrialChange(trial);
}

void CDlgTrialManager::OnOpenTrial() {
  CWaitCursor wait;
  CMEGDataqv* dataset = m_listTrial.m_pDataset;
  if (!dataset) return;
  // The index as last taken in: the edit box is not read here.
  CMDTrialqv* trial = dataset->getTrialqv(m_nTrialIndex);
  // Set ahead of the refill, so the list is rebuilt with the new trial, or null, already in place.
  m_listTrial.m_pCurrentTrial = trial;
  refreshAfterTrialChange(trial);
}

void CDlgTrialManager::OnAddTrial() {
  CWaitCursor wait;
  CMEGDataqv* dataset = m_listTrial.m_pDataset;
  if (!dataset) return;
  dataset->addNewTrial2Dataset();
  // The index is asked from the dataset rather than worked out here, because adding may change
  // which trial is current.
  showDatasetCurrentTrial();
}

void CDlgTrialManager::OnDeleteTrial() {
  // Any answer but Yes leaves the dataset alone. The wait cursor starts after the question so that
  // it does not cover the prompt.
  if (AfxMessageBox("Delete a recorded trial (not virtual) may affect analyses (e.g.averaging). Continue?",
                    MB_YESNO) != IDYES) {
    return;
  }
  CWaitCursor wait;
  CMEGDataqv* dataset = m_listTrial.m_pDataset;
  if (!dataset) return;
  dataset->deleteTrial4Dataset(m_nTrialIndex);
  // After a deletion the old index may name another trial or none, so the index is read again from
  // the dataset.
  showDatasetCurrentTrial();
}

void CDlgTrialManager::OnEditTrial() { m_listTrial.editTrialSettings(m_nTrialIndex); }

// The selection handler reads the member, not the check box, so the state is taken in at each
// click. The exchange covers the whole dialog: an index typed in the edit box is taken in here as
// well.
void CDlgTrialManager::OnDynamicOpen() { UpdateData(TRUE); }

void CDlgTrialManager::OnItemchangedTrialList(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  *result = 0;
  // Only a row the user selects opens or names a trial; with Dynamic Open the row that loses the
  // selection would otherwise be loaded first.
  if (!reportlist::newlySelected(change)) return;
  const int row = change->iItem;
  if (m_nDynamicOpen) {
    CWaitCursor wait;
    if (CMEGDataqv* dataset = m_listTrial.m_pDataset) {
      CMDTrialqv* trial = dataset->getTrialqv(row);
      m_listTrial.m_pCurrentTrial = trial;
      m_strTrialName = trial ? trial->getTrialName() : CString(kNoName);
      m_nTrialIndex = row;
      m_listTrial.m_nSelectedRow = row;
      m_listTrial.refillItems();
      UpdateData(FALSE);
    }
  } else {
    // The trial is not fetched on this path, so its name is unknown; the index is still recorded
    // for the command buttons.
    m_strTrialName = kNoName;
    m_nTrialIndex = row;
    m_listTrial.m_nSelectedRow = row;
    UpdateData(FALSE);
  }
}

void CDlgTrialManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages also arrive while the window is being created, before the list is attached.
  if (!m_listTrial.GetSafeHwnd()) return;
  CRect r;
  m_listTrial.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, but a child window is moved in its parent's client
  // coordinates.
  ScreenToClient(&r);
  // The top left corner stays put and the other two edges end 10 pixels inside the client area. A
  // list at (12, 60) in an 800 by 400 window becomes 778 wide and 330 high.
  m_listTrial.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
  m_listTrial.Invalidate(FALSE);
}
