// The EEG channel manager window: template and menu, the list's refill and filters, the edits
// of the current channel, the standard position check and the electrode setup dialog it owns.
#include "dataset/dialogs/DlgEegChannelManager.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/DlgEegElectrodeSetup.h"
#include "dataset/dialogs/ReportList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

using D = CDlgEegChannelManager;

// The labels share IDC_STATIC because the code never looks them up. The other ids are those that
// DoDataExchange and the message map refer to.
const afxui::DialogTemplateRegistration registerEegChannelManager({
    .id = D::IDD,
    .caption = "EEG Channel Parameters",
    .cx = 474,
    .cy = 251,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {D::IDC_UPDATE, afxui::Control::PushButton, "Update", 5, 2, 39, 14},
        {D::IDC_APPLY, afxui::Control::PushButton, "Apply", 5, 18, 39, 14},
        {IDC_STATIC, afxui::Control::Text, "Name", 49, 4, 31, 8},
        {IDC_STATIC, afxui::Control::Text, "Pos(x)", 92, 4, 38, 8},
        {IDC_STATIC, afxui::Control::Text, "Pos(y)", 142, 4, 38, 8},
        {IDC_STATIC, afxui::Control::Text, "Pos(z)", 192, 4, 38, 8},
        {IDC_STATIC, afxui::Control::Text, "Impedance", 242, 4, 40, 8},
        {D::IDC_NAME, afxui::Control::Edit, "", 49, 17, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_POS_X, afxui::Control::Edit, "", 92, 17, 38, 14, ES_AUTOHSCROLL},
        {D::IDC_POS_Y, afxui::Control::Edit, "", 142, 17, 38, 14, ES_AUTOHSCROLL},
        {D::IDC_POS_Z, afxui::Control::Edit, "", 192, 17, 38, 14, ES_AUTOHSCROLL},
        {D::IDC_IMPEDANCE, afxui::Control::Edit, "", 242, 17, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_CHECK_STANDARD, afxui::Control::PushButton, "Check Standard", 295, 3, 61, 14},
        {D::IDC_EEG_ONLY, afxui::Control::CheckBox, "EEG Only", 295, 19, 44, 10},
        {D::IDC_VISIBLE, afxui::Control::CheckBox, "Visible", 362, 4, 52, 10},
        {D::IDC_EEG_SENSOR, afxui::Control::CheckBox, "EEG sensor", 363, 19, 52, 10},
        {D::IDC_IEEG, afxui::Control::CheckBox, "iEEG ", 415, 3, 52, 10},
        {D::IDC_SEEG, afxui::Control::CheckBox, "SEEG", 415, 20, 52, 10},
        {D::IDC_ELECTRODE_LIST, afxui::Control::ListView, "List1", 5, 44, 462, 200,
         LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    },
    .menu = D::IDR_MENU});

