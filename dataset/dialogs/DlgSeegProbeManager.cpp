// The SEEG probe manager: template, probe list handling and the commands on probes.
#include "dataset/dialogs/DlgSeegProbeManager.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/dialogs/DlgSeegProbeSetup.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <new>

namespace {

using afxui::Control;
using M = CDlgSeegProbeManager;

// Builds the window that lists the SEEG probes of a trial and passes the user's commands to the
// list, the trial and the dataset. The handlers reach their data through m_listProbes, which holds
// the trial and dataset pointers; refreshTrial renews them before most commands, and index -1
// stands for the current probe. Editing takes place in a second dialog, made once by setupDialog
// and then reused, which gets pointers to the list and the probe before it is shown. After a
// change to the probes, refillItems rebuilds the rows.
const afxui::DialogTemplateRegistration registerProbeManager({
    .id = M::IDD,
    .caption = "SEEG Probe Manager",
    .cx = 455,
    .cy = 249,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {IDC_STATIC, Control::Text, "Name", 13, 8, 26, 8},
        {M::IDC_NAME, Control::Edit, "", 46, 6, 53, 14, ES_AUTOHSCROLL},
        {M::IDC_EDIT, Control::PushButton, "Edit", 104, 6, 31, 14},
        {M::IDC_DELETE, Control::PushButton, "Delete", 137, 6, 31, 14},
        {M::IDC_NEW, Control::PushButton, "New", 170, 6, 31, 14},
        {M::IDC_APPLY, Control::PushButton, "Apply", 203, 6, 31, 14},
        {M::IDC_UPDATE, Control::PushButton, "Update", 236, 6, 31, 14},
        {M::IDC_CHECK, Control::PushButton, "Check...", 269, 6, 31, 14},
        {M::IDC_SET_CHANNELS, Control::PushButton, "Set Chnls...", 303, 6, 39, 14},
        {M::IDC_SET_ALL_TRIALS, Control::PushButton, "Set All Trial...", 344, 6, 43, 14},
        {M::IDC_SHOW_PROBE, Control::CheckBox, "Show Probe", 392, 9, 56, 10},
        {M::IDC_PROBE_LIST, Control::ListView, "List1", 5, 29, 443, 213, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = M::IDR_SEEG_MENU});

// The manager's menu bar: File with the SEEG file commands.
const afxui::MenuTemplateRegistration registerProbeMenu({
    .id = M::IDR_SEEG_MENU,
    .items = {{0, "File", {{M::ID_SAVE_SEEG, "Save SEEG ", {}}, {M::ID_OPEN_SEEG, "Open SEEG", {}}, {0, "", {}}}}}});

// Fills the Name field while there is no trial or no current probe. It is ordinary text in the
// same edit control that otherwise holds a probe's name.
const char kSelectName[] = "Select Name?";

}  // namespace

// Control IDs need to be unique only within one dialog: 16073 is the Show Probe box here and a
// push button in the setup dialog. Qualify them with the class name.
IMPLEMENT_DYNAMIC(CDlgSeegProbeManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSeegProbeManager, CDialogEx)
  ON_NOTIFY(LVN_ITEMCHANGED, CDlgSeegProbeManager::IDC_PROBE_LIST, &CDlgSeegProbeManager::OnItemchangedProbeList)
  ON_NOTIFY(NM_DBLCLK, CDlgSeegProbeManager::IDC_PROBE_LIST, &CDlgSeegProbeManager::OnDblclkProbeList)
  ON_BN_CLICKED(CDlgSeegProbeManager::IDC_APPLY, &CDlgSeegProbeManager::OnApply)
  ON_BN_CLICKED(CDlgSeegProbeManager::IDC_UPDATE, &CDlgSeegProbeManager::OnUpdate)
  ON_BN_CLICKED(CDlgSeegProbeManager::IDC_SHOW_PROBE, &CDlgSeegProbeManager::OnShowProbe)
  ON_BN_CLICKED(CDlgSeegProbeManager::IDC_DELETE, &CDlgSeegProbeManager::OnDelete)
  ON_BN_CLICKED(CDlgSeegProbeManager::IDC_EDIT, &CDlgSeegProbeManager::OnEdit)
  ON_BN_CLICKED(CDlgSeegProbeManager::IDC_NEW, &CDlgSeegProbeManager::OnNew)
  ON_BN_CLICKED(CDlgSeegProbeManager::IDC_CHECK, &CDlgSeegProbeManager::OnCheck)
  ON_BN_CLICKED(CDlgSeegProbeManager::IDC_SET_CHANNELS, &CDlgSeegProbeManager::OnSetChannels)
  ON_BN_CLICKED(CDlgSeegProbeManager::IDC_SET_ALL_TRIALS, &CDlgSeegProbeManager::OnSetAllTrials)
  ON_COMMAND(CDlgSeegProbeManager::ID_OPEN_SEEG, &CDlgSeegProbeManager::OnOpenSeeg)
  ON_COMMAND(CDlgSeegProbeManager::ID_SAVE_SEEG, &CDlgSeegProbeManager::OnSaveSeeg)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSeegProbeManager::CDlgSeegProbeManager(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgSeegProbeManager::~CDlgSeegProbeManager() {
  if (m_pDlgSetup) {
    // The window goes before the object, so messages sent during its destruction still reach a
    // complete CDlgSeegProbeSetup. This also happens before m_listProbes is destroyed, to which
    // the setup dialog keeps a pointer.
    m_pDlgSetup->DestroyWindow();
    delete m_pDlgSetup;
    m_pDlgSetup = nullptr;
  }
}

void CDlgSeegProbeManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROBE_LIST, m_listProbes);
  DDX_Text(pDX, IDC_NAME, m_strName);
  DDX_Check(pDX, IDC_SHOW_PROBE, m_nShowProbe);
}

