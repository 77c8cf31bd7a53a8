// The electrode setup: template, load, apply with electrode creation, the shared selected points
// and the channel order commands.
#include "acquisition/me_acquisition_data/DlgAcqElectrodeSetup.h"

#include "acquisition/me_acquisition_data/DlgAcqChannelLists.h"
#include "acquisition/me_acquisition_data/DlgAcqEegManager.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"

#include <new>

namespace {

using D = CDlgAcqElectrodeSetup;
using afxui::Control;

// Edits the electrode of the trial's current channel: type, name, position, direction, SEEG ids
// and show flag. load copies the channel into the dialog's members and controls; apply reads the
// controls, looks trial, channel and electrode up again and writes them, creating an electrode on
// request. Nothing reaches the channel before apply, not even a position taken from the shared
// selected points. The order commands are the exception: they act on the data set at once. acqData
// must be set before load or apply, and the manager's list is refilled after a change.
const afxui::DialogTemplateRegistration registerSetup({
    .id = D::IDD,
    .caption = "EEG Electrode Setup",
    .cx = 250,
    .cy = 200,
    .controls =
        {
            {IDC_STATIC, Control::Text, "Electrode Type", 7, 9, 56, 8},
            {D::kIdType, Control::DropDownList, "", 66, 7, 70, 120, WS_VSCROLL | WS_TABSTOP},
            {IDC_STATIC, Control::Text, "Electrode Name", 7, 27, 56, 8},
            {D::kIdName, Control::Edit, "", 66, 25, 70, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Position", 7, 45, 56, 8},
            {D::kIdPosX, Control::Edit, "", 66, 43, 40, 14, ES_AUTOHSCROLL},
            {D::kIdPosY, Control::Edit, "", 110, 43, 40, 14, ES_AUTOHSCROLL},
            {D::kIdPosZ, Control::Edit, "", 154, 43, 40, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Direction", 7, 63, 56, 8},
            {D::kIdDirX, Control::Edit, "", 66, 61, 40, 14, ES_AUTOHSCROLL},
            {D::kIdDirY, Control::Edit, "", 110, 61, 40, 14, ES_AUTOHSCROLL},
            {D::kIdDirZ, Control::Edit, "", 154, 61, 40, 14, ES_AUTOHSCROLL},
            {D::kIdVisible, Control::CheckBox, "Visible Channel", 7, 81, 70, 10},
            {D::kIdGetMsiSelect, Control::PushButton, "Get Select (MSI)", 80, 79, 70, 14},
            {D::kIdGetSeegContact, Control::PushButton, "Get SEEG Contact", 154, 79, 70, 14},
            {IDC_STATIC, Control::Text, "SEEG Probe ID", 7, 101, 56, 8},
            {D::kIdSeegProbe, Control::Edit, "", 66, 99, 40, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "SEEG Contact ID", 110, 101, 60, 8},
            {D::kIdSeegContact, Control::Edit, "", 172, 99, 40, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::GroupBox, "Channel Order (0~)", 7, 117, 236, 42},
            {IDC_STATIC, Control::Text, "Current", 13, 131, 28, 8},
            {D::kIdCurrentOrder, Control::Edit, "", 43, 129, 30, 14, ES_AUTOHSCROLL | ES_READONLY},
            {IDC_STATIC, Control::Text, "New ID", 79, 131, 28, 8},
            {D::kIdNewOrder, Control::Edit, "", 109, 129, 30, 14, ES_AUTOHSCROLL},
            {D::kIdAllTrials, Control::CheckBox, "All Trials", 145, 131, 44, 10},
            {D::kIdExchangeIds, Control::PushButton, "Exchange IDs", 13, 144, 60, 12},
            {D::kIdSetNewId, Control::PushButton, "Set New ID", 79, 144, 60, 12},
            {D::kIdUpdate, Control::PushButton, "Update", 7, 179, 50, 14},
            {D::kIdApply, Control::PushButton, "Apply", 61, 179, 50, 14},
            {IDOK, Control::DefPushButton, "OK", 139, 179, 50, 14},
            {IDCANCEL, Control::PushButton, "Cancel", 193, 179, 50, 14},
        }});

// The channel with an electrode the setup can edit: the current one of the trial.
CMeAcgChannelqv* currentChannelOf(CMeAcqTrialqv* t) {
  // Uses the stored index as it is and gives null when it lies outside the channels, so load and
  // apply stop with 0.
  if (!t || !t->channels) return nullptr;
  const int i = t->currentChannel;
  return i >= 0 && i < t->channelCount ? t->channels[i] : nullptr;
}

// The show flag of the trial's current channel (clamped into the list and written back).
int* showFlagOf(CMeAcqData06Classify& d, CMeAcqTrialqv& t) {
  // Returns the address of the flag, so load can read and apply can write the same entry. Null
  // means that this channel has no flag.
  const int i = t.getCurntChnlIndx();
  return d.showChnl && i >= 0 && i < d.chnlParamCount ? &d.showChnl[i] : nullptr;
}

}  // namespace

// The position in this table is the type index that the combo box shows and that the channel class
// converts to and from a channel type: "EEG" is 2, "SEEG" is 8. The order must therefore stay in
// step with those conversions.
const char* const CDlgAcqElectrodeSetup::kTypeNames[kTypeCount] = {
    "Reference", "Ground", "EEG", "Bipolar", "EOG", "EMG", "ECG", "iEEG", "SEEG", "Others"};

IMPLEMENT_DYNAMIC(CDlgAcqElectrodeSetup, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAcqElectrodeSetup, CDialogEx)
  ON_BN_CLICKED(kIdUpdate, &CDlgAcqElectrodeSetup::OnUpdate)
  ON_BN_CLICKED(kIdApply, &CDlgAcqElectrodeSetup::OnApply)
  ON_CBN_SELCHANGE(kIdType, &CDlgAcqElectrodeSetup::OnSelchangeType)
  ON_BN_CLICKED(kIdGetMsiSelect, &CDlgAcqElectrodeSetup::OnGetMsiSelect)
  ON_BN_CLICKED(kIdGetSeegContact, &CDlgAcqElectrodeSetup::OnGetSeegContact)
  ON_BN_CLICKED(kIdExchangeIds, &CDlgAcqElectrodeSetup::OnExchangeIds)
  ON_BN_CLICKED(kIdSetNewId, &CDlgAcqElectrodeSetup::OnSetNewId)
END_MESSAGE_MAP()

BOOL CDlgAcqElectrodeSetup::OnInitDialog() {
  // The names go in before the base class call, because that call runs the first data exchange,
  // which selects an entry by its index. In an empty box there would be nothing to select.
  if (auto* box = static_cast<CComboBox*>(GetDlgItem(kIdType))) {
    for (const char* t : kTypeNames) box->AddString(t);
  }
  return CDialogEx::OnInitDialog();
}

void CDlgAcqElectrodeSetup::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, kIdName, name);
  DDX_Text(pDX, kIdPosX, posX);
  DDX_Text(pDX, kIdPosY, posY);
  DDX_Text(pDX, kIdPosZ, posZ);
  DDX_Text(pDX, kIdDirX, dirX);
  DDX_Text(pDX, kIdDirY, dirY);
  DDX_Text(pDX, kIdDirZ, dirZ);
  DDX_Check(pDX, kIdVisible, visible);
  DDX_Text(pDX, kIdSeegProbe, seegProbeId);
  DDX_Text(pDX, kIdSeegContact, seegContactId);
  DDX_Text(pDX, kIdCurrentOrder, currentOrder);
  DDX_Text(pDX, kIdNewOrder, newOrder);
  DDX_Check(pDX, kIdAllTrials, allTrials);
  // The type index is shown here but taken only from a selection, so that a channel type
  // without an entry keeps its index (no selection) until the user picks one.
  if (!pDX->m_bSaveAndValidate) {
    // An index of 8 selects "SEEG"; -1 or 10 lies outside the table and clears the selection.
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(kIdType)))
      box->SetCurSel(typeIndex >= 0 && typeIndex < kTypeCount ? typeIndex : -1);
  }
}