// The window's menu bar.
const afxui::MenuTemplateRegistration registerEegChannelMenu({
    .id = D::IDR_MENU,
    .items = {{0,
               "File",
               {{D::IDM_SAVE_ELECTRODES, "Save  Electrode File (Current Trial)", {}},
                {D::IDM_OPEN_ELECTRODES_CURRENT, "Open Electrode File to Current Trial", {}},
                {0, "", {}},
                {D::IDM_OPEN_ELECTRODES_ALL, "Open Electrode File to All Trials", {}},
                {0, "", {}},
                {D::IDM_IMPORT_POSITIONS, "Import Electrode Position (Name XYZ)", {}}}},
              {0,
               "Edit",
               {{D::IDM_EDIT, "Edit", {}},
                {D::IDM_GOOD, "Good", {}},
                {D::IDM_SHOW, "Show", {}},
                {0, "", {}},
                {D::IDM_DYNAMIC_UPDATE, "Dynamic Update Setup Dialog", {}},
                {0, "", {}},
                {D::IDM_REMOVE_SPACE, "Remove Space in Channel Name ", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgEegChannelManager, CDialog)

BEGIN_MESSAGE_MAP(CDlgEegChannelManager, CDialog)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgEegChannelManager::OnUpdate)
  ON_BN_CLICKED(IDC_APPLY, &CDlgEegChannelManager::OnApply)
  ON_BN_CLICKED(IDC_EEG_SENSOR, &CDlgEegChannelManager::OnEegSensor)
  ON_BN_CLICKED(IDC_VISIBLE, &CDlgEegChannelManager::OnKindFilter)
  ON_BN_CLICKED(IDC_IEEG, &CDlgEegChannelManager::OnKindFilter)
  ON_BN_CLICKED(IDC_SEEG, &CDlgEegChannelManager::OnKindFilter)
  ON_BN_CLICKED(IDC_EEG_ONLY, &CDlgEegChannelManager::OnEegOnly)
  ON_BN_CLICKED(IDC_CHECK_STANDARD, &CDlgEegChannelManager::OnCheckStandard)
  ON_COMMAND(IDM_REMOVE_SPACE, &CDlgEegChannelManager::OnRemoveSpace)
  ON_COMMAND(IDM_IMPORT_POSITIONS, &CDlgEegChannelManager::OnImportPositions)
  ON_COMMAND(IDM_OPEN_ELECTRODES_CURRENT, &CDlgEegChannelManager::OnOpenElectrodesCurrent)
  ON_COMMAND(IDM_OPEN_ELECTRODES_ALL, &CDlgEegChannelManager::OnOpenElectrodesAll)
  ON_COMMAND(IDM_SAVE_ELECTRODES, &CDlgEegChannelManager::OnSaveElectrodes)
  ON_COMMAND(IDM_DYNAMIC_UPDATE, &CDlgEegChannelManager::OnDynamicUpdate)
  ON_COMMAND(IDM_EDIT, &CDlgEegChannelManager::OnEdit)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_ELECTRODE_LIST, &CDlgEegChannelManager::OnItemchangedElectrodeList)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgEegChannelManager::CDlgEegChannelManager(CWnd* parent) : CDialog(IDD, parent) {}

CDlgEegChannelManager::~CDlgEegChannelManager() {
  // The setup dialog is created without a parent, so this window must delete it itself. It holds a
  // pointer to m_listElectrode, and deleting it here, before the members are destroyed, means it
  // never outlives that list.
  delete m_pElectrodeSetup;
  m_pElectrodeSetup = nullptr;
}

void CDlgEegChannelManager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // This attaches the list member to its control on the first exchange; the list has no window
  // before that.
  DDX_Control(pDX, IDC_ELECTRODE_LIST, m_listElectrode);
  DDX_Text(pDX, IDC_NAME, m_strName);
  // Text that is not a valid number in one of the numeric fields makes UpdateData(TRUE) fail, and
  // the handlers that read the window then stop before changing a channel or a filter.
  DDX_Text(pDX, IDC_POS_X, m_dPosX);
  DDX_Text(pDX, IDC_POS_Y, m_dPosY);
  DDX_Text(pDX, IDC_POS_Z, m_dPosZ);
  DDX_Text(pDX, IDC_IMPEDANCE, m_dImpedance);
  DDX_Check(pDX, IDC_EEG_ONLY, m_nEegOnly);
  DDX_Check(pDX, IDC_EEG_SENSOR, m_nEegSensor);
  DDX_Check(pDX, IDC_VISIBLE, m_nVisible);
  DDX_Check(pDX, IDC_IEEG, m_nIeeg);
  DDX_Check(pDX, IDC_SEEG, m_nSeeg);
}

BOOL CDlgEegChannelManager::OnInitDialog() {
  // The base call must come first: it runs the exchange that attaches the list, which initList
  // needs.
  CDialog::OnInitDialog();
  SetIcon(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_ELECTRODE)), TRUE);
  m_listElectrode.initList();
  m_listElectrode.m_pOwner = this;
  UpdateData(FALSE);
  return TRUE;
}