BOOL CDlgSeegProbeManager::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_SEEG), TRUE);
  // The base OnInitDialog must have run first: its data exchange attaches m_listProbes to the list
  // control through DDX_Control, and initList needs that window.
  m_listProbes.initList();
  m_listProbes.m_pOwner = this;
  UpdateData(FALSE);
  return TRUE;
}

int CDlgSeegProbeManager::updateCurrentProbe() {
  m_listProbes.refillItems();
  m_strName = kSelectName;
  if (m_listProbes.m_pTrial) {
    if (CSeegProbeqv* probe = m_listProbes.m_pTrial->getSeegProbe(-1)) {
      m_strName = probe->probeName;
      m_nShowProbe = probe->visible;
    }
  }
  m_listProbes.refillItems();
  UpdateData(FALSE);
  return 1;
}

void CDlgSeegProbeManager::OnItemchangedProbeList(NMHDR* header, LRESULT* result) {
  // Reads the controls first because the UpdateData(FALSE) below rewrites all of them. The Show
  // Probe box thus keeps its state, while the name is replaced by that of the probe just selected.
  UpdateData(TRUE);
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  m_listProbes.selectProbe4Row(change->iItem);
  m_strName = kSelectName;
  if (m_listProbes.m_pTrial) {
    if (CSeegProbeqv* probe = m_listProbes.m_pTrial->getSeegProbe(-1)) m_strName = probe->probeName;
  }
  UpdateData(FALSE);
  *result = 0;
}

void CDlgSeegProbeManager::OnDblclkProbeList(NMHDR*, LRESULT* result) {
  m_listProbes.onDoubleClick();
  *result = 0;
}

// Moves the controls into m_strName and m_nShowProbe only; OnShowProbe is the handler that writes
// the two into the probe.
void CDlgSeegProbeManager::OnApply() { UpdateData(TRUE); }

void CDlgSeegProbeManager::OnUpdate() { UpdateData(FALSE); }

void CDlgSeegProbeManager::OnShowProbe() {
  if (!UpdateData(TRUE)) return;
  m_listProbes.refreshTrial();
  if (m_listProbes.m_pTrial) {
    if (CSeegProbeqv* probe = m_listProbes.m_pTrial->getSeegProbe(-1)) {
      // A click on the check box stores the name as well, so a rename typed beforehand takes
      // effect here.
      probe->probeName = m_strName;
      probe->visible = m_nShowProbe;
    }
  }
  m_listProbes.refillItems();
  UpdateData(FALSE);
  m_listProbes.refillItems();
}

void CDlgSeegProbeManager::OnDelete() {
  if (!m_listProbes.refreshTrial()) return;
  m_listProbes.m_pTrial->deleteSeegProbe(-1);
  m_listProbes.refillItems();
}