// Returns 0 without a data set or a current channel, and the fields then keep what they showed
// before.
int CDlgAcqElectrodeSetup::load() {
  if (!acqData) return 0;
  // Fetched again on each load, so the dialog follows the data set when its current trial changes.
  trial = acqData->getTrialRecord(-1, 1);
  CMeAcgChannelqv* c = currentChannelOf(trial);
  if (!c) return 0;
  electrode = acqlists::electrodeOf(c);
  const int* shown = showFlagOf(*acqData, *trial);
  // A channel without a flag appears as not visible.
  visible = shown ? *shown : 0;
  if (electrode) {
    posX = electrode->position[0];
    posY = electrode->position[1];
    posZ = electrode->position[2];
    dirX = electrode->direction[0];
    dirY = electrode->direction[1];
    dirZ = electrode->direction[2];
    seegContactId = electrode->seegContactId;
    seegProbeId = electrode->seegProbeId;
    // The channel's name wins over the electrode's, so even a load brings the electrode's name in
    // line.
    electrode->electrodeName = c->showName;
  } else {
    // Without an electrode the fields are reset, so that the values of the channel shown before do
    // not linger; -1 stands for no probe or contact.
    posX = posY = posZ = dirX = dirY = dirZ = 0;
    seegProbeId = seegContactId = -1;
  }
  name = c->showName;
  typeIndex = CMeAcgChannelqv::chnlType2eegType(c->channelType);
  // The new ID starts out equal to the current one, so the user types only the target.
  currentOrder = newOrder = trial->currentChannel;
  UpdateData(FALSE);
  return 1;
}

