// The magnetic-sensor setup: template, load of the chosen coil and the apply of OK.
#include "acquisition/me_acquisition_data/DlgAcqMagsensorSetup.h"

#include "acquisition/me_acquisition_data/DlgAcqChannelLists.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "core/sensors/magnetic/MEGSensor.h"

namespace {

using D = CDlgAcqMagsensorSetup;
using afxui::Control;

// Rows of label and edit fields, two columns of pairs.
afxui::DialogTemplate setupTemplate() {
  afxui::DialogTemplate t{.id = D::IDD, .caption = "MEG Sensor Setup", .cx = 320, .cy = 250, .controls = {}};
  // Style defaults to 0, so plain labels and buttons can leave it out.
  const auto add = [&t](int id, Control kind, const char* text, int x, int y, int cx, int cy, DWORD style = 0) {
    t.controls.push_back({id, kind, text, x, y, cx, cy, style});
  };
  // One label and edit pair. The label sits 3 units lower to centre its 8-unit height on the
  // 14-unit edit. A pair at x 7 ends at 7 + 60 + 86 = 153, which leaves 10 units before the second
  // column at 163.
  const auto field = [&add](int id, const char* label, int x, int y, DWORD style = ES_AUTOHSCROLL) {
    add(IDC_STATIC, Control::Text, label, x, y + 3, 56, 8);
    add(id, Control::Edit, "", x + 60, y, 86, 14, style);
  };
  field(D::kIdSensorType, "Sensor Type", 7, 7, ES_AUTOHSCROLL | ES_READONLY);
  field(D::kIdRunNumber, "Run Number", 163, 7);
  field(D::kIdRawName, "Raw Name", 7, 25);
  field(D::kIdShowName, "Show Name", 163, 25);
  field(D::kIdProperGain, "Proper Gain", 7, 43);
  field(D::kIdQGain, "Q Gain", 163, 43);
  field(D::kIdIoGain, "IO Gain", 7, 61);
  field(D::kIdIoOffset, "IO Offset", 163, 61);
  field(D::kIdTotalCoils, "Total Coils", 7, 79);
  field(D::kIdGradNumber, "Grad Number", 163, 79);
  field(D::kIdStimPolarity, "Stim Polarity", 7, 97);
  field(D::kIdImpedance, "Impedance", 163, 97);
  field(D::kIdCoilType, "Coil Type", 7, 115, ES_AUTOHSCROLL | ES_READONLY);
  add(IDC_STATIC, Control::Text, "Coil", 163, 118, 56, 8);
  // For a drop-down list the height of 120 includes the opened list, not just the closed box.
  add(D::kIdCoil, Control::DropDownList, "", 223, 115, 86, 120, WS_VSCROLL | WS_TABSTOP);
  field(D::kIdWorkTurns, "Total Turns", 7, 133);
  field(D::kIdWorkArea, "Area", 163, 133);
  add(IDC_STATIC, Control::Text, "Position", 7, 154, 40, 8);
  add(IDC_STATIC, Control::Text, "Direction", 163, 154, 40, 8);
  const int workRow[2][3] = {{D::kIdPosX, D::kIdPosY, D::kIdPosZ}, {D::kIdDirX, D::kIdDirY, D::kIdDirZ}};
  // Group 0 is the position and group 1 the direction. For g = 1 and k = 2 the x is 7 + 156 + 96 =
  // 259, the place of kIdDirZ.
  for (int g = 0; g < 2; ++g)
    for (int k = 0; k < 3; ++k) add(workRow[g][k], Control::Edit, "", 7 + 156 * g + 48 * k, 164, 44, 14, ES_AUTOHSCROLL);
  add(IDC_STATIC, Control::GroupBox, "Head Coil (Original Head Localization Value)", 4, 182, 312, 46);
  field(D::kIdHeadTurns, "Total Turns", 7, 192);
  field(D::kIdHeadArea, "Area", 163, 192);
  const int headRow[2][3] = {{D::kIdHeadPosX, D::kIdHeadPosY, D::kIdHeadPosZ},
                             {D::kIdHeadDirX, D::kIdHeadDirY, D::kIdHeadDirZ}};
  for (int g = 0; g < 2; ++g)
    for (int k = 0; k < 3; ++k) add(headRow[g][k], Control::Edit, "", 7 + 156 * g + 48 * k, 210, 44, 14, ES_AUTOHSCROLL);
  add(IDOK, Control::DefPushButton, "OK", 209, 231, 50, 14);
  add(IDCANCEL, Control::PushButton, "Cancel", 263, 231, 50, 14);
  return t;
}

const afxui::DialogTemplateRegistration registerSetup(setupTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAcqMagsensorSetup, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAcqMagsensorSetup, CDialogEx)
  ON_CBN_SELCHANGE(kIdCoil, &CDlgAcqMagsensorSetup::OnSelchangeCoil)
END_MESSAGE_MAP()

BOOL CDlgAcqMagsensorSetup::OnInitDialog() {
  // The entries must be there before the base call, whose data exchange selects entry coilIndex;
  // in an empty box there would be nothing to select. Labels count from 1 and indexes from 0, so
  // "Coil 1" is coilIndex 0.
  if (auto* box = static_cast<CComboBox*>(GetDlgItem(kIdCoil))) {
    for (int k = 1; k <= kCoilEntries; ++k) box->AddString(CString::Formatted("Coil %d", k));
  }
  CDialogEx::OnInitDialog();
  // The modal setup of the MEG list comes with its data set and shows the channel at once.
  if (acqData) load();
  return TRUE;
}

void CDlgAcqMagsensorSetup::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, kIdSensorType, sensorTypeName);
  DDX_Text(pDX, kIdRunNumber, runNumber);
  DDX_Text(pDX, kIdRawName, rawName);
  DDX_Text(pDX, kIdShowName, showName);
  DDX_Text(pDX, kIdProperGain, properGain);
  DDX_Text(pDX, kIdQGain, qGain);
  DDX_Text(pDX, kIdIoGain, ioGain);
  DDX_Text(pDX, kIdIoOffset, ioOffset);
  DDX_Text(pDX, kIdTotalCoils, totalCoils);
  DDX_Text(pDX, kIdGradNumber, gradNumber);
  DDX_Text(pDX, kIdStimPolarity, stimPolarity);
  DDX_Text(pDX, kIdImpedance, impedance);
  DDX_Text(pDX, kIdCoilType, coilTypeName);
  DDX_CBIndex(pDX, kIdCoil, coilIndex);
  DDX_Text(pDX, kIdWorkTurns, workTurns);
  DDX_Text(pDX, kIdWorkArea, workArea);
  DDX_Text(pDX, kIdPosX, posX);
  DDX_Text(pDX, kIdPosY, posY);
  DDX_Text(pDX, kIdPosZ, posZ);
  DDX_Text(pDX, kIdDirX, dirX);
  DDX_Text(pDX, kIdDirY, dirY);
  DDX_Text(pDX, kIdDirZ, dirZ);
  DDX_Text(pDX, kIdHeadTurns, headTurns);
  DDX_Text(pDX, kIdHeadArea, headArea);
  // The table is needed because the ids do not run in axis order: kIdHeadPosX is 16018 but
  // kIdHeadPosY is 16017. The first three entries go to headPos, the last three to headDir.
  const int headIds[6] = {kIdHeadPosX, kIdHeadPosY, kIdHeadPosZ, kIdHeadDirX, kIdHeadDirY, kIdHeadDirZ};
  for (int k = 0; k < 3; ++k) {
    DDX_Text(pDX, headIds[k], headPos[k]);
    DDX_Text(pDX, headIds[k + 3], headDir[k]);
  }
}