CDlgSeegProbeSetup* CDlgSeegProbeManager::setupDialog() {
  if (!m_pDlgSetup) {
    auto* dialog = new (std::nothrow) CDlgSeegProbeSetup(nullptr);
    if (!dialog) return nullptr;
    // The pointer is kept in m_pDlgSetup only after Create succeeds. A failure leaves it null, and
    // the next command tries again.
    if (!dialog->Create(CDlgSeegProbeSetup::IDD, nullptr)) {
      delete dialog;
      return nullptr;
    }
    m_pDlgSetup = dialog;
  }
  return m_pDlgSetup;
}

void CDlgSeegProbeManager::onEditProbe() {
  if (!m_listProbes.refreshTrial()) return;
  CSeegProbeqv* probe = m_listProbes.m_pTrial->getSeegProbe(-1);
  if (!probe) {
    AfxMessageBox("No SEEG?!, try to make one!");
    return;
  }
  CDlgSeegProbeSetup* setup = setupDialog();
  if (!setup) return;
  // The dataset pointer must be in place before refreshProbe, which looks up the contact list's
  // trial and probe. loadCurrentProbe refreshes once more and sets setup->m_pProbe from the
  // result.
  setup->m_pManagerList = &m_listProbes;
  setup->m_listContacts.m_pMEGData = m_listProbes.m_pMEGData;
  setup->m_listContacts.refreshProbe();
  setup->m_pProbe = probe;
  setup->ShowWindow(SW_SHOW);
  setup->loadCurrentProbe();
}

void CDlgSeegProbeManager::OnEdit() { onEditProbe(); }

void CDlgSeegProbeManager::OnNew() {
  if (!m_listProbes.refreshTrial()) return;
  auto* probe = new (std::nothrow) CSeegProbeqv;
  if (!probe) {
    AfxMessageBox("Making new SEEG Probe failed!?");
    return;
  }
  CMDTrial6SeegIeeg* trial = m_listProbes.m_pTrial;
  // The trial holds the probe from here on, so no later path deletes it. If the setup dialog
  // cannot be made, the new probe still stays in the trial and in the list.
  trial->addSeegProbe(probe);
  m_listProbes.refillItems();
  CDlgSeegProbeSetup* setup = setupDialog();
  if (!setup) return;
  setup->m_pManagerList = &m_listProbes;
  setup->m_listContacts.m_pMEGData = m_listProbes.m_pMEGData;
  setup->m_listContacts.m_pTrial = trial;
  setup->m_listContacts.m_pProbe = probe;
  setup->m_pProbe = probe;
  setup->ShowWindow(SW_SHOW);
  setup->loadCurrentProbe();
}

void CDlgSeegProbeManager::OnCheck() {
  if (!UpdateData(TRUE)) return;
  m_listProbes.checkContacts();
}

void CDlgSeegProbeManager::OnSetChannels() {
  if (!UpdateData(TRUE)) return;
  m_listProbes.setContactChannels();
  UpdateData(FALSE);
}

void CDlgSeegProbeManager::OnSetAllTrials() {
  if (!UpdateData(TRUE)) return;
  m_listProbes.setContactChannels4AllTrials();
  UpdateData(FALSE);
}

// The SEEG files are read and written by the dataset; an opened file refills the list.
void CDlgSeegProbeManager::OnOpenSeeg() {
  m_listProbes.refreshTrial();
  if (!m_listProbes.m_pMEGData) return;
  m_listProbes.m_pMEGData->openSeegInfo(0);
  // Takes the trial again after the load, so that the refill does not work from a pointer obtained
  // before the file was read.
  m_listProbes.refreshTrial();
  m_listProbes.refillItems();
}

void CDlgSeegProbeManager::OnSaveSeeg() {
  m_listProbes.refreshTrial();
  if (m_listProbes.m_pMEGData) m_listProbes.m_pMEGData->saveSeegInfo();
}

void CDlgSeegProbeManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // WM_SIZE already arrives while the dialog is being created, before DDX_Control has attached the
  // list; there is nothing to move then.
  if (!m_listProbes.GetSafeHwnd()) return;
  CRect r;
  m_listProbes.GetWindowRect(&r);
  ScreenToClient(&r);
  // Keeps the top left corner and stretches the list to 10 pixels from the right and bottom edges.
  // With cx = 700 and r.left = 8 the width is 682, so the list ends at 690. MoveWindow does not
  // repaint; Invalidate then queues one repaint without erasing the background.
  m_listProbes.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top, FALSE);
  m_listProbes.Invalidate(FALSE);
}
