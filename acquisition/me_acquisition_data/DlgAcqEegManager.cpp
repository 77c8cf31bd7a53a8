// The EEG channel manager: template, menu, list filters, pick, apply and the electrode commands.
#include "acquisition/me_acquisition_data/DlgAcqEegManager.h"

#include "acquisition/me_acquisition_data/DlgAcqElectrodeSetup.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "afxui/Menu.h"
#include "core/sensors/electric/EEGelectrode.h"

namespace {

using D = CDlgAcqEegManager;
using afxui::Control;

// Lets the user filter the channel list, pick a channel, edit its name, position and impedance,
// and run commands over the electrodes. Values travel through the dialog's members:
// UpdateData(TRUE) reads the controls before a change, UpdateData(FALSE) shows the result.
// shownChannel ties the edits to the channel they came from, so that apply writes there and not to
// whatever the list has selected. The filters exist both here and in the list: apply copies them
// to the list, update copies them back. acqData has to be set before update, which hands it to the
// list.
const afxui::DialogTemplateRegistration registerManager({
    .id = D::IDD,
    .caption = "EEG Channel Parameters",
    .cx = 420,
    .cy = 260,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls =
        {
            {D::kIdUpdate, Control::PushButton, "Update", 7, 7, 40, 14},
            {D::kIdApply, Control::PushButton, "Apply", 51, 7, 40, 14},
            {IDC_STATIC, Control::Text, "Name", 97, 10, 22, 8},
            {D::kIdName, Control::Edit, "", 121, 7, 60, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Pos(x)", 185, 10, 24, 8},
            {D::kIdX, Control::Edit, "", 211, 7, 40, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Pos(y)", 255, 10, 24, 8},
            {D::kIdY, Control::Edit, "", 281, 7, 40, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Pos(z)", 325, 10, 24, 8},
            {D::kIdZ, Control::Edit, "", 351, 7, 40, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Impedance", 7, 28, 36, 8},
            {D::kIdImpedance, Control::Edit, "", 45, 25, 40, 14, ES_AUTOHSCROLL},
            {D::kIdCheckStandard, Control::PushButton, "Check Standard", 91, 25, 56, 14},
            {D::kIdEegOnly, Control::CheckBox, "EEG Only", 153, 27, 44, 10},
            {D::kIdEegSensor, Control::CheckBox, "EEG sensor", 199, 27, 48, 10},
            {D::kIdVisible, Control::CheckBox, "Visible", 249, 27, 36, 10},
            {D::kIdIeeg, Control::CheckBox, "iEEG ", 287, 27, 30, 10},
            {D::kIdSeeg, Control::CheckBox, "SEEG", 319, 27, 30, 10},
            {D::kIdList, Control::ListView, "", 7, 44, 406, 209, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
        },
    .menu = D::IDR_MENU});

// One entry with id 0 and no text, reused between the groups of both menus.
const afxui::MenuItem kSeparator{0, "", {}};

// The top entries have id 0 because they only open their submenus; the ids inside reach the
// handlers through ON_COMMAND.
const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_MENU,
     .items = {{0,
                "File",
                {{D::kIdSaveElectrodes, "Save  Electrode File (Current Trial)", {}},
                 {D::kIdOpenElectrodes, "Open Electrode File to Current Trial", {}},
                 kSeparator,
                 {D::kIdOpenElectrodesAll, "Open Electrode File to All Trials", {}},
                 kSeparator,
                 {D::kIdImportNameXyz, "Import Electrode Position (Name XYZ)", {}}}},
               {0,
                "Edit",
                {{D::kIdEdit, "Edit", {}},
                 {D::kIdGood, "Good", {}},
                 {D::kIdShow, "Show", {}},
                 kSeparator,
                 {D::kIdDynamicUpdate, "Dynamic Update Setup Dialog", {}},
                 kSeparator,
                 {D::kIdRemoveSpace, "Remove Space in Channel Name ", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAcqEegManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAcqEegManager, CDialogEx)
  ON_WM_SIZE()
  ON_BN_CLICKED(kIdUpdate, &CDlgAcqEegManager::OnUpdate)
  ON_BN_CLICKED(kIdApply, &CDlgAcqEegManager::OnApplyFill)
  ON_BN_CLICKED(kIdEegSensor, &CDlgAcqEegManager::OnApplyFill)
  ON_BN_CLICKED(kIdVisible, &CDlgAcqEegManager::OnApplyFill)
  ON_BN_CLICKED(kIdIeeg, &CDlgAcqEegManager::OnApplyFill)
  ON_BN_CLICKED(kIdSeeg, &CDlgAcqEegManager::OnApplyFill)
  ON_BN_CLICKED(kIdEegOnly, &CDlgAcqEegManager::OnEegOnly)
  ON_BN_CLICKED(kIdCheckStandard, &CDlgAcqEegManager::OnCheckStandard)
  ON_COMMAND(kIdEdit, &CDlgAcqEegManager::OnEdit)
  ON_COMMAND(kIdDynamicUpdate, &CDlgAcqEegManager::OnDynamicUpdate)
  ON_COMMAND(kIdSaveElectrodes, &CDlgAcqEegManager::OnSaveElectrodes)
  ON_COMMAND(kIdOpenElectrodes, &CDlgAcqEegManager::OnOpenElectrodes)
  ON_COMMAND(kIdOpenElectrodesAll, &CDlgAcqEegManager::OnOpenElectrodesAll)
  ON_COMMAND(kIdImportNameXyz, &CDlgAcqEegManager::OnImportNameXyz)
  ON_COMMAND(kIdRemoveSpace, &CDlgAcqEegManager::OnRemoveSpace)
  ON_NOTIFY(LVN_ITEMCHANGED, kIdList, &CDlgAcqEegManager::OnItemchangedList)
END_MESSAGE_MAP()

CDlgAcqEegManager::CDlgAcqEegManager(CWnd* parent) : CDialogEx(IDD, parent) { list.ownerDlg = this; }

// The setup dialog was created with this dialog as its parent, so its window and object go first,
// while this window still exists.
CDlgAcqEegManager::~CDlgAcqEegManager() {
  if (electrodeSetup) {
    electrodeSetup->DestroyWindow();
    delete electrodeSetup;
  }
  DestroyWindow();
}

void CDlgAcqEegManager::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Attaches the list object to its control; until this has run, the list has no window for
  // columns or rows.
  DDX_Control(pDX, kIdList, list);
  DDX_Text(pDX, kIdName, name);
  DDX_Text(pDX, kIdX, posX);
  DDX_Text(pDX, kIdY, posY);
  DDX_Text(pDX, kIdZ, posZ);
  DDX_Text(pDX, kIdImpedance, impedance);
  DDX_Check(pDX, kIdEegOnly, eegOnly);
  DDX_Check(pDX, kIdEegSensor, eegSensor);
  DDX_Check(pDX, kIdVisible, visible);
  DDX_Check(pDX, kIdIeeg, ieeg);
  DDX_Check(pDX, kIdSeeg, seeg);
}

BOOL CDlgAcqEegManager::OnInitDialog() {
  // The base class runs the first data exchange, which attaches the list. initList needs that
  // window, so it has to come second.
  CDialogEx::OnInitDialog();
  list.initList();
  return TRUE;
}

// Looks the index up in the data set's current trial. Without a data set or trial it passes null,
// which leaves the edits alone.
void CDlgAcqEegManager::showChannel(int index) {
  CMeAcqTrialqv* t = acqData ? acqData->getTrialRecord(-1, 1) : nullptr;
  showChannel(t ? t->getChannel(index) : nullptr);
}

// Fills only the members, so the caller has to follow with UpdateData(FALSE). A channel without an
// electrode changes nothing: the edits and shownChannel stay with the previous channel, and still
// belong together.
void CDlgAcqEegManager::showChannel(CMeAcgChannelqv* c) {
  CEEGelectrodeqv* e = acqlists::electrodeOf(c);
  if (!e) return;
  shownChannel = c;
  // The channel's name is the leading one; showing a channel also brings its electrode's name in
  // line.
  e->electrodeName = c->showName;
  name = c->showName;
  e->getElectrodePositionD(posX, posY, posZ);
  impedance = e->impedance;
}

// The remembered pointer is only compared with the trial's channels, not followed, as its channel
// may be gone after the trial or its channels changed.
CMeAcgChannelqv* CDlgAcqEegManager::shownInTrial() const {
  CMeAcqTrialqv* t = acqData ? acqData->getTrialRecord(-1, 1) : nullptr;
  for (int i = 0; shownChannel && i < (t ? t->getTotalChannel() : 0); ++i)
    if (t->channels[i] == shownChannel) return shownChannel;
  return nullptr;
}

// The fill may move the list's selection, but the edits are reloaded from shownChannel, not from
// the selected one. When the trial no longer holds that channel, the edits are left untouched.
int CDlgAcqEegManager::refillShowingData() {
  const int ok = list.fillList();
  if (CMeAcgChannelqv* c = shownInTrial()) {
    showChannel(c);
    UpdateData(FALSE);
  }
  return ok;
}

void CDlgAcqEegManager::update() {
  list.acqData = acqData;
  list.fillList();
  // Read after the fill, because keepSelection may just have moved the selection into the listed
  // range.
  showChannel(list.selectChannel);
  visible = list.visibleOnly;
  eegOnly = list.eegOnly;
  eegSensor = list.eegSensorOnly;
  ieeg = list.ieegOnly;
  seeg = list.seegOnly;
  UpdateData(FALSE);
}

// Reads the fields, then checks for a running acquisition, and only then writes, so a refusal
// leaves channel, electrode and filters unchanged. It does not refill the list; callers do that
// when it returns 1.
int CDlgAcqEegManager::apply() {
  if (!UpdateData(TRUE)) return 0;
  if (acqlists::refusedWhileAcquiring(acqData)) return 0;
  if (acqData) {
    // When the edits belong to no channel of the current trial, only this part is skipped: the
    // filters below are still taken over and the result is 1.
    if (CEEGelectrodeqv* e = acqlists::electrodeOf(shownInTrial())) {
      CMeAcgChannelqv* c = shownChannel;
      c->showName = name;
      e->electrodeName = c->showName;
      const double pos[3] = {posX, posY, posZ};
      // This dialog has no direction fields, so no direction is passed.
      e->setPosDiir(pos, nullptr);
      e->impedance = impedance;
    }
  }
  list.visibleOnly = visible;
  list.eegOnly = eegOnly;
  list.eegSensorOnly = eegSensor;
  list.ieegOnly = ieeg;
  list.seegOnly = seeg;
  UpdateData(FALSE);
  return 1;
}

// Serves the Apply button and four of the filter boxes, so clicking one of those boxes also writes
// the edits into the shown channel.
void CDlgAcqEegManager::OnApplyFill() {
  if (apply()) list.fillList();
}

// Hands over just this one filter and writes nothing into the electrode, which is why it works
// during an acquisition, when apply refuses.
void CDlgAcqEegManager::OnEegOnly() {
  if (!UpdateData(TRUE)) return;
  list.eegOnly = eegOnly;
  list.fillList();
}

int CDlgAcqEegManager::checkStandard() {
  if (acqlists::refusedWhileAcquiring(acqData)) return 0;
  CMeAcqTrialqv* t = acqlists::checkedCurrentTrial(acqData);
  if (!t || !t->channels) return 0;
  for (int i = 0; i < t->channelCount; ++i) {
    CMeAcgChannelqv* c = t->channels[i];
    if (!c) break;
    if (!c->isEEGChannel()) continue;
    CEEGelectrodeqv* e = acqlists::electrodeOf(c);
    if (!e) break;
    // findPosMe takes no arguments and works from the electrode itself, so the current channel
    // name has to be stored there first.
    e->electrodeName = c->showName;
    if (e->findPosMe() >= 0) {
      // The channel takes over the electrode's type only up to 4000; with a larger value, say
      // 4001, it keeps its own.
      if (e->electrodeType <= 4000) c->channelType = e->electrodeType;
    } else {
      // Each name that is not found gets its own message, and the loop goes on with the next
      // channel.
      CString text;
      text.Format("Cannot find standard position for %s ", e->electrodeName);
      AfxMessageBox(text);
    }
  }
  return refillShowingData();
}

// The dialog is created once and then reused. OnItemchangedList also calls this to move an open
// setup to the newly picked channel.
void CDlgAcqEegManager::openElectrodeSetup() {
  if (!electrodeSetup) {
    electrodeSetup = new CDlgAcqElectrodeSetup;
    if (!electrodeSetup->Create(CDlgAcqElectrodeSetup::IDD, this)) {
      delete electrodeSetup;
      // Reset to null so that the next call tries again and does not use a deleted dialog.
      electrodeSetup = nullptr;
      return;
    }
  }
  // Set on each call, not only at creation, since the data set or its current trial may have
  // changed since the last one. load() needs acqData in place.
  electrodeSetup->managerList = &list;
  electrodeSetup->acqData = acqData;
  electrodeSetup->trial = acqData ? acqData->getTrialRecord(-1, 1) : nullptr;
  electrodeSetup->ShowWindow(SW_SHOW);
  electrodeSetup->load();
  electrodeSetup->BringWindowToTop();
}

void CDlgAcqEegManager::OnSaveElectrodes() {
  if (acqData) acqData->saveElectrodesInfo();
}

void CDlgAcqEegManager::openElectrodes(bool allTrials) {
  if (!acqData || acqlists::refusedWhileAcquiring(acqData)) return;
  // The list and the edits are reloaded only when the call reports success.
  if (acqData->openElectrodeInfo(allTrials)) refillShowingData();
}

void CDlgAcqEegManager::OnOpenElectrodes() { openElectrodes(false); }

void CDlgAcqEegManager::OnOpenElectrodesAll() { openElectrodes(true); }

void CDlgAcqEegManager::OnRemoveSpace() {
  // The edits are written first, so a name just typed is in its channel before the spaces are
  // removed. A field that does not parse or a running acquisition ends the command here.
  if (!apply() || !acqData) return;
  const int all = AfxMessageBox("Working on all Trials?", MB_YESNO) == IDYES ? 1 : 0;
  acqData->removeSpaceInChannelName(all);
  refillShowingData();
}

void CDlgAcqEegManager::OnItemchangedList(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!acqlists::selectedNow(header)) return;
  const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
  // The rows belong to the trial of the last fill, which the data set may have dropped since; the
  // pick is then ignored.
  CMeAcqTrialqv* t = acqlists::heldTrial(acqData, list.trial);
  if (!t) return;
  // The trial turns the row into its current channel, and the index is read back so that the next
  // fill keeps this selection.
  t->setCurntChannel2EegListID(row);
  list.selectChannel = t->currentChannel;
  showChannel(list.selectChannel);
  UpdateData(FALSE);
  // The setup follows the pick only while it is visible and "Dynamic Update" is on, as it is at
  // the start.
  if (electrodeSetup && electrodeSetup->IsWindowVisible() && dynamicUpdate) openElectrodeSetup();
}

void CDlgAcqEegManager::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  acqlists::followClient(*this, list, cx, cy);
}
