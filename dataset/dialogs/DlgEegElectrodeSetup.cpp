// The EEG electrode setup dialog: template, loading and applying the current channel's
// electrode, positions from the shared selections and the channel order commands.
#include "dataset/dialogs/DlgEegElectrodeSetup.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/ListElectrode.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <new>

namespace {

using D = CDlgEegElectrodeSetup;

// Edits one channel at a time, the current channel of the dataset's current trial. Loading copies
// its electrode into the members and the exchange shows them; applying takes the fields in and
// writes them back through freshly fetched trial and channel pointers. The electrode type is the
// one value outside the exchange: it travels through the type box's selection and its change
// handler. The two "Get" buttons fill fields from selections kept as static members of the dataset
// class, and the order buttons ask the dataset to move the channel. Applying and reordering also
// refill the manager's list, when there is one.
const afxui::DialogTemplateRegistration registerEegElectrodeSetup({
    .id = D::IDD,
    .caption = "EEG Electrode Setup",
    .cx = 236,
    .cy = 229,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, afxui::Control::Text, "Electrode Type", 9, 18, 49, 8},
        {D::IDC_TYPE, afxui::Control::DropDown, "", 69, 17, 69, 111, WS_VSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Electrode Name", 7, 39, 49, 8},
        {D::IDC_ELECTRODE_NAME, afxui::Control::Edit, "", 69, 36, 68, 14, ES_AUTOHSCROLL},
        {D::IDC_VISIBLE, afxui::Control::CheckBox, "Visible Channel", 142, 38, 87, 10},
        {IDC_STATIC, afxui::Control::Text, "X", 52, 61, 8, 8},
        {IDC_STATIC, afxui::Control::Text, "Y", 90, 61, 8, 8},
        {IDC_STATIC, afxui::Control::Text, "Z", 128, 61, 8, 8},
        {IDC_STATIC, afxui::Control::Text, "Position", 7, 76, 30, 8},
        {IDC_STATIC, afxui::Control::Text, "Direction", 7, 97, 30, 8},
        {D::IDC_POS_X, afxui::Control::Edit, "", 40, 73, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_POS_Y, afxui::Control::Edit, "", 78, 73, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_POS_Z, afxui::Control::Edit, "", 116, 73, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_DIR_X, afxui::Control::Edit, "", 40, 94, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_DIR_Y, afxui::Control::Edit, "", 78, 94, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_DIR_Z, afxui::Control::Edit, "", 116, 94, 31, 14, ES_AUTOHSCROLL},
        {D::IDC_GET_MSI_SELECT, afxui::Control::PushButton, "Get Select (MSI)", 165, 74, 64, 14},
        {D::IDC_GET_SEEG_CONTACT, afxui::Control::PushButton, "Get SEEG Contact", 165, 93, 64, 14},
        {IDC_STATIC, afxui::Control::Text, "SEEG Probe ID", 7, 124, 48, 8},
        {D::IDC_SEEG_PROBE, afxui::Control::Edit, "", 63, 122, 37, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "SEEG Contact ID", 107, 125, 56, 8},
        {D::IDC_SEEG_CONTACT, afxui::Control::Edit, "", 170, 123, 37, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Current", 88, 150, 30, 8},
        {IDC_STATIC, afxui::Control::Text, "New ID", 132, 150, 30, 8},
        {IDC_STATIC, afxui::Control::Text, "Channel Order (0~)", 7, 163, 70, 8},
        {D::IDC_CURRENT_ORDER, afxui::Control::Edit, "", 82, 160, 37, 14, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_NEW_ID, afxui::Control::Edit, "", 127, 160, 37, 14, ES_AUTOHSCROLL},
        {D::IDC_ALL_TRIALS, afxui::Control::CheckBox, "All Trials", 169, 162, 52, 10},
        {D::IDC_EXCHANGE_IDS, afxui::Control::PushButton, "Exchange IDs", 69, 180, 50, 14},
        {D::IDC_SET_NEW_ID, afxui::Control::PushButton, "Set New ID", 127, 180, 42, 14},
        {D::IDC_UPDATE, afxui::Control::PushButton, "Update", 37, 208, 38, 14},
        {D::IDC_APPLY, afxui::Control::PushButton, "Apply", 80, 208, 38, 14},
        {IDOK, afxui::Control::DefPushButton, "OK", 123, 208, 38, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 166, 208, 38, 14},
    }});

// The type box entries in index order; the channel type of each is eegType2ChnlType(index).
const char* const kElectrodeTypes[] = {"Reference", "Ground", "EEG", "Bipolar", "EOG",
                                       "EMG",       "ECG",    "iEEG", "SEEG",   "Others"};
// Must equal the number of names above. Indexes 0 to 9 pass the range checks in
// applyElectrodeEdits; 10, which stands for a type without an entry, fails them.
constexpr int kElectrodeTypeCount = 10;
// The last entry, "Others", and the channel type code it stands for.
constexpr int kOthersIndex = 9;
constexpr int kOthersCode = 354;

}  // namespace