// Gives the list's trial only while it is still one of the trials of the list's dataset, otherwise
// null. The trial pointer is compared by address and never followed, so a trial that has since
// been deleted does no harm here. The dataset pointer is followed and must be valid.
CMDTrialqv* CDlgEegChannelManager::listTrial() const {
  CMDTrialqv* trial = m_listElectrode.m_pTrial;
  const CMEGDataqv* dataset = m_listElectrode.m_pDataset;
  if (!trial || !dataset) return nullptr;
  for (int i = 0; i < dataset->getTotalTrial(); ++i)
    if (dataset->getMDTrial(i) == trial) return trial;
  return nullptr;
}

// Copies the channel's first electrode into the edit members. Without a channel or electrode the
// members keep their values. The window itself does not change until the caller runs
// UpdateData(FALSE).
void CDlgEegChannelManager::takeElectrode(CMDChannelqv* channel) {
  CEEGelectrodeqv* electrode = channel ? channel->getEegElectrode(0) : nullptr;
  if (!electrode) return;
  // This writes to the electrode as well: the channel's sensor type name replaces the electrode's
  // own name, and the next line shows that result.
  electrode->electrodeName = channel->getSensorTypeName();
  m_strName = electrode->electrodeName;
  electrode->getElectrodePositionD(m_dPosX, m_dPosY, m_dPosZ);
  m_dImpedance = electrode->impedance;
}

// Brings the window in line with the list and the current channel, dropping edits that were not
// applied. Without a dataset only the check boxes are brought back to the list's filters and the
// fields are written out again.
int CDlgEegChannelManager::updateCurrentChannel() {
  if (m_pDataset) {
    // The dataset must be handed over before the refill and before listTrial, which searches the
    // list's dataset and not this window's.
    m_listElectrode.m_pDataset = m_pDataset;
    m_listElectrode.refillItems();
    m_listElectrode.Invalidate();
    if (CMDTrialqv* trial = listTrial()) {
      if (CMDChannelqv* channel = trial->getChannel(m_listElectrode.m_nCurrentChannel)) {
        // This covers a channel without an electrode, for which takeElectrode returns before
        // setting the name.
        m_strName = channel->getSensorTypeName();
        takeElectrode(channel);
      }
    }
  }
  // The list holds the filters in force, so a box that was changed but never applied goes back to
  // the list's value.
  m_nEegOnly = m_listElectrode.m_nFilterEegOnly;
  m_nEegSensor = m_listElectrode.m_nFilterEegSensor;
  m_nVisible = m_listElectrode.m_nFilterVisible;
  m_nIeeg = m_listElectrode.m_nFilterIeeg;
  m_nSeeg = m_listElectrode.m_nFilterSeeg;
  UpdateData(FALSE);
  return 1;
}

// The opposite direction to updateCurrentChannel: from the window into the channel and the list's
// filters. It returns 0 only when the fields cannot be read, and 1 even if there was no channel to
// change. It does not refill the list; that is left to the callers.
int CDlgEegChannelManager::applyElectrodeEdits() {
  if (!UpdateData(TRUE)) return 0;
  // Without a dataset the filters are not passed to the list either.
  if (!m_pDataset) return 1;
  if (CMDTrialqv* trial = listTrial()) {
    CMDChannelqv* channel = trial->getChannel(m_listElectrode.m_nCurrentChannel);
    // The name is stored only together with the electrode values; a channel without an electrode
    // is left entirely unchanged.
    if (CEEGelectrodeqv* electrode = channel ? channel->getEegElectrode(0) : nullptr) {
      // The name goes to both the channel and its electrode, so the two agree after an edit.
      channel->setChannelName(m_strName, false);
      electrode->electrodeName = m_strName;
      electrode->position[0] = m_dPosX;
      electrode->position[1] = m_dPosY;
      electrode->position[2] = m_dPosZ;
      electrode->impedance = m_dImpedance;
    }
  }
  // The filters are passed on even when no current channel was found.
  m_listElectrode.m_nFilterEegOnly = m_nEegOnly;
  m_listElectrode.m_nFilterEegSensor = m_nEegSensor;
  m_listElectrode.m_nFilterVisible = m_nVisible;
  m_listElectrode.m_nFilterIeeg = m_nIeeg;
  m_listElectrode.m_nFilterSeeg = m_nSeeg;
  UpdateData(FALSE);
  return 1;
}