// Returns 0 for a field that does not parse, a running acquisition, a missing channel, or a
// channel that has no electrode and gets none; 1 means everything was written.
int CDlgAcqElectrodeSetup::apply() {
  if (!UpdateData(TRUE)) return 0;
  if (!acqData || acqlists::refusedWhileAcquiring(acqData)) return 0;
  // Trial, channel and electrode are looked up again, because the pointers kept from the last load
  // may be out of date.
  trial = acqData->getTrialRecord(-1, 1);
  CMeAcgChannelqv* c = currentChannelOf(trial);
  if (!c) return 0;
  electrode = acqlists::electrodeOf(c);
  if (!electrode) {
    // Creation is offered only with a valid type index and only when the channel has no geometry
    // object yet, so an existing one is not replaced.
    if (typeIndex >= 0 && typeIndex < kTypeCount && !c->geomHw) {
      if (AfxMessageBox("Would you like to create electrode for this channel?", MB_YESNO) != IDYES) return 0;
      auto* made = new (std::nothrow) CEEGelectrodeqv;
      // The nothrow form of new returns null on failure, so the user gets a message instead of an
      // exception.
      if (!made) {
        AfxMessageBox("Is there enough memory to create electrode?!");
        return 0;
      }
      // electrodeOf finds an electrode only on an EEG-type channel linked with the electrode
      // geometry kind. Object, geometry kind and channel type therefore all have to be set before
      // the lookup below.
      c->geomHw = made;
      c->geomType = CMeAcgChannel::kGeomEEGElectrode;
      c->channelType = CMeAcgChannelqv::eegType2ChnlType(typeIndex);
      c->showName = name;
    }
    electrode = acqlists::electrodeOf(c);
    // Also reached when no creation was offered, for example when the channel holds geometry of
    // another kind; nothing has been changed then.
    if (!electrode) return 0;
  }
  c->showName = name;
  electrode->electrodeName = c->showName;
  const double pos[3] = {posX, posY, posZ};
  const double dir[3] = {dirX, dirY, dirZ};
  // Position and direction are set together here, while the manager's apply passes a position
  // only.
  electrode->setPosDiir(pos, dir);
  electrode->seegContactId = seegContactId;
  electrode->seegProbeId = seegProbeId;
  if (int* shown = showFlagOf(*acqData, *trial)) *shown = visible;
  c->channelType = CMeAcgChannelqv::eegType2ChnlType(typeIndex);
  return 1;
}

// Going through the manager also reloads its edits, which may show the channel just changed; its
// next Apply would otherwise write the old values back. A list without an owner only gets its rows
// refilled.
void CDlgAcqElectrodeSetup::refillManagerList() {
  if (!managerList) return;
  if (managerList->ownerDlg)
    managerList->ownerDlg->refillShowingData();
  else
    managerList->fillList();
}

void CDlgAcqElectrodeSetup::OnApply() {
  // A refused apply leaves the list as it is, since there is nothing new to show.
  if (apply()) refillManagerList();
}

void CDlgAcqElectrodeSetup::OnOK() {
  // Fields that do not parse, and a refused edit while the data set acquires, keep the dialog open
  // with the edits.
  if (!UpdateData(TRUE) || acqlists::refusedWhileAcquiring(acqData)) return;
  apply();
  refillManagerList();
  EndDialog(IDOK);
}

// Only a real pick changes the type index; with no selection the index from the last load stays.
void CDlgAcqElectrodeSetup::OnSelchangeType() {
  const auto* box = static_cast<CComboBox*>(GetDlgItem(kIdType));
  const int sel = box ? box->GetCurSel() : -1;
  if (sel >= 0 && sel < kTypeCount) typeIndex = sel;
}

// The fields are read first, because the closing UpdateData(FALSE) rewrites every control and
// would otherwise discard what the user has typed elsewhere. If a field does not parse, the
// position is not taken.
void CDlgAcqElectrodeSetup::takePosition(double x, double y, double z) {
  if (!UpdateData(TRUE)) return;
  posX = x;
  posY = y;
  posZ = z;
  UpdateData(FALSE);
}

// The point lies in static members of the data set class, so it is the same whichever data set
// this dialog edits.
void CDlgAcqElectrodeSetup::OnGetMsiSelect() {
  takePosition(CMeAcqDataqv::m_dMsiSelectX, CMeAcqDataqv::m_dMsiSelectY, CMeAcqDataqv::m_dMsiSelectZ);
}

// Works like the MSI button but reads the separate static point kept for SEEG probe contacts.
void CDlgAcqElectrodeSetup::OnGetSeegContact() {
  takePosition(CMeAcqDataqv::m_dSelectSeegProbeContactX, CMeAcqDataqv::m_dSelectSeegProbeContactY,
               CMeAcqDataqv::m_dSelectSeegProbeContactZ);
}

// Shared by the two order buttons, with move passed on to tell the data set which change is
// wanted. The current ID comes from the last load, the new ID and the "All Trials" choice from the
// controls.
void CDlgAcqElectrodeSetup::reorder(int move) {
  if (!UpdateData(TRUE)) return;
  if (acqData) {
    if (acqlists::refusedWhileAcquiring(acqData)) return;
    acqData->changeChannelOrderID(currentOrder, newOrder, move, allTrials);
  }
  // The refill comes before load, because its keepSelection may set the trial's current channel,
  // and load reads that channel to show the fields and the new order.
  refillManagerList();
  load();
}