IMPLEMENT_DYNAMIC(CDlgEegElectrodeSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgEegElectrodeSetup, CDialog)
  ON_CBN_SELCHANGE(IDC_TYPE, &CDlgEegElectrodeSetup::OnSelchangeType)
  ON_BN_CLICKED(IDC_APPLY, &CDlgEegElectrodeSetup::OnApply)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgEegElectrodeSetup::OnUpdate)
  ON_BN_CLICKED(IDC_GET_MSI_SELECT, &CDlgEegElectrodeSetup::OnGetMsiSelect)
  ON_BN_CLICKED(IDC_GET_SEEG_CONTACT, &CDlgEegElectrodeSetup::OnGetSeegContact)
  ON_BN_CLICKED(IDC_EXCHANGE_IDS, &CDlgEegElectrodeSetup::OnExchangeIds)
  ON_BN_CLICKED(IDC_SET_NEW_ID, &CDlgEegElectrodeSetup::OnSetNewId)
END_MESSAGE_MAP()

CDlgEegElectrodeSetup::CDlgEegElectrodeSetup(CWnd* parent) : CDialog(IDD, parent) {}

// A field that does not parse ends the exchange there: members before it already hold new values
// and later ones the old. Callers therefore test UpdateData(TRUE) before they use the members.
void CDlgEegElectrodeSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Binds the box itself, not its selection. OnSelchangeType and loadCurrentElectrode keep
  // m_nElectrodeType in step with it.
  DDX_Control(pDX, IDC_TYPE, m_comboType);
  DDX_Text(pDX, IDC_ELECTRODE_NAME, m_strElectrodeName);
  DDX_Text(pDX, IDC_POS_X, m_dPosX);
  DDX_Text(pDX, IDC_POS_Y, m_dPosY);
  DDX_Text(pDX, IDC_POS_Z, m_dPosZ);
  DDX_Text(pDX, IDC_DIR_X, m_dDirX);
  DDX_Text(pDX, IDC_DIR_Y, m_dDirY);
  DDX_Text(pDX, IDC_DIR_Z, m_dDirZ);
  DDX_Check(pDX, IDC_VISIBLE, m_nVisible);
  DDX_Text(pDX, IDC_SEEG_PROBE, m_nSeegProbeId);
  DDX_Text(pDX, IDC_SEEG_CONTACT, m_nSeegContactId);
  DDX_Text(pDX, IDC_CURRENT_ORDER, m_nCurrentOrder);
  DDX_Text(pDX, IDC_NEW_ID, m_nNewId);
  DDX_Check(pDX, IDC_ALL_TRIALS, m_nAllTrials);
}

// The base call comes first because its exchange attaches m_comboType, which the lines after it
// fill. The box is not sorted, so an entry's position equals its type index.
BOOL CDlgEegElectrodeSetup::OnInitDialog() {
  CDialog::OnInitDialog();
  m_comboType.ResetContent();
  for (const char* type : kElectrodeTypes) m_comboType.AddString(type);
  // Preselects "EEG", index 2. A load that succeeds replaces this; it stays when there is no
  // dataset, trial or current channel.
  m_comboType.SetCurSel(2);
  loadCurrentElectrode();
  return TRUE;
}

// Looks the stored pointer up among the electrodes of the trial's channels before anyone uses it,
// since the object may be gone by now.
CEEGelectrodeqv* CDlgEegElectrodeSetup::loadedElectrode() const {
  if (!m_pElectrode || !m_pDataset) return nullptr;
  CMDTrialqv* trial = m_pDataset->getCurrentTrialPt();
  if (!trial) return nullptr;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    // Compares addresses only, so a stale m_pElectrode is not dereferenced. It is not null here,
    // so a channel without an electrode cannot match.
    if (channel && channel->getEegElectrode(0) == m_pElectrode) return m_pElectrode;
  }
  return nullptr;
}