void CDlgEegChannelManager::OnUpdate() { updateCurrentChannel(); }

void CDlgEegChannelManager::OnApply() {
  // When a field cannot be read, the list keeps its present rows.
  if (applyElectrodeEdits()) m_listElectrode.refillItems();
}

void CDlgEegChannelManager::OnEegSensor() { OnApply(); }

// Clicking one of these boxes also applies whatever stands in the edit fields to the current
// channel, just as the Apply button does.
void CDlgEegChannelManager::OnKindFilter() {
  if (!applyElectrodeEdits()) return;
  m_listElectrode.refillItems();
  UpdateData(FALSE);
}

// Unlike the other filter boxes, this one leaves the channel alone and passes only its own filter
// to the list. It also works without a dataset.
void CDlgEegChannelManager::OnEegOnly() {
  if (!UpdateData(TRUE)) return;
  m_listElectrode.m_nFilterEegOnly = m_nEegOnly;
  m_listElectrode.refillItems();
  UpdateData(FALSE);
}

// Looks up a standard position for each EEG channel of the dataset's current trial, which is asked
// from the dataset and not taken from the list.
void CDlgEegChannelManager::OnCheckStandard() {
  if (!m_pDataset) return;
  int channels = 0;
  INT64 samples = 0;
  CMDTrialqv* trial = nullptr;
  const int trialIndex = m_pDataset->getCurntTrialCSD(&channels, &samples, &trial);
  if (samples <= 0 || channels <= 0 || !trial || trialIndex < 0) {
    CString text;
    text.Format("Data error: sample%I64d channel:%d!", samples, channels);
    AfxMessageBox(text);
    // Only a missing trial ends the check after the message. With a trial present, 0 samples and
    // 32 channels, the message is shown and the 32 channels are still gone through.
    if (!trial) return;
  }
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    if (!channel) return;
    if (!channel->isEEGChannel()) continue;
    CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
    if (!electrode) return;
    // findPosMe takes no argument and works from the electrode itself, so the channel's name has
    // to be stored there first.
    electrode->electrodeName = channel->getSensorTypeName();
    // -1 means that no position was found. The channel then keeps its type, and the user gets one
    // message for each such channel.
    if (electrode->findPosMe() == -1) {
      CString text;
      text.Format("Cannot find standard position for %s ", electrode->electrodeName);
      AfxMessageBox(text);
    } else {
      channel->setChannelType(electrode->electrodeType);
    }
  }
  m_listElectrode.refillItems();
}

void CDlgEegChannelManager::OnRemoveSpace() {
  if (!m_pDataset) return;
  // Pending edits are stored first, so a name just typed with a space in it is also covered by the
  // removal. If a field cannot be read, the question is not asked.
  if (!applyElectrodeEdits()) return;
  // Any answer other than Yes passes false on to the dataset.
  const bool allTrials = AfxMessageBox("Working on all Trials?", MB_YESNO) == IDYES;
  m_pDataset->removeSpaceInChannelName(allTrials);
  m_listElectrode.refillItems();
  UpdateData(FALSE);
}

void CDlgEegChannelManager::OnImportPositions() {}

// The flag takes effect at the next selection in the list, where it decides whether an open setup
// dialog follows.
void CDlgEegChannelManager::OnDynamicUpdate() { m_nDynamicUpdate = m_nDynamicUpdate ? 0 : 1; }