// Looked up again on every load and apply, so an edit goes to the channel that is current at that
// moment and not to one remembered from an earlier call. Both members become null when there is no
// data set or trial.
CMeAcgChannelqv* CDlgAcqMagsensorSetup::findChannel() {
  trial = acqData ? acqData->getTrialRecord(-1, 1) : nullptr;
  channel = trial ? trial->getChannel(trial->currentChannel) : nullptr;
  return channel;
}

// Fills in as much as exists: without a channel the members keep their values, and without a
// sensor only the show name is renewed. The fields are rewritten from the members in every case,
// so typed text that was not exchanged is replaced.
void CDlgAcqMagsensorSetup::load() {
  CMeAcgChannelqv* c = findChannel();
  if (c) {
    showName = c->showName;
    if (const CMEGSensorqv* s = acqlists::sensorOf(c)) {
      coilTypeName = s->getSensorCoilTypeName();
      sensorTypeName = s->getSensorTypeName();
      totalCoils = s->getTotalCoils();
      rawName = s->rawName;
      s->getSnsPos(-1, coilIndex, posX, posY, posZ);
      s->getSnsOrn(-1, coilIndex, dirX, dirY, dirZ);
    }
  }
  UpdateData(FALSE);
}

// Parsing and the acquisition check come before any write, so a 0 means the channel is untouched.
// A channel without a sensor still takes the show name and gives 1.
int CDlgAcqMagsensorSetup::apply() {
  if (!UpdateData(TRUE)) return 0;
  if (acqlists::refusedWhileAcquiring(acqData)) return 0;
  CMeAcgChannelqv* c = findChannel();
  if (!c) return 0;
  c->showName = showName;
  if (CMEGSensorqv* s = acqlists::sensorOf(c)) {
    s->rawName = rawName;
    s->setSnsPos(-1, coilIndex, posX, posY, posZ);
    s->setSnsOrn(-1, coilIndex, dirX, dirY, dirZ);
  }
  return 1;
}

// GetCurSel gives -1 when nothing is selected, and the shown coil then stays. The fields are not
// read before load, so a position typed for the previous coil is not carried over; it is stored
// only through apply.
void CDlgAcqMagsensorSetup::OnSelchangeCoil() {
  const auto* box = static_cast<CComboBox*>(GetDlgItem(kIdCoil));
  const int sel = box ? box->GetCurSel() : -1;
  if (sel < 0) return;
  coilIndex = sel;
  load();
}

// The checks are made here as well because apply returns 0 for a missing channel too, and in that
// case the dialog should still close. Relying on its result alone would not tell the cases apart.
void CDlgAcqMagsensorSetup::OnOK() {
  // Fields that do not parse, and a refused edit while the data set acquires, keep the dialog open
  // with the edits.
  if (!UpdateData(TRUE) || acqlists::refusedWhileAcquiring(acqData)) return;
  apply();
  EndDialog(IDOK);
}