void CDlgEegElectrodeSetup::refillManagerList() {
  if (m_pManagerList) m_pManagerList->refillItems();
}

// Members are filled first and shown by one UpdateData(FALSE) at the end. An early return leaves
// the fields as they were.
int CDlgEegElectrodeSetup::loadCurrentElectrode() {
  if (!m_pDataset) return 0;
  m_pTrial = m_pDataset->getCurrentTrialPt();
  if (!m_pTrial) return 0;
  // Index -1 asks the trial for its current channel.
  CMDChannelqv* channel = m_pTrial->getChannel(-1);
  if (!channel) return 0;
  m_pElectrode = channel->getEegElectrode(0);
  if (m_pElectrode) {
    m_dPosX = m_pElectrode->position[0];
    m_dPosY = m_pElectrode->position[1];
    m_dPosZ = m_pElectrode->position[2];
    m_dDirX = m_pElectrode->direction[0];
    m_dDirY = m_pElectrode->direction[1];
    m_dDirZ = m_pElectrode->direction[2];
    m_nSeegContactId = m_pElectrode->seegContactId;
    m_nSeegProbeId = m_pElectrode->seegProbeId;
    // Loading also writes: the channel's name replaces the one stored in the electrode, so the two
    // agree from here on.
    m_pElectrode->electrodeName = channel->getSensorTypeName();
  } else {
    // Resets the values so that those of the channel shown before do not stay in the fields.
    m_nSeegProbeId = -1;
    m_nSeegContactId = -1;
    m_dPosX = m_dPosY = m_dPosZ = 0.0;
    m_dDirX = m_dDirY = m_dDirZ = 0.0;
  }
  // This index keys the visibility flag and is also the channel's place in the order. With channel
  // 5 current, both "Current" and "New ID" show 5 until the user types another number.
  const int current = m_pTrial->getCurntChnlIndx();
  m_nVisible = m_pDataset->isShowChnl4Alltrials(current) ? 1 : 0;
  m_strElectrodeName = channel->getSensorTypeName();
  // "Others" stands for code 354, which the conversion does not give back as its entry.
  m_nElectrodeType =
      channel->getChannelType() == kOthersCode ? kOthersIndex : CMDChannelqv::chnlType2eegType(channel->getChannelType());
  // Type index 10 (a channel type of no entry) leaves the box without a selection.
  m_comboType.SetCurSel(m_nElectrodeType < m_comboType.GetCount() ? m_nElectrodeType : -1);
  m_nCurrentOrder = current;
  m_nNewId = current;
  UpdateData(FALSE);
  return 1;
}

// Trial and channel are fetched again on each call, so no pointer kept from an earlier load is
// written through.
int CDlgEegElectrodeSetup::applyElectrodeEdits() {
  if (!UpdateData(TRUE) || !m_pDataset) return 0;
  m_pTrial = m_pDataset->getCurrentTrialPt();
  if (!m_pTrial) return 0;
  CMDChannelqv* channel = m_pTrial->getChannel(-1);
  if (!channel) return 0;
  CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
  if (!electrode) {
    // An electrode is made only for a listed type (0 to 9) on a channel whose geometry is not
    // already an EEG electrode. In other cases the second lookup below finds none and the call
    // returns 0. Answering No also leaves the channel untouched.
    if (m_nElectrodeType >= 0 && m_nElectrodeType < kElectrodeTypeCount &&
        channel->getGeomType() != CMDChannel::geomEEGElectrode) {
      if (AfxMessageBox("Would you like to create electrode for this channel?", MB_YESNO) != IDYES) return 0;
      // The nothrow form returns null instead of throwing, which the check below turns into a
      // message and a 0 result.
      auto* made = new (std::nothrow) CEEGelectrodeqv();
      if (!made) {
        AfxMessageBox("Is there enough memory to create electrode?!");
        return 0;
      }
      // From here the electrode is reached through the channel; the dialog does not delete it.
      channel->_attachGeomHw(CMDChannel::geomEEGElectrode, made);
      channel->setChannelType(CMDChannelqv::eegType2ChnlType(m_nElectrodeType));
      channel->setChannelName(m_strElectrodeName, false);
    }
    // Asks the channel again instead of using the new pointer, so a channel that still gives no
    // electrode ends the call here.
    electrode = channel->getEegElectrode(0);
    if (!electrode) return 0;
  }
  // Remembered so that loadedElectrode can later find it among the trial's channels.
  m_pElectrode = electrode;
  // The name is kept in both the channel and the electrode, and both must change together. A later
  // load would otherwise overwrite the electrode's name with the channel's.
  channel->setChannelName(m_strElectrodeName, false);
  electrode->electrodeName = m_strElectrodeName;
  electrode->position[0] = m_dPosX;
  electrode->position[1] = m_dPosY;
  electrode->position[2] = m_dPosZ;
  electrode->direction[0] = m_dDirX;
  electrode->direction[1] = m_dDirY;
  electrode->direction[2] = m_dDirZ;
  electrode->seegContactId = m_nSeegContactId;
  electrode->seegProbeId = m_nSeegProbeId;
  m_pDataset->setShowChnl4Alltrials(m_pTrial->getCurntChnlIndx(), m_nVisible);
  // With no entry chosen (a type code the box does not list) the channel keeps its own code
  // instead of becoming "Others".
  if (m_nElectrodeType >= 0 && m_nElectrodeType < kElectrodeTypeCount)
    channel->setChannelType(CMDChannelqv::eegType2ChnlType(m_nElectrodeType));
  // Shows the numbers as they were parsed and stored.
  UpdateData(FALSE);
  return 1;
}