void CDlgEegChannelManager::OnEdit() { showElectrodeSetup(); }

void CDlgEegChannelManager::showElectrodeSetup() {
  // The dialog is made on first use and kept, so later calls show the same window again.
  if (!m_pElectrodeSetup) {
    m_pElectrodeSetup = new CDlgEegElectrodeSetup(nullptr);
    m_pElectrodeSetup->Create(CDlgEegElectrodeSetup::IDD, nullptr);
  }
  // These pointers are set on every call because the dialog outlives a change of dataset. They
  // must be in place before loadCurrentElectrode runs.
  m_pElectrodeSetup->m_pManagerList = &m_listElectrode;
  m_pElectrodeSetup->m_pDataset = m_pDataset;
  // Without a dataset the trial is cleared too, so the dialog does not keep one from an earlier
  // call.
  m_pElectrodeSetup->m_pTrial = m_pDataset ? m_pDataset->getTrialqv(-1) : nullptr;
  m_pElectrodeSetup->ShowWindow(SW_SHOW);
  m_pElectrodeSetup->loadCurrentElectrode();
  m_pElectrodeSetup->SetForegroundWindow();
}

void CDlgEegChannelManager::OnItemchangedElectrodeList(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The row losing the selection and moves of the focus choose no channel.
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if (!reportlist::newlySelected(change)) return;
  CMDTrialqv* trial = listTrial();
  if (!trial) return;
  const int row = change->iItem;
  // A row number is not a channel index, since the list may show only some of the channels. The
  // trial translates it, and -1 means the row has no channel.
  const int channelIndex = trial->setCurntChannel2EegListID(row);
  if (channelIndex == -1) return;
  if (m_pDataset) {
    m_listElectrode.m_pDataset = m_pDataset;
    // updateCurrentChannel and applyElectrodeEdits find their channel through this index, so later
    // edits go to the selected row's channel.
    m_listElectrode.m_nCurrentChannel = channelIndex;
    CMDChannelqv* channel = trial->getChannel(-1);
    if (channel && channel->getEegElectrode(0)) {
      takeElectrode(channel);
      // The setup dialog follows the selection only if it was already made, dynamic update is on
      // and it is visible. A dialog the user has hidden is not brought back by a click in the
      // list.
      if (m_pElectrodeSetup && m_nDynamicUpdate && m_pElectrodeSetup->IsWindowVisible()) showElectrodeSetup();
    }
    UpdateData(FALSE);
  }
  // The optional callback comes last, after the fields show the new channel, and it is called even
  // when this window has no dataset.
  if (m_pfnChannelSelected) m_pfnChannelSelected(channelIndex, -1);
}

void CDlgEegChannelManager::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can arrive while the window is being created, before the list is attached to its
  // control.
  if (!m_listElectrode.GetSafeHwnd()) return;
  CRect r;
  m_listElectrode.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, while MoveWindow on a child expects those of the
  // parent's client area.
  ScreenToClient(&r);
  // The top left corner stays and the list grows to 10 pixels from the right and bottom edges.
  // With cx 800 and a left edge of 8 the width is 782, which ends at 790.
  m_listElectrode.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
  m_listElectrode.Invalidate(FALSE);
}

// The electrode file commands; none of them refills the list.
void CDlgEegChannelManager::OnOpenElectrodesCurrent() {
  // false limits the file to the current trial and true, in the next handler, applies it to all
  // trials, as the two menu entries say.
  if (m_pDataset) m_pDataset->openElectrodeInfo(false);
}

void CDlgEegChannelManager::OnOpenElectrodesAll() {
  if (m_pDataset) m_pDataset->openElectrodeInfo(true);
}

void CDlgEegChannelManager::OnSaveElectrodes() {
  if (m_pDataset) m_pDataset->saveElectrodesInfo();
}