// Only remembers the choice; the channel's type changes on the next apply. Without a selection the
// previous index stays.
void CDlgEegElectrodeSetup::OnSelchangeType() {
  const int selected = m_comboType.GetCurSel();
  if (selected >= 0 && m_comboType.GetCount() > 0) m_nElectrodeType = selected;
}

void CDlgEegElectrodeSetup::OnApply() {
  applyElectrodeEdits();
  refillManagerList();
}

void CDlgEegElectrodeSetup::OnOK() {
  // Keeps the dialog open when a field does not parse. The apply below runs the exchange again for
  // itself.
  if (!UpdateData(TRUE)) return;
  applyElectrodeEdits();
  refillManagerList();
  CDialog::OnOK();
}

// Reloading replaces whatever was typed and not yet applied.
void CDlgEegElectrodeSetup::OnUpdate() { loadCurrentElectrode(); }

void CDlgEegElectrodeSetup::OnGetMsiSelect() {
  // Takes the other fields in first; the UpdateData(FALSE) at the end would otherwise put their
  // old values back over what the user typed. The position reaches the electrode on apply.
  if (!UpdateData(TRUE)) return;
  m_dPosX = CMEGDataqv::m_dMsiSelectX;
  m_dPosY = CMEGDataqv::m_dMsiSelectY;
  m_dPosZ = CMEGDataqv::m_dMsiSelectZ;
  UpdateData(FALSE);
}

void CDlgEegElectrodeSetup::OnGetSeegContact() {
  if (!UpdateData(TRUE)) return;
  m_dPosX = CMEGDataqv::m_dSelectSeegProbeContactX;
  m_dPosY = CMEGDataqv::m_dSelectSeegProbeContactY;
  m_dPosZ = CMEGDataqv::m_dSelectSeegProbeContactZ;
  // Unlike the position, which waits for an apply, the probe and contact ids go straight into the
  // electrode. This needs an electrode the current trial still holds; without one the id fields
  // keep their values.
  if (CEEGelectrodeqv* electrode = loadedElectrode()) {
    m_nSeegProbeId = CMEGDataqv::m_nSelectSeegProbeID;
    m_nSeegContactId = CMEGDataqv::m_nSelectSeegProbeContactID;
    electrode->seegProbeId = m_nSeegProbeId;
    electrode->seegContactId = m_nSeegContactId;
  }
  UpdateData(FALSE);
}

// The "Current" field is read-only, so m_nCurrentOrder is the index from the last load. With
// Current 3 and New ID 7, "Exchange IDs" passes (3, 7, 0) and "Set New ID" (3, 7, 1), each
// followed by the "All Trials" flag.
void CDlgEegElectrodeSetup::reorderChannel(int move) {
  if (!UpdateData(TRUE)) return;
  if (m_pDataset) {
    m_pDataset->changeChannelOrderID(m_nCurrentOrder, m_nNewId, move, m_nAllTrials);
    refillManagerList();
  }
  // Reads the current channel's index and electrode again, since the move may have changed both.
  loadCurrentElectrode();
}

void CDlgEegElectrodeSetup::OnExchangeIds() { reorderChannel(0); }

void CDlgEegElectrodeSetup::OnSetNewId() { reorderChannel(1); }
